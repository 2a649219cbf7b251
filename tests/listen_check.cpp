// Finds the listening render in a recording of the sound server's output and measures it there:
//
//   listen_check RECORDING.wav SPACING AXIS PATTERN [SPACING AXIS PATTERN]
//
// The recording, at either of the render's rates (the file says which), must hold the loudspeaker
// render of the pair's default row at that rate, each source's burst found by its cross-correlation
// with the render, in order, each heard to its end, the last source's too. The first source's delay between the
// channels must be the model's time difference, to well under a microsecond. With a second pair, the first row is cut
// short after its first source (the pair changed while it played) and the second pair's whole row follows it, after the
// silence before its first burst. Prints what it found; exits 1 when something does not hold.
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

// Pieces of a source's burst to look for, each short enough to search for frame by frame: two from its
// noise, long enough to find it anywhere (a gap of the server may break one of them), and a short one
// across its end (the last frames of the noise, its fade and the far microphone's delayed tail), which
// a row cut short lacks, and which a gap of the server rarely meets.
struct Piece {
    long from;
    long frames;
};
Piece firstOf(const Timing& t)
{
    return {t.leadFrames + 4096, 4096};
}
Piece secondOf(const Timing& t)
{
    return {t.leadFrames + 12288, 4096};
}
Piece endOf(const Timing& t)
{
    return {t.leadFrames + t.burstFrames - 512, 1024};
}

// The place of a piece of one source's stretch, from `earlier` frames before where the stretch is
// expected to `later` frames after it: the first place where it matches, or the best.
long find(const Recording& rec, const Render& render, const Timing& t, size_t source, Piece piece, long expectedAt,
          long earlier, long later, double& best)
{
    best = likeness(rec, render, t, source, expectedAt, piece.from, piece.frames);
    long at = expectedAt;
    for (long offset = std::max(0L, expectedAt - earlier); best <= 0.999 && offset <= expectedAt + later; ++offset) {
        const double l = likeness(rec, render, t, source, offset, piece.from, piece.frames);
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

// Finds `count` sources of the render one after the other from the first burst near `onset`, each
// heard to its end; returns where each stretch starts and prints what it found. A gap of the sound
// server (it ran dry for a moment on a busy machine, then went on where it was), before a burst or
// within it, delays what follows and is no fault; up to a second of it is looked past. A burst whose
// end never reached the server's output is a fault.
std::vector<long> findRow(const Recording& rec, const Render& render, const Timing& t, long onset, size_t count,
                          int& failures)
{
    constexpr long kEarlier = 2048; // the server's own timing, a frame or so
    std::vector<long> starts;
    long expectedAt = onset - t.leadFrames;
    for (size_t i = 0; i < count; ++i) {
        double similarity = 0.0;
        const long earlier = i == 0 ? t.leadFrames + 512 : kEarlier;
        long at = find(rec, render, t, i, firstOf(t), expectedAt, earlier, t.sampleRate, similarity);
        if (similarity <= 0.999) {
            at = find(rec, render, t, i, secondOf(t), expectedAt, earlier, t.sampleRate, similarity);
        }
        double endSimilarity = 0.0;
        const long endAt = find(rec, render, t, i, endOf(t), at, kEarlier, t.sampleRate, endSimilarity);
        std::printf("source %+5.1f: at frame %ld of the recording (%+ld), alike to %.6f; its end alike to %.6f, "
                    "%ld frames later than rendered\n",
                    render.sourcesDeg[i], at, at - expectedAt, similarity, endSimilarity, endAt - at);
        if (similarity <= 0.999) {
            std::printf("FAIL: source %g of the render is not in the recording\n", render.sourcesDeg[i]);
            ++failures;
        } else if (endSimilarity <= 0.999) {
            std::printf("FAIL: source %g was not heard to its end\n", render.sourcesDeg[i]);
            ++failures;
        }
        starts.push_back(at);
        expectedAt = endAt + t.segmentFrames;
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
            find(rec, next, t, 0, firstOf(t), candidate - t.leadFrames, 600, 600, similarity);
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
