// The model alone: one search, the costliest search, the whole grid, and one evaluation as the floor;
// and the listening render of the default row for loudspeakers and for headphones, with how many
// times faster than real time it is (the row plays 8.45 s), the render of one source as its floor.
#include "model/recordingangle.h"
#include "model/searchgrid.h"
#include "planning/listening.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace {

void BM_Search_Default(benchmark::State& state)
{
    int ab = 65;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ab);
        benchmark::DoNotOptimize(model::searchRecordingAngles(ab, 0, 0.5f));
    }
}
BENCHMARK(BM_Search_Default);

void BM_Search_WorstCase(benchmark::State& state)
{
    // 1 cm, 30 degrees, hypercardioid: 75 % only at the last step, 100 % never, so 90 evaluations with
    // both differences present.
    int ab = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ab);
        benchmark::DoNotOptimize(model::searchRecordingAngles(ab, 30, model::kPatternCoefficients[3]));
    }
}
BENCHMARK(BM_Search_WorstCase);

void BM_Grid(benchmark::State& state)
{
    for (auto _ : state) {
        const model::SearchGrid grid({0, model::kMaxSpacingCm}, {0, model::kMaxAxisAngleDeg},
                                     {0, model::kPatternCount - 1});
        long sum = 0;
        grid.forEach([&](int, int, int, const model::SearchResult& r) { sum += r.step75 + r.step100; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Grid)->Unit(benchmark::kMillisecond);

void BM_Floor_Evaluation(benchmark::State& state)
{
    float angle = 34.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(angle);
        const float dL = model::levelDifference(110, 0.5f, angle);
        const float dt = model::timeDifferenceMs(17, angle);
        benchmark::DoNotOptimize(model::phantomShiftPercent(dt, dL));
    }
}
BENCHMARK(BM_Floor_Evaluation);

void BM_ListenRender(benchmark::State& state)
{
    namespace listening = planning::listening;
    const auto mode = state.range(0) == 0 ? listening::Mode::Loudspeakers : listening::Mode::Headphones;
    const std::vector<double> row = listening::defaultSources();
    double seconds = 0.0;
    for (auto _ : state) {
        const listening::Render r = listening::render(17, 110, 2, row, mode);
        seconds = static_cast<double>(r.frames()) / listening::kSampleRate;
        benchmark::DoNotOptimize(r.samples.data());
    }
    // Seconds of sound per second of rendering.
    state.counters["realtime_factor"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(mode == listening::Mode::Loudspeakers ? "loudspeakers" : "headphones");
}
BENCHMARK(BM_ListenRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor of a render: one source for loudspeakers, a thirteenth of the row.
void BM_Floor_ListenOneSource(benchmark::State& state)
{
    for (auto _ : state) {
        const auto r = planning::listening::render(17, 110, 2, {30.0}, planning::listening::Mode::Loudspeakers);
        benchmark::DoNotOptimize(r.samples.data());
    }
}
BENCHMARK(BM_Floor_ListenOneSource)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
