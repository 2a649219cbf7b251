// User actions on a real main window under the offscreen platform, each until its event returns and
// the canvas paint that follows is done, and the widening that any full redraw must at least do.
#include "desktop/fenster1.h"
#include "desktop/infofenster.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/scene/scenepicture.h"
#include "desktop/windowregistry.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Runs posted events, the canvas paint among them.
void settle()
{
    QCoreApplication::processEvents();
}

std::unique_ptr<Fenster1> openWindow()
{
    auto window = std::make_unique<Fenster1>();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        qFatal("the main window did not become active");
    }
    settle();
    return window;
}

// The least a full redraw must do: the whole 16-bit scene widened to the screen's 32 bits.
void BM_Floor_Blit(benchmark::State& state)
{
    QImage source(546, 442, QImage::Format_RGB16);
    source.fill(QColor(200, 190, 170));
    QImage target(546, 442, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int y = 0; y < source.height(); ++y) {
            widenRgb16(reinterpret_cast<const quint16*>(source.constScanLine(y)),
                       reinterpret_cast<QRgb*>(target.scanLine(y)), source.width());
        }
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_Floor_Blit);

void BM_FullRedraw(benchmark::State& state)
{
    auto window = openWindow();
    for (auto _ : state) {
        window->Updatepic(true);
        benchmark::DoNotOptimize(window->pic.constBits());
    }
    settle();
}
BENCHMARK(BM_FullRedraw);

void BM_QuickRedraw(benchmark::State& state)
{
    auto window = openWindow();
    for (auto _ : state) {
        window->Updatepic(false);
        benchmark::DoNotOptimize(window->pic.constBits());
    }
    settle();
}
BENCHMARK(BM_QuickRedraw);

void dragSteps(benchmark::State& state, bool live)
{
    auto window = openWindow();
    windows::instance<InfoFenster>()->CheckBox1()->setChecked(live);
    Canvas* canvas = window->Canvas1();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(300, 200));
    settle();
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so that every step changes the spacing.
        QTest::mouseMove(canvas, QPoint(step++ % 2 ? 240 : 420, 200));
        settle();
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(300, 200));
    settle();
}

void BM_DragStep_Live(benchmark::State& state)
{
    dragSteps(state, true);
}
BENCHMARK(BM_DragStep_Live);

void BM_DragStep_NoLive(benchmark::State& state)
{
    dragSteps(state, false);
}
BENCHMARK(BM_DragStep_NoLive);

// A key step on the spacing slider, until its redraw is painted, with or without a pair kept for
// comparison (ab 65 cm kept, ORTF set). Each step is timed by itself for the 95th percentile: a
// comparison must not make the slow steps slower.
void sliderSteps(benchmark::State& state, bool compared)
{
    auto window = openWindow();
    if (compared) {
        window->_BearbeitenAB65_Action();
        window->_VergleichMerken_Action();
    }
    window->_BearbeitenORTF_Action();
    QSlider* slider = window->Slider1();
    slider->setFocus();
    settle();
    std::vector<double> micros;
    int step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(slider, step++ % 2 ? Qt::Key_Left : Qt::Key_Right);
        settle();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (compared != window->kept.has_value()) {
        state.SkipWithError("the comparison is not as asked");
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
}

void BM_SliderStep(benchmark::State& state)
{
    sliderSteps(state, false);
}
BENCHMARK(BM_SliderStep);

void BM_SliderStep_Compared(benchmark::State& state)
{
    sliderSteps(state, true);
}
BENCHMARK(BM_SliderStep_Compared);

void BM_Preset_ORTF(benchmark::State& state)
{
    auto window = openWindow();
    for (auto _ : state) {
        state.PauseTiming();
        window->micab = 65;
        window->micalpha = 0;
        window->Slider3()->setValue(2);
        window->Updateab();
        window->UpdateWinkel();
        window->Updatepic(true);
        settle();
        state.ResumeTiming();
        QTest::keyClick(window.get(), Qt::Key_5, Qt::ControlModifier);
        settle();
    }
}
BENCHMARK(BM_Preset_ORTF);

void BM_TypedValue(benchmark::State& state)
{
    auto window = openWindow();
    QLineEdit* field = window->EditField1();
    field->setFocus();
    settle();
    int step = 0;
    for (auto _ : state) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, step++ % 2 ? "80" : "90");
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
}
BENCHMARK(BM_TypedValue);

// 1 MB of text pasted over a field's text, shown, and taken with Return.
void BM_Paste1MB(benchmark::State& state)
{
    auto window = openWindow();
    QLineEdit* field = window->EditField1();
    field->setFocus();
    settle();
    QApplication::clipboard()->setText(QStringLiteral("Abstand: ") + QString(1 << 20, '0') + QStringLiteral("42"));
    for (auto _ : state) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        settle();
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        if (window->micab != 42) {
            state.SkipWithError("the pasted spacing was not taken");
        }
    }
}
BENCHMARK(BM_Paste1MB)->Unit(benchmark::kMillisecond);

void BM_Startup(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<Fenster1>();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            state.SkipWithError("the main window was not shown");
        }
        settle();
        state.PauseTiming();
        window.reset();
        windows::releaseAll();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pictures::setResourcesFolder(SAW_BENCH_RESOURCES);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows::releaseAll();
    return 0;
}
