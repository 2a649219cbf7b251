#include "cli/offscreen.h"

#include <QGuiApplication>

#include <cstdio>

namespace chart {

// Over ssh QT_QPA_PLATFORM may name xcb or wayland without a display, and Qt would abort. The command
// line's platform wins over the variable.
void ensureGuiApplication()
{
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    // sra-table reports its own failures in one line each; Qt's notes about fonts and devices would
    // only repeat them.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "sra-table: %s\n", qPrintable(message));
        }
    });
    static int argc = 3;
    static char name[] = "sra-table";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace chart
