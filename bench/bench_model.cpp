// The model alone: one search, the costliest search, the whole grid, and one evaluation as the floor;
// and the listening render of the default row for loudspeakers and for headphones, with how many
// times faster than real time it is (the row plays 8.45 s), the render of one source as its floor;
// and takes placed through the pair: 1, 4 and 16 takes of 60 s each, read from files as sra-table
// reads them, with their factor over real time.
#include "model/recordingangle.h"
#include "model/searchgrid.h"
#include "planning/listening.h"
#include "planning/takes.h"

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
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

// Four takes of 60 s of noise at 44.1 kHz, 16-bit WAV, written once into a temporary folder; a
// render of more takes uses them again (each take still has its own reader and its own path).
const std::vector<std::string>& takeFiles()
{
    static const std::vector<std::string> files = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "saw-bench-takes";
        std::filesystem::create_directories(dir);
        std::vector<std::string> names;
        std::uint32_t state = 0x1234567u;
        for (int i = 0; i < 4; ++i) {
            names.push_back((dir / ("take" + std::to_string(i) + ".wav")).string());
            SF_INFO info{};
            info.samplerate = planning::listening::kSampleRate;
            info.channels = 1;
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            SNDFILE* f = sf_open(names.back().c_str(), SFM_WRITE, &info);
            std::vector<short> x(static_cast<size_t>(info.samplerate) * 60);
            for (short& v : x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                v = static_cast<short>(static_cast<int>(state >> 18) - 8192);
            }
            if (f == nullptr ||
                sf_writef_short(f, x.data(), static_cast<sf_count_t>(x.size())) != static_cast<sf_count_t>(x.size())) {
                std::fprintf(stderr, "bench: cannot write %s\n", names.back().c_str());
            }
            sf_close(f);
        }
        return names;
    }();
    return files;
}

void BM_TakesRender(benchmark::State& state)
{
    namespace listening = planning::listening;
    namespace takes = planning::takes;
    std::vector<takes::Take> list;
    for (int i = 0; i < state.range(0); ++i) {
        list.push_back({takeFiles()[static_cast<size_t>(i) % takeFiles().size()],
                        -90.0 + 180.0 * (i + 0.5) / static_cast<double>(state.range(0))});
    }
    const auto mode = state.range(1) == 0 ? listening::Mode::Loudspeakers : listening::Mode::Headphones;
    for (auto _ : state) {
        takes::Failure failure;
        const listening::Render r = takes::render(17, 110, 2, list, mode, listening::kSampleRate, failure);
        if (failure.problem != takes::Problem::None) {
            state.SkipWithError(takes::wordingOf(failure, list, planning::Language::English).c_str());
            break;
        }
        benchmark::DoNotOptimize(r.samples.data());
    }
    // Seconds of the takes per second of rendering.
    state.counters["realtime_factor"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(state.range(0)) + " takes of 60 s, " +
                   (mode == listening::Mode::Loudspeakers ? "loudspeakers" : "headphones"));
}
BENCHMARK(BM_TakesRender)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
