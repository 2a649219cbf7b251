#include "app.h"

#include <QIcon>

#include <cstdio>
#include <exception>

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Stereo Aufnahmewinkel"));
    setDesktopFileName(QStringLiteral(SAW_APP_ID)); // ties the windows to the desktop entry and its icon
    setQuitOnLastWindowClosed(false);               // the main window's close quits explicitly
    // Both windows show the application's icon in the window manager's frame, task bar and switcher.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    }
    setWindowIcon(icon);
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stereo-aufnahmewinkel: uncaught error in an event handler (%s): %s\n",
                     receiver != nullptr ? receiver->metaObject()->className() : "?", error.what());
    } catch (...) {
        std::fprintf(stderr, "stereo-aufnahmewinkel: uncaught error of unknown type in an event handler (%s)\n",
                     receiver != nullptr ? receiver->metaObject()->className() : "?");
    }
    return false;
}
