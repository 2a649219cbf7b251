// The recording-angle model of a two-microphone stereo pair: plain numbers in, plain numbers out.
//
// A source in front of the pair reaches the microphones with a time difference (from the spacing)
// and a level difference (from the polar pattern and the angle between the axes). Each difference
// is mapped to a shift of the phantom source between the loudspeakers; the two shifts add. The
// search steps the source angle outwards one degree at a time until the shift reaches 75 % and then
// 100 %. All intermediate arithmetic is double precision; results are rounded to single precision
// exactly where the listener-facing numbers were fixed, so every platform gives the same bits.
#pragma once

#include <array>
#include <cstddef>

namespace model {

// Pi as the model has always used it; the recording angles shown rest on this value.
inline constexpr double kPi = 3.14159;

// Half angle handed over when the full recording angle is never reached (radians, single precision).
inline constexpr float kFallbackHalfAngle = 1.5708f;

inline constexpr int kMaxSpacingCm = 300;
inline constexpr int kMaxAxisAngleDeg = 180;
inline constexpr int kPatternCount = 5;
inline constexpr int kLastSourceAngleDeg = 90;

// Pattern coefficient A for the pattern slider positions 0 (omni) to 4 (figure-of-eight).
inline constexpr std::array<float, kPatternCount> kPatternCoefficients = {1.0f, 0.667f, 0.5f, 0.334f, 0.0f};

// Interchannel time difference in ms (>= 0) for a spacing of 0..300 cm and a source angle in degrees.
float timeDifferenceMs(int spacingCm, float sourceAngleDeg);

// Interchannel level difference (|20 ln ratio|, >= 0) for an axis angle of 0..180 degrees, pattern
// coefficient A in 0..1 and a source angle in degrees.
float levelDifference(int axisAngleDeg, float patternA, float sourceAngleDeg);

// The gain ratio that difference is taken of: the magnitude of the microphone turned away from the
// source over that of the one turned towards it (0..1 for a source on the right side of a null).
double gainRatio(int axisAngleDeg, float patternA, float sourceAngleDeg);

// Level part of the phantom source shift in percent, rounded to single precision.
float levelShiftPercent(float levelDiff);

// Time part of the phantom source shift in percent, left in double precision.
double timeShiftPercent(float timeDiffMs);

// Phantom source shift in percent (0 = centre, 100 = fully in one loudspeaker; not limited).
float phantomShiftPercent(float timeDiffMs, float levelDiff);

// One recording angle as the overlay draws it: kind 0 is the full (100 %) angle, kind 1 the 75 % angle.
struct AngleCall {
    float halfAngle = 0.0f; // radians, single precision
    int kind = 0;
};

// What one search run hands to the overlay, in call order: the 75 % angle if found, then always the
// full angle (or the fallback).
struct SearchResult {
    std::array<AngleCall, 2> calls{};
    int count = 0;
    int step75 = 0;  // source angle in degrees at which 75 % was reached, 0 when never
    int step100 = 0; // source angle in degrees at which 100 % was reached, 0 for the fallback

    // The full angle is always the last call; the 75 % angle exists when there are two.
    const AngleCall& full() const { return calls[static_cast<std::size_t>(count - 1)]; }
    bool reaches75() const { return count == 2; }
    const AngleCall& at75() const { return calls[0]; }
};

// Half angle in radians (single precision) for a whole source angle of 1..90 degrees.
float halfAngleOfStep(int sourceAngleDeg);

// The outward search, given the shift at each whole source angle 1..90. Evaluates each step at most
// once: 90 evaluations at the most.
template <typename ShiftAt>
SearchResult searchWith(ShiftAt shiftAt)
{
    SearchResult result;
    int s = 1;
    float shift = 0.0f;
    for (; s <= kLastSourceAngleDeg; ++s) {
        shift = shiftAt(s);
        if (static_cast<double>(shift) >= 75.0) {
            result.step75 = s;
            result.calls[static_cast<size_t>(result.count++)] = {halfAngleOfStep(s), 1};
            break;
        }
    }
    // The full angle is looked for from the step that reached 75 % on, that step included; its shift
    // is known already.
    for (bool known = s <= kLastSourceAngleDeg; s <= kLastSourceAngleDeg; ++s, known = false) {
        if (!known) {
            shift = shiftAt(s);
        }
        if (static_cast<double>(shift) >= 100.0) {
            result.step100 = s;
            result.calls[static_cast<size_t>(result.count++)] = {halfAngleOfStep(s), 0};
            return result;
        }
    }
    result.calls[static_cast<size_t>(result.count++)] = {kFallbackHalfAngle, 0};
    return result;
}

// The search for one configuration: spacing 0..300 cm, axis angle 0..180 degrees, pattern A.
SearchResult searchRecordingAngles(int spacingCm, int axisAngleDeg, float patternA);

// Label value N: the full recording angle in whole degrees for a half angle in radians.
int labelValue(float halfAngle);

// A fraction made whole: rounded to nearest (halves away from zero), clamped to the int range,
// NaN read as 0. Used wherever a pixel position, a typed number or a drag result becomes whole.
int whole(double value);

} // namespace model
