// Qt for a program that never shows a window: fonts and painters need a GUI application, and
// sra-table starts one on the offscreen platform whatever the environment says about displays.
#pragma once

namespace chart {

// Starts the application once, on the offscreen platform; later calls do nothing.
void ensureGuiApplication();

} // namespace chart
