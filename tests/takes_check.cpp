// Finds the render of one take through a pair in a recording of the sound server's output:
//
//   takes_check RECORDING.wav TAKE DIRECTION SPACING AXIS PATTERN
//
// The recording (at either of the render's rates; the file says which) must hold the loudspeaker
// render of the take at its direction through the pair at that rate, whole: each channel alike to the
// render's to a correlation of 0.999 and at its level to 0.1 dB, so that the delay and the level
// between the channels are the model's. Prints what it found; exits 1 when something does not hold.
#include "planning/takes.h"

#include <sndfile.h>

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
    double levelDb[2] = {0.0, 0.0};
    for (int c = 0; c < 2; ++c) {
        double rr = 0.0;
        double xx = 0.0;
        double rx = 0.0;
        for (long n = 0; n < frames; ++n) {
            const double r = render.samples[static_cast<size_t>(2 * n + c)];
            const double x = rec[static_cast<size_t>(2 * (n + offset) + c)];
            rr += r * r;
            xx += x * x;
            rx += r * x;
        }
        const double likeness = rx / std::sqrt(rr * xx);
        levelDb[c] = 10.0 * std::log10(xx / rr);
        const char* name = c == 0 ? "left" : "right";
        if (likeness < 0.999 || std::fabs(levelDb[c]) > 0.1) {
            std::printf("FAIL: %s channel: likeness %.6f, level %+.3f dB against the render\n", name, likeness,
                        levelDb[c]);
            status = 1;
        } else {
            std::printf("ok: %s channel: likeness %.6f, level %+.3f dB against the render\n", name, likeness,
                        levelDb[c]);
        }
    }
    return status;
}
