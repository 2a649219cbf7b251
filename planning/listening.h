// The pair made audible: a row of sources, each a burst of pink noise, as the two microphones pick it
// up in the model, for two loudspeakers at +-30 degrees or for headphones through the head-related
// responses of a dummy head to those two loudspeakers. The channels carry exactly the differences the
// model evaluates: each source reaches the far microphone later by the model's time difference, and
// each microphone with its gain from the model's pattern formula and orientation, signs kept (a rear
// lobe picks up with inverted polarity). A free-field model of the pair: no room, no real capsules.
//
// Plain C++ with the model's exactness flags and no call into the C library's maths: the page's
// module renders the same samples bit for bit.
#pragma once

#include "planning/language.h"

#include <vector>

namespace planning {
struct PairSetting; // planning/compare.h
}

namespace planning::listening {

// The rates a render is made at: 44.1 kHz by default, 48 kHz for video and most live work.
inline constexpr int kSampleRate = 44100;
inline constexpr int kVideoSampleRate = 48000;
inline constexpr bool supportedRate(int sampleRate)
{
    return sampleRate == kSampleRate || sampleRate == kVideoSampleRate;
}
// The most sources one row takes: a row of 1000 lasts over ten minutes.
inline constexpr int kMaxSources = 1000;

// The row's timing at 44.1 kHz; timingAt() gives it at either rate.
inline constexpr int kBurstFrames = 22050; // 0.5 s of noise per source
inline constexpr int kRampFrames = 441;    // raised-cosine fade in and out, 10 ms each
inline constexpr int kLeadFrames = 2048;   // silence before each burst, part of the pause
inline constexpr int kPauseFrames = 6615;  // 0.15 s between two bursts, the lead included
// Source i occupies the frames [i * kSegmentFrames, (i + 1) * kSegmentFrames); its burst starts
// kLeadFrames into that segment.
inline constexpr int kSegmentFrames = kBurstFrames + kPauseFrames;

struct Timing {
    int sampleRate = kSampleRate;
    int burstFrames = kBurstFrames;
    int rampFrames = kRampFrames;
    int leadFrames = kLeadFrames;
    int pauseFrames = kPauseFrames;
    int segmentFrames = kSegmentFrames;
};
// The same seconds at a supported rate (any other rate gives 44.1 kHz's).
Timing timingAt(int sampleRate);

// Whose measurements the headphone render hears through: their authors are named wherever it is used.
inline constexpr const char* kHeadResponsesCredit =
    "Für Kopfhörer wird jeder Lautsprecher über die Außenohr-Impulsantworten des KEMAR-Kunstkopfs gehört, gemessen "
    "von Bill Gardner und Keith Martin, MIT Media Lab, 1994. Ein Freifeldmodell des Paars, ohne Raum.";
inline constexpr const char* kHeadResponsesCreditEn =
    "For headphones, each loudspeaker is heard through the head-related impulse responses of the KEMAR dummy "
    "head, measured by Bill Gardner and Keith Martin, MIT Media Lab, 1994. A free-field model of the pair, "
    "without a room.";
inline constexpr const char* headResponsesCredit(Language language)
{
    return language == Language::English ? kHeadResponsesCreditEn : kHeadResponsesCredit;
}

// The loudest sample of a render: -1 dBFS.
inline constexpr double kPeak = 0.89125093813374556;

enum class Mode { Loudspeakers, Headphones };

// The default row: -90 (far left) to +90 degrees (far right) in 15-degree steps, each once.
std::vector<double> defaultSources();

// How the pair picks up one source (degrees from the centre line, negative to the left, clamped to
// -90..90): the signed gain of each microphone and the delay of each channel in ms (the near
// microphone 0, the far one the model's time difference).
struct Pickup {
    double leftGain = 0.0;
    double rightGain = 0.0;
    double leftDelayMs = 0.0;
    double rightDelayMs = 0.0;
};
Pickup pickupOf(int spacingCm, int axisAngleDeg, int pattern, double sourceDeg);

// A render: interleaved left and right samples at its rate, one segment per source, and the one
// factor that brought its loudest sample to kPeak (the same for both channels).
struct Render {
    std::vector<float> samples;
    std::vector<double> sourcesDeg;
    double gain = 0.0;
    int sampleRate = kSampleRate;
    int frames() const { return static_cast<int>(samples.size() / 2); }
};

// The pair (spacing 0..300 cm, axis angle 0..180 degrees, pattern 0..4, each clamped) and its row of
// sources (at most kMaxSources; the caller refuses more), for loudspeakers or headphones, at a supported rate.
Render render(int spacingCm, int axisAngleDeg, int pattern, const std::vector<double>& sourcesDeg, Mode mode,
              int sampleRate = kSampleRate);

// Two pairs on one row, to compare by ear: source by source, pair B's segment and then pair A's
// (segment 2i is B hearing source i, segment 2i + 1 is A hearing the very same burst), each segment
// as long and laid out as a single render's, so that a sound editor can loop or cut it on the
// segment grid. One gain serves the whole render, so the louder pair stays louder; its loudest sample
// is at kPeak. sourcesDeg holds the row once (the caller keeps it to kMaxSources / 2 directions).
Render renderInTurn(const PairSetting& b, const PairSetting& a, const std::vector<double>& sourcesDeg, Mode mode,
                    int sampleRate = kSampleRate);

// The head-related impulse responses of the dummy head to the two loudspeakers, diffuse-field
// equalised for headphones (see tools/make_head_responses.cpp): from the left loudspeaker (+30 degrees)
// to the left and the right ear, and from the right one (-30 degrees), at a supported rate (made at
// build time for each; any other rate gives 44.1 kHz's).
struct HeadResponses {
    const float* leftToLeftEar;
    const float* leftToRightEar;
    const float* rightToLeftEar;
    const float* rightToRightEar;
    int taps;
    int sampleRate;
};
HeadResponses headResponses(int sampleRate = kSampleRate);

} // namespace planning::listening
