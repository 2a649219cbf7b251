// The peak memory of the longest render takes allow: 16 takes of 10 minutes each, at 44.1 kHz in the
// files and rendered at 48 kHz (so every take streams through its own resampler), for headphones.
// The render's own output, 48 kHz stereo floats, is the part that grows with its length; the figure
// printed beside it is what 16 full-length stereo copies would hold.
#include "planning/takes.h"

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::string(field).size()));
        }
    }
    return -1;
}

} // namespace

int main()
{
    namespace listening = planning::listening;
    namespace takes = planning::takes;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "saw-takes-memory";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "ten-minutes.wav").string();
    {
        SF_INFO info{};
        info.samplerate = listening::kSampleRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
        if (f == nullptr) {
            std::fprintf(stderr, "takes_memory: cannot write %s\n", file.c_str());
            return 1;
        }
        // Written a second at a time, so that the file's samples never lie in this process's memory.
        std::vector<short> second(static_cast<size_t>(info.samplerate));
        std::uint32_t state = 0x2468aceu;
        for (int s = 0; s < takes::kMaxSeconds; ++s) {
            for (short& v : second) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                v = static_cast<short>(static_cast<int>(state >> 18) - 8192);
            }
            sf_writef_short(f, second.data(), static_cast<sf_count_t>(second.size()));
        }
        sf_close(f);
    }
    const long before = statusKb("VmHWM:");
    std::vector<takes::Take> list;
    for (int i = 0; i < takes::kMaxTakes; ++i) {
        list.push_back({file, -90.0 + 12.0 * i});
    }
    takes::Failure failure;
    const listening::Render r =
        takes::render(17, 110, 2, list, listening::Mode::Headphones, listening::kVideoSampleRate, failure);
    const long peak = statusKb("VmHWM:");
    std::filesystem::remove_all(dir);
    if (failure.problem != takes::Problem::None) {
        std::fprintf(stderr, "takes_memory: %s\n",
                     takes::wordingOf(failure, list, planning::Language::English).c_str());
        return 1;
    }
    const double outputMb = static_cast<double>(r.samples.size() * sizeof(float)) / 1e6;
    std::printf("takes render, 16 takes of 10 min at 48 kHz for headphones: peak resident %.0f MB (%.0f MB before "
                "it), the output %.0f MB, 16 full-length stereo copies would be %.0f MB\n",
                static_cast<double>(peak) / 1000.0, static_cast<double>(before) / 1000.0, outputMb, 16.0 * outputMb);
    return 0;
}
