// Resident memory of the application: idle after start, then after many drag steps and presets.
// Nothing may grow per action: the figure after the actions may exceed the one before them by at
// most 1 MB, after a short warm-up that fills the one-time caches (fonts, the info window).
#include "desktop/fenster1.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/windowregistry.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

void actions(Fenster1& window, int dragSteps, int presets)
{
    Canvas* canvas = window.Canvas1();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(300, 200));
    for (int i = 0; i < dragSteps; ++i) {
        QTest::mouseMove(canvas, QPoint(i % 2 ? 240 : 420, 200));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(300, 200));
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6};
    for (int i = 0; i < presets; ++i) {
        QTest::keyClick(&window, keys[i % 6], Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pictures::setResourcesFolder(SAW_BENCH_RESOURCES);
    int status = 0;
    {
        Fenster1 window;
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            std::fprintf(stderr, "memcheck: the main window did not become active\n");
            return 1;
        }
        QTest::qWait(200);
        const long idle = residentKb();
        actions(window, 100, 12);
        const long warm = residentKb();
        actions(window, 10000, 1000);
        const long after = residentKb();
        const long growth = after - warm;
        std::printf("memory: idle after start %.1f MB, after warm-up %.1f MB, after 10000 drag steps and 1000 presets "
                    "%.1f MB (growth %+ld kB, allowed 1024 kB)\n",
                    static_cast<double>(idle) / 1024.0, static_cast<double>(warm) / 1024.0,
                    static_cast<double>(after) / 1024.0, growth);
        status = growth <= 1024 ? 0 : 1;
    }
    windows::releaseAll();
    return status;
}
