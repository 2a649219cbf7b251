// Several sources sounding at once through the pair, each at its own direction, as long as its frames
// last: the render behind takes placed through the pair. Each source is one path of the listening core
// (listeningcore.h), with the bursts' delays, gains, band limit and head responses; the frames come a
// block at a time from whoever holds them (a file streamed from disk, or samples the page decoded), so
// that only the stereo output grows with the length. Plain C++, as the bursts' render.
#pragma once

#include "planning/listening.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace planning::listening {

struct MixSource {
    double directionDeg = 0.0; // -90 (left) .. 90 (right)
    size_t expectedFrames = 0; // about as many frames as it gives, for the output's room and the progress
    // Up to `frames` frames at the render's rate into `to`, and how many; fewer only at its end. An
    // error put into `error` stops the mix.
    std::function<size_t(float* to, size_t frames, std::string& error)> read;
};

// A mix may be watched and stopped from another thread: `progress` is called from the rendering
// thread with the share done (0..1) after each block, and a set `cancel` stops it before the next.
struct MixWatch {
    std::function<void(double)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

enum class MixStop { Done, Failed, Cancelled };
struct MixResult {
    MixStop stop = MixStop::Done;
    int source = -1;   // the source whose read failed
    std::string error; // what its read said
};

// The frames a mix adds to its longest source: 2048 of silence ahead (frame n of a source is frame
// n + kLeadFrames of the mix) and, behind, room for the longest delay, the head's responses and the
// band limit's ringing.
inline constexpr int kMixAddedFrames = 8192;

// The sources through the pair (spacing, axis angle and pattern as render() takes them) at a supported
// rate, its length the longest source's plus kMixAddedFrames, one gain bringing its loudest sample to
// kPeak. Stopped, it is empty and `result` says why.
Render mix(int spacingCm, int axisAngleDeg, int pattern, const std::vector<MixSource>& sources, Mode mode,
           int sampleRate, MixResult& result, const MixWatch& watch = {});

} // namespace planning::listening
