/*
 * Starts the application only when a display can be reached, opens the main window through the
 * window registry and runs the event loop.
 */
#include "controls/fenster1.h"
#include "shell/app.h"
#include "shell/windowregistry.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool haveDisplay()
{
#if defined(Q_OS_LINUX)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // A variable set to an empty string counts as unset.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}
} // namespace

int main(int argc, char** argv)
{
    if (!haveDisplay()) {
        std::fprintf(stderr, "Stereo Aufnahmewinkel needs a graphical desktop: no display found "
                             "(DISPLAY and WAYLAND_DISPLAY are unset).\n");
        return 1;
    }
    App app(argc, argv);
    windows::instance<Fenster1>();
    const int status = App::exec();
    // Windows are released after the loop ends but while app still exists.
    windows::releaseAll();
    return status;
}
