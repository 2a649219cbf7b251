// Whether the desktop the application is started on can be reached, checked before Qt tries: Qt
// ends the process with an abort and a misleading hint when its platform cannot connect.
#pragma once

#include <string>

// Empty when a display can be reached; otherwise one line for the user that names each display
// tried and why it could not be used. Where only one kind of display is usable, Qt is told to use
// that one, so that it does not first try a stale one.
std::string displayProblem();
