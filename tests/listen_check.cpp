// Finds the listening render in a recording of the sound server's output and measures it there:
//
//   listen_check RECORDING.wav SPACING AXIS PATTERN [SPACING AXIS PATTERN]
//
// The recording must hold the loudspeaker render of the pair's default row, each source's burst found
// by its cross-correlation with the render, in order, and the first source's delay between the
// channels must be the model's time difference, to well under a microsecond. With a second pair, the
// first row is cut short after its first source (the pair changed while it played) and the second
// pair's whole row follows it, after the silence before its first burst.
// Prints what it found; exits 1 when something does not hold.
#include "audiocheck.h"
#include "model/recordingangle.h"
#include "planning/listening.h"

#include <sndfile.h>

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

// How alike a render's burst of one source and the recording are, with that source's stretch starting
// at `at` in the recording: 1 when they are the same up to a gain.
double likeness(const Recording& rec, const Render& render, size_t source, long at)
{
    constexpr long kPiece = 4096;
    const long from = kLeadFrames + 4096;
    if (at < 0 || at + from + kPiece > rec.frames) {
        return 0.0;
    }
    double product = 0.0;
    double ours = 0.0;
    double theirs = 0.0;
    for (long n = from; n < from + kPiece; ++n) {
        for (int c = 0; c < 2; ++c) {
            const double e = render.samples[static_cast<size_t>(2 * (static_cast<long>(source) * kSegmentFrames + n) + c)];
            const double r = rec.samples[static_cast<size_t>(2 * (at + n) + c)];
            product += e * r;
            ours += e * e;
            theirs += r * r;
        }
    }
    return ours > 0.0 && theirs > 0.0 ? product / std::sqrt(ours * theirs) : 0.0;
}

// The best place for one source's stretch within `slack` frames of where it is expected.
long find(const Recording& rec, const Render& render, size_t source, long expectedAt, long slack, double& best)
{
    best = likeness(rec, render, source, expectedAt);
    long at = expectedAt;
    if (best > 0.999) {
        return at;
    }
    for (long offset = std::max(0L, expectedAt - slack); offset <= expectedAt + slack; ++offset) {
        const double l = likeness(rec, render, source, offset);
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

// Finds `count` sources of the render one after the other from the first burst near `onset`; returns
// where each stretch starts (-1 where one is not found) and prints what it found.
std::vector<long> findRow(const Recording& rec, const Render& render, long onset, size_t count, int& failures)
{
    std::vector<long> starts;
    long expectedAt = onset - kLeadFrames;
    for (size_t i = 0; i < count; ++i) {
        double similarity = 0.0;
        // A frame or two more or less between bursts is a short gap of the sound server, not a fault.
        const long at = find(rec, render, i, expectedAt, i == 0 ? kLeadFrames + 512 : 2048, similarity);
        std::printf("source %+5.1f: at frame %ld of the recording, alike to %.6f\n", render.sourcesDeg[i], at,
                    similarity);
        if (similarity < 0.999) {
            std::printf("FAIL: source %g of the render is not in the recording\n", render.sourcesDeg[i]);
            ++failures;
        }
        starts.push_back(at);
        expectedAt = at + kSegmentFrames;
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
    if (file == nullptr || info.channels != 2 || info.samplerate != kSampleRate) {
        std::printf("FAIL: %s is no stereo recording at %d Hz\n", argv[1], kSampleRate);
        return 1;
    }
    Recording rec;
    rec.frames = static_cast<long>(info.frames);
    rec.samples.resize(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(file, rec.samples.data(), info.frames);
    sf_close(file);
    const Render expected = render(spacing, axis, pattern, defaultSources(), Mode::Loudspeakers);

    const long onset = onsetAfter(rec, 0, 0);
    if (onset < 0) {
        std::printf("FAIL: the recording is silent (%ld frames)\n", rec.frames);
        return 1;
    }
    int failures = 0;
    const bool changed = argc == 8;
    const std::vector<long> starts = findRow(rec, expected, onset, changed ? 1 : expected.sourcesDeg.size(), failures);
    const long bestOffset = starts.front();
    if (bestOffset + kSegmentFrames > rec.frames) {
        std::printf("FAIL: the recording ends inside the first source\n");
        return 1;
    }
    // The first source, as recorded: its delay between the channels.
    std::vector<double> left(kSegmentFrames);
    std::vector<double> right(kSegmentFrames);
    for (int n = 0; n < kSegmentFrames; ++n) {
        left[static_cast<size_t>(n)] = rec.samples[static_cast<size_t>(2 * (bestOffset + n))];
        right[static_cast<size_t>(n)] = rec.samples[static_cast<size_t>(2 * (bestOffset + n) + 1)];
    }
    const double source = defaultSources().front();
    const double modelMs = model::timeDifferenceMs(spacing, static_cast<float>(std::fabs(source)));
    const audiocheck::Match match = audiocheck::crossCorrelate(left, right);
    const double measuredMs = match.lagFrames * 1000.0 / kSampleRate;
    std::printf("source %g: the right channel lags by %.6f ms as recorded; the model's time difference is %.6f ms\n",
                source, measuredMs, modelMs);
    if (std::fabs(measuredMs - modelMs) > 0.001) {
        std::printf("FAIL: the recorded delay is off by %.3f us\n", std::fabs(measuredMs - modelMs) * 1000.0);
        ++failures;
    }
    if (changed) {
        // The new pair's row starts after the silence of its lead, somewhere after the first burst.
        const Render next = render(std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), defaultSources(),
                                   Mode::Loudspeakers);
        long restart = -1;
        for (long from = bestOffset + kLeadFrames + kBurstFrames; restart < 0; ) {
            const long candidate = onsetAfter(rec, from, kLeadFrames / 2);
            if (candidate < 0) {
                break;
            }
            double similarity = 0.0;
            find(rec, next, 0, candidate - kLeadFrames, 600, similarity);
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
        findRow(rec, next, restart, next.sourcesDeg.size(), failures);
    }
    return failures == 0 ? 0 : 1;
}
