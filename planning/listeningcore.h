// The heart of every listening render, shared by the row of bursts and by the takes: one source's
// frames, transformed, reach each channel with the pair's delay (exact to a fraction of a frame, as a
// phase turn in the frequency domain) and signed gain, and for headphones through the head's responses.
// A source longer than one transform is cut into blocks whose outputs overlap and add up; each block
// sits in its transform with room ahead of it for the band limit's ringing and behind it for the
// longest delay, the head's responses and the ringing again, so that nothing wraps round.
#pragma once

#include "planning/listening.h"

#include <complex>
#include <vector>

namespace planning::listening::core {

using Complex = std::complex<double>;

inline constexpr int kTransformFrames = 32768;
// Where a source's frames start in their transform: the bursts' lead, silence ahead of the sound.
inline constexpr int kBlockLeadFrames = kLeadFrames;
// The frames of a long source one transform takes; the rest of it is the room around them.
inline constexpr int kBlockFrames = 24576;

// In place, kTransformFrames points; the inverse without the 1/N.
void forward(std::vector<Complex>& x);
void inverse(std::vector<Complex>& x);

// One source at one direction, for one pair, mode and rate: made once, used for every block.
class SourcePath
{
public:
    SourcePath(int spacingCm, int axisAngleDeg, int pattern, double sourceDeg, Mode mode, int sampleRate);

    // Adds the source's transformed frames, as the pair (and the head) hear them, to the channels'
    // spectrum: the left channel as its real part, the right one as its imaginary part.
    void addTo(const std::vector<Complex>& spectrum, std::vector<Complex>& channels) const;

    const Pickup& pickup() const { return pickup_; }

private:
    Pickup pickup_;
    Mode mode_;
    int sampleRate_;
    std::vector<Complex> leftPhase_;
    std::vector<Complex> rightPhase_;
};

} // namespace planning::listening::core
