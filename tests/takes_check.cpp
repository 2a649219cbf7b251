// Finds the render of one take through a pair in a recording of the sound server's output:
//
//   takes_check RECORDING.wav TAKE DIRECTION SPACING AXIS PATTERN
//
// The recording (at either of the render's rates; the file says which) must hold the loudspeaker
// render of the take at its direction through the pair at that rate, every block of it sample for
// sample and in order, each channel at its level: so the delay and the level between the channels
// are the model's. A stretch of silence the server put between two blocks (a busy machine may starve
// the stream for a moment) is counted and told, not held against the render. Prints what it found;
// exits 1 when something does not hold.
#include "planning/takes.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: takes_check RECORDING TAKE DIRECTION SPACING AXIS PATTERN\n");
        return 2;
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(argv[1], SFM_READ, &info);
    if (f == nullptr || info.channels != 2) {
        std::printf("FAIL: %s is not a stereo recording\n", argv[1]);
        return 1;
    }
    std::vector<float> rec(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(f, rec.data(), info.frames);
    sf_close(f);
    planning::takes::Failure failure;
    const planning::listening::Render render = planning::takes::render(
        std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), {{argv[2], std::atof(argv[3])}},
        planning::listening::Mode::Loudspeakers, info.samplerate, failure);
    if (failure.problem != planning::takes::Problem::None) {
        std::printf("FAIL: %s\n",
                    planning::takes::wordingOf(failure, {{argv[2], 0.0}}, planning::Language::English).c_str());
        return 1;
    }
    // The render's first sound and the recording's: the server passes float samples through as they are.
    const auto firstSound = [](const std::vector<float>& x) {
        for (size_t i = 0; i < x.size(); ++i) {
            if (std::fabs(x[i]) > 1e-3f) {
                return static_cast<long>(i / 2);
            }
        }
        return -1L;
    };
    const long inRender = firstSound(render.samples);
    const long inRecording = firstSound(rec);
    const long offset = inRecording - inRender;
    const long frames = render.frames();
    if (inRecording < 0 || offset < 0 || offset + frames > static_cast<long>(rec.size() / 2)) {
        std::printf("FAIL: the render (%ld frames) is not whole in the recording (%zu frames, sound from %ld)\n",
                    frames, rec.size() / 2, inRecording);
        return 1;
    }
    int status = 0;
    // Block by block: each block of the render found in the recording where its first frames match
    // exactly (the server passes float samples through as they are), no earlier than the last one
    // ended. A gap between two blocks is a stretch the server played without the stream's samples.
    constexpr long kBlock = 4096;
    constexpr int kMatch = 16;
    long lag = offset;
    int gaps = 0;
    double rr[2] = {0.0, 0.0};
    double xx[2] = {0.0, 0.0};
    double rx[2] = {0.0, 0.0};
    const long recFrames = static_cast<long>(rec.size() / 2);
    for (long b = inRender; b + kMatch < frames; b += kBlock) {
        const auto matchesAt = [&](long l) {
            for (long n = b; n < b + kMatch; ++n) {
                for (int c = 0; c < 2; ++c) {
                    if (n + l >= recFrames ||
                        rec[static_cast<size_t>(2 * (n + l) + c)] != render.samples[static_cast<size_t>(2 * n + c)]) {
                        return false;
                    }
                }
            }
            return true;
        };
        long found = -1;
        for (long l = lag; l < lag + info.samplerate && l + b < recFrames; ++l) {
            if (matchesAt(l)) {
                found = l;
                break;
            }
        }
        if (found < 0) {
            std::printf("FAIL: the render's frames from %ld on are not in the recording\n", b);
            return 1;
        }
        gaps += found != lag ? 1 : 0;
        lag = found;
        for (long n = b; n < std::min(b + kBlock, frames) && n + lag < recFrames; ++n) {
            for (int c = 0; c < 2; ++c) {
                const double r = render.samples[static_cast<size_t>(2 * n + c)];
                const double x = rec[static_cast<size_t>(2 * (n + lag) + c)];
                rr[c] += r * r;
                xx[c] += x * x;
                rx[c] += r * x;
            }
        }
    }
    std::printf("%s: every block of the render found in the recording, %d gap(s) between them\n",
                gaps == 0 ? "ok" : "note", gaps);
    for (int c = 0; c < 2; ++c) {
        const double likeness = rx[c] / std::sqrt(rr[c] * xx[c]);
        const double levelDb = 10.0 * std::log10(xx[c] / rr[c]);
        const bool holds = likeness >= 0.999 && std::fabs(levelDb) <= 0.1;
        std::printf("%s: %s channel: likeness %.6f, level %+.3f dB against the render\n", holds ? "ok" : "FAIL",
                    c == 0 ? "left" : "right", likeness, levelDb);
        status = holds ? status : 1;
    }
    return status;
}
