// Finds the listening render in a recording of the sound server's output and measures it there:
//
//   listen_check RECORDING.wav SPACING AXIS PATTERN [SPACING AXIS PATTERN]
//
// The recording, at either of the render's rates (the file says which), must hold the loudspeaker
// render of the pair's default row at that rate, each source's burst found by its cross-correlation
// with the render, in order, each whole: the recorded stretch of every source is the render's from its
// first sound to its last, the last source's too. The first source's delay between the channels must
// be the model's time difference, to well under a microsecond. With a second pair, the first row is
// cut short after its first source (the pair changed while it played) and the second pair's whole row
// follows it, after the silence before its first burst.
// Prints what it found; exits 1 when something does not hold.
#include "audiocheck.h"
#include "model/recordingangle.h"
#include "planning/listening.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace planning::listening;

namespace {

struct Recording {
    std::vector<float> samples; // interleaved
    long frames = 0;
};

// How alike the render and the recording are over `length` frames from `from` into the stretch of
// one source, that stretch starting at `at` in the recording: 1 when they are the same up to a gain.
double likeness(const Recording& rec, const Render& render, const Timing& t, size_t source, long at, long from,
                long length)
{
    if (at < 0 || at + from + length > rec.frames) {
        return 0.0;
    }
    double product = 0.0;
    double ours = 0.0;
    double theirs = 0.0;
    for (long n = from; n < from + length; ++n) {
        for (int c = 0; c < 2; ++c) {
            const double e =
                render.samples[static_cast<size_t>(2 * (static_cast<long>(source) * t.segmentFrames + n) + c)];
            const double r = rec.samples[static_cast<size_t>(2 * (at + n) + c)];
            product += e * r;
            ours += e * e;
            theirs += r * r;
        }
    }
    return ours > 0.0 && theirs > 0.0 ? product / std::sqrt(ours * theirs) : 0.0;
}

// A piece from the middle of a burst: enough to find it, short enough to search for it frame by frame.
double pieceLikeness(const Recording& rec, const Render& render, const Timing& t, size_t source, long at)
{
    return likeness(rec, render, t, source, at, t.leadFrames + 4096, 4096);
}

// The best place for one source's stretch within `slack` frames of where it is expected.
long find(const Recording& rec, const Render& render, const Timing& t, size_t source, long expectedAt, long slack,
          double& best)
{
    best = pieceLikeness(rec, render, t, source, expectedAt);
    long at = expectedAt;
    if (best > 0.999) {
        return at;
    }
    for (long offset = std::max(0L, expectedAt - slack); offset <= expectedAt + slack; ++offset) {
        const double l = pieceLikeness(rec, render, t, source, offset);
        if (l > best) {
            best = l;
            at = offset;
        }
    }
    return at;
}

bool loud(const Recording& rec, long n)
{
    return std::fabs(rec.samples[static_cast<size_t>(2 * n)]) > 0.01f ||
           std::fabs(rec.samples[static_cast<size_t>(2 * n + 1)]) > 0.01f;
}

// The first loud frame from `from` on that follows at least `quiet` frames that are not; -1 when there
// is none.
long onsetAfter(const Recording& rec, long from, long quiet)
{
    long silent = 0;
    for (long n = std::max(0L, from); n < rec.frames; ++n) {
        if (loud(rec, n)) {
            if (silent >= quiet) {
                return n;
            }
            silent = 0;
        } else {
            ++silent;
        }
    }
    return -1;
}

// How long a source sounds within its stretch of `frames` interleaved samples from `samples`: from its
// first to its last sample above a hundredth of the stretch's loudest, in frames.
long soundingFrames(const float* samples, long frames)
{
    float peak = 0.0f;
    for (long i = 0; i < 2 * frames; ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    long first = -1;
    long last = -1;
    for (long n = 0; n < frames; ++n) {
        if (std::fabs(samples[2 * n]) > 0.01f * peak || std::fabs(samples[2 * n + 1]) > 0.01f * peak) {
            first = first < 0 ? n : first;
            last = n;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// Finds `count` sources of the render one after the other from the first burst near `onset` and
// checks that each was heard whole; returns where each stretch starts and prints what it found.
std::vector<long> findRow(const Recording& rec, const Render& render, const Timing& t, long onset, size_t count,
                          int& failures)
{
    std::vector<long> starts;
    long expectedAt = onset - t.leadFrames;
    for (size_t i = 0; i < count; ++i) {
        double similarity = 0.0;
        // A frame or two more or less between bursts is a short gap of the sound server, not a fault.
        const long at = find(rec, render, t, i, expectedAt, i == 0 ? t.leadFrames + 512 : 2048, similarity);
        // The whole stretch: lead, burst, its tail through the far microphone's delay, and the pause.
        const bool inside = at >= 0 && at + t.segmentFrames <= rec.frames;
        const double whole = likeness(rec, render, t, i, at, 0, t.segmentFrames);
        const long rendered =
            soundingFrames(&render.samples[i * static_cast<size_t>(2 * t.segmentFrames)], t.segmentFrames);
        const long heard = inside ? soundingFrames(&rec.samples[static_cast<size_t>(2 * at)], t.segmentFrames) : 0;
        std::printf("source %+5.1f: at frame %ld of the recording, alike to %.6f, whole stretch %.6f, sounds %.4f s "
                    "(rendered %.4f s)\n",
                    render.sourcesDeg[i], at, similarity, whole, double(heard) / t.sampleRate,
                    double(rendered) / t.sampleRate);
        if (similarity < 0.999) {
            std::printf("FAIL: source %g of the render is not in the recording\n", render.sourcesDeg[i]);
            ++failures;
        } else if (!inside) {
            std::printf("FAIL: the recording ends inside source %g\n", render.sourcesDeg[i]);
            ++failures;
        } else if (whole < 0.999 || std::labs(heard - rendered) > t.sampleRate / 1000) {
            std::printf("FAIL: source %g was not heard whole\n", render.sourcesDeg[i]);
            ++failures;
        }
        starts.push_back(at);
        expectedAt = at + t.segmentFrames;
    }
    return starts;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 8) {
        std::fprintf(stderr, "usage: listen_check RECORDING.wav SPACING AXIS PATTERN [SPACING AXIS PATTERN]\n");
        return 2;
    }
    const int spacing = std::atoi(argv[2]);
    const int axis = std::atoi(argv[3]);
    const int pattern = std::atoi(argv[4]);
    SF_INFO info{};
    SNDFILE* file = sf_open(argv[1], SFM_READ, &info);
    if (file == nullptr || info.channels != 2 || !supportedRate(info.samplerate)) {
        std::printf("FAIL: %s is no stereo recording at %d or %d Hz\n", argv[1], kSampleRate, kVideoSampleRate);
        return 1;
    }
    const Timing t = timingAt(info.samplerate);
    std::printf("a recording at %d Hz\n", t.sampleRate);
    Recording rec;
    rec.frames = static_cast<long>(info.frames);
    rec.samples.resize(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(file, rec.samples.data(), info.frames);
    sf_close(file);
    const Render expected = render(spacing, axis, pattern, defaultSources(), Mode::Loudspeakers, t.sampleRate);

    const long onset = onsetAfter(rec, 0, 0);
    if (onset < 0) {
        std::printf("FAIL: the recording is silent (%ld frames)\n", rec.frames);
        return 1;
    }
    int failures = 0;
    const bool changed = argc == 8;
    const std::vector<long> starts =
        findRow(rec, expected, t, onset, changed ? 1 : expected.sourcesDeg.size(), failures);
    const long bestOffset = starts.front();
    if (bestOffset < 0 || bestOffset + t.segmentFrames > rec.frames) {
        std::printf("FAIL: the recording ends inside the first source\n");
        return 1;
    }
    // The first source, as recorded: its delay between the channels.
    std::vector<double> left(static_cast<size_t>(t.segmentFrames));
    std::vector<double> right(static_cast<size_t>(t.segmentFrames));
    for (int n = 0; n < t.segmentFrames; ++n) {
        left[static_cast<size_t>(n)] = rec.samples[static_cast<size_t>(2 * (bestOffset + n))];
        right[static_cast<size_t>(n)] = rec.samples[static_cast<size_t>(2 * (bestOffset + n) + 1)];
    }
    const double source = defaultSources().front();
    const double modelMs = model::timeDifferenceMs(spacing, static_cast<float>(std::fabs(source)));
    const audiocheck::Match match = audiocheck::crossCorrelate(left, right);
    const double measuredMs = match.lagFrames * 1000.0 / t.sampleRate;
    std::printf("source %g: the right channel lags by %.6f ms as recorded; the model's time difference is %.6f ms\n",
                source, measuredMs, modelMs);
    if (std::fabs(measuredMs - modelMs) > 0.001) {
        std::printf("FAIL: the recorded delay is off by %.3f us\n", std::fabs(measuredMs - modelMs) * 1000.0);
        ++failures;
    }
    if (changed) {
        // The new pair's row starts after the silence of its lead, somewhere after the first burst.
        const Render next = render(std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), defaultSources(),
                                   Mode::Loudspeakers, t.sampleRate);
        long restart = -1;
        for (long from = bestOffset + t.leadFrames + t.burstFrames; restart < 0;) {
            const long candidate = onsetAfter(rec, from, t.leadFrames / 2);
            if (candidate < 0) {
                break;
            }
            double similarity = 0.0;
            find(rec, next, t, 0, candidate - t.leadFrames, 600, similarity);
            if (similarity > 0.999) {
                restart = candidate;
            }
            from = candidate + 1;
        }
        if (restart < 0) {
            std::printf("FAIL: the second pair's row is not in the recording\n");
            return 1;
        }
        std::printf("the second pair's row starts after frame %ld\n", restart);
        findRow(rec, next, t, restart, next.sourcesDeg.size(), failures);
    }
    return failures == 0 ? 0 : 1;
}
