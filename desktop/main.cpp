/*
 * Refuses to start without a usable display, printing the reported problem and returning 1;
 * otherwise asks the registry for the main window, runs the event loop, then releases the
 * registry's windows.
 */
#include "desktop/app.h"
#include "desktop/displaycheck.h"
#include "desktop/fenster1.h"
#include "desktop/windowregistry.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (const std::string problem = displayProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    App app(argc, argv);
    windows::instance<Fenster1>();
    const int status = App::exec();
    windows::releaseAll();
    return status;
}
