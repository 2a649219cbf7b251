// The model alone: one search, the costliest search, the whole grid, and one evaluation as the floor.
#include "model/recordingangle.h"
#include "model/searchgrid.h"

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

} // namespace

BENCHMARK_MAIN();
