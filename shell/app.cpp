#include "app.h"

#include <cstdio>
#include <exception>

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Stereo Aufnahmewinkel"));
    setDesktopFileName(QStringLiteral(SAW_APP_ID)); // ties the windows to the desktop entry and its icon
    setQuitOnLastWindowClosed(false);               // the main window's close quits explicitly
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
