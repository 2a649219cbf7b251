#include "app.h"

#include "uilanguage.h"

#include "planning/wording.h"
#include "shared/systemlanguage.h"

#include <QIcon>

#include <cstdio>
#include <exception>

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ui::text(planning::kProductName));
    setDesktopFileName(QStringLiteral(SAW_APP_ID)); // ties the windows to the desktop entry and its icon
    setQuitOnLastWindowClosed(false);               // the main window's close quits explicitly
    ui::setLanguage(shared::systemLanguage());
    // Both windows show the application's icon in the window manager's frame, task bar and switcher.
    // The window carries the sizes those show; the large ones come from the installed icon theme
    // through the desktop entry. Each size given here is decoded at start-up and sent with every
    // window, and 128 and 256 would be 13 times the pixels of the four small ones together.
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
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
