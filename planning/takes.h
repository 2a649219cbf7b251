// Takes through the pair: up to 16 recordings, each a sound file placed at one direction, heard all at
// once as the two microphones of the model pick them up, for loudspeakers or for headphones. Each take
// is one source of the listening render (listeningcore.h): the bursts' delays, gains, band limit and
// head responses, block by block, so that a take of ten minutes never lies in memory whole.
//
// A take is a point source in a free field: no room is added, and a close microphone's take brings
// its own room and spill along.
//
// Files are read with libsndfile (WAV, FLAC, Ogg Vorbis, AIFF and what else it reads), several
// channels mixed to one by their mean, and a take at another rate resampled with libsoxr (see
// takes.cpp). The page's module renders decoded takes through the same core.
#pragma once

#include "planning/language.h"
#include "planning/listening.h"
#include "planning/mix.h"

#include <string>
#include <vector>

namespace planning::takes {

inline constexpr int kMaxTakes = 16;
inline constexpr int kMaxSeconds = 600; // ten minutes per take

struct Take {
    std::string file;
    double directionDeg = 0.0; // -90 (left) .. 90 (right)
};

// What stopped a render, and which take (its index in the list) it concerns.
enum class Problem { None, NoTakes, TooMany, Direction, Unreadable, NotSound, Empty, TooLong, Failed, Cancelled };
struct Failure {
    Problem problem = Problem::None;
    int take = -1;
    std::string detail; // the system's reason for Unreadable and Failed
};

// A number as the language writes it, with one decimal where it has one, whatever the C locale says.
std::string numberText(double value, Language language);

// One line, naming the file where there is one.
std::string wordingOf(const Failure& failure, const std::vector<Take>& takes, Language language);

// A render may be watched and stopped from another thread (see listening::MixWatch).
using Watch = listening::MixWatch;

// The frames a render adds to its longest take: the lead ahead of the takes and, behind them, the
// room for the longest delay, the head's responses and the band limit's ringing.
int addedFrames();

// The takes through the pair (as listening::render takes it) at a supported rate: frame n of each take
// at render frame n + listening::kLeadFrames, its length the longest take's plus addedFrames(), and one
// gain bringing the loudest sample to listening::kPeak. On failure the render is empty and `failure`
// says why; nothing of it is kept.
listening::Render render(int spacingCm, int axisAngleDeg, int pattern, const std::vector<Take>& takes,
                         listening::Mode mode, int sampleRate, Failure& failure, const Watch& watch = {});

// The same takes through two pairs, to compare by ear: pair B's whole render, then pair A's, with no
// pause added between them (each render brings its own lead and tail), so A's starts at exactly half
// the frames. One gain serves both, so the louder pair stays louder; the loudest sample is at
// listening::kPeak. The takes are read once for each pair. Watched, the progress runs over both.
listening::Render renderOneAfterOther(const PairSetting& b, const PairSetting& a, const std::vector<Take>& takes,
                                      listening::Mode mode, int sampleRate, Failure& failure, const Watch& watch = {});

// Whether one take can be placed, as render() finds it before rendering anything: its file readable,
// sound, not empty and at most kMaxSeconds long (the failure names it as take `index`). A front end
// that collects takes one at a time refuses a file here, before it ever renders.
Failure check(const Take& take, int index);

// Where `count` takes start before anyone moves them: spread evenly from left to right, each in the
// middle of its share of -90..90 degrees, rounded to whole degrees (one take at 0, two at -45 and 45).
std::vector<int> spreadDirections(int count);

} // namespace planning::takes
