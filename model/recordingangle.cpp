#include "recordingangle.h"

#include <cmath>
#include <limits>

namespace model {

namespace {

constexpr double kSpeedOfSoundMps = 343.0;

double radiansOfSourceAngle(float sourceAngleDeg)
{
    return static_cast<double>(sourceAngleDeg) * kPi / 180.0;
}

// Sines of the whole source angles the search steps through: the same values std::sin gives for
// them, computed once.
const std::array<double, kLastSourceAngleDeg + 1>& sinesOfWholeAngles()
{
    static const auto table = [] {
        std::array<double, kLastSourceAngleDeg + 1> sines{};
        for (int s = 0; s <= kLastSourceAngleDeg; ++s) {
            sines[static_cast<size_t>(s)] = std::sin(radiansOfSourceAngle(static_cast<float>(s)));
        }
        return sines;
    }();
    return table;
}

double sinOfSourceAngle(float sourceAngleDeg)
{
    const auto whole = static_cast<int>(sourceAngleDeg);
    if (static_cast<float>(whole) == sourceAngleDeg && whole >= 0 && whole <= kLastSourceAngleDeg) {
        return sinesOfWholeAngles()[static_cast<size_t>(whole)];
    }
    return std::sin(radiansOfSourceAngle(sourceAngleDeg));
}

} // namespace

float timeDifferenceMs(int spacingCm, float sourceAngleDeg)
{
    const double spacingM = spacingCm / 100.0;
    // Extra path to the farther microphone over the speed of sound.
    const double dt = spacingM * sinOfSourceAngle(sourceAngleDeg) / kSpeedOfSoundMps * 1000.0;
    return static_cast<float>(dt);
}

double gainRatio(int axisAngleDeg, float patternA, float sourceAngleDeg)
{
    const double a = patternA;
    const double b = 1.0 - a;
    // Each microphone counts as turned by a quarter of the axis angle away from the centre line.
    const double h = axisAngleDeg / 360.0 * kPi / 2.0;
    const double t = radiansOfSourceAngle(sourceAngleDeg);
    const double awayFromSource = a + b * std::cos(h + t);
    const double towardsSource = a + b * std::cos(h - t);
    // Magnitudes on both sides: a source behind a null still gives a defined difference.
    return std::fabs(awayFromSource / towardsSource);
}

float levelDifference(int axisAngleDeg, float patternA, float sourceAngleDeg)
{
    // The model's own unit: 20 times the natural logarithm, which its polynomial was fitted to.
    return static_cast<float>(std::fabs(20.0 * std::log(gainRatio(axisAngleDeg, patternA, sourceAngleDeg))));
}

float levelShiftPercent(float levelDiff)
{
    if (levelDiff == 0.0f) {
        return 0.0f; // every term is 0: parallel axes, omnidirectional pairs, the centre line
    }
    const double x = levelDiff;
    const double part =
        0.0001729349558 * std::pow(x, 4.0) - 0.004932668 * std::pow(x, 3.0) - (0.148525 * x) * x + 8.818633 * x;
    return static_cast<float>(part);
}

double timeShiftPercent(float timeDiffMs)
{
    if (timeDiffMs == 0.0f) {
        return 0.0; // every term is 0: coincident pairs, the centre line
    }
    const double y = timeDiffMs;
    return 21.090084 * std::pow(y, 4.0) - 61.293151 * std::pow(y, 3.0) + (17.099029 * y) * y + 107.74868 * y;
}

float phantomShiftPercent(float timeDiffMs, float levelDiff)
{
    return static_cast<float>(static_cast<double>(levelShiftPercent(levelDiff)) + timeShiftPercent(timeDiffMs));
}

float halfAngleOfStep(int sourceAngleDeg)
{
    return static_cast<float>(sourceAngleDeg * kPi / 180.0);
}

SearchResult searchRecordingAngles(int spacingCm, int axisAngleDeg, float patternA)
{
    return searchWith([=](int s) {
        const auto angle = static_cast<float>(s);
        const float dL = levelDifference(axisAngleDeg, patternA, angle);
        const float dt = timeDifferenceMs(spacingCm, angle);
        return phantomShiftPercent(dt, dL);
    });
}

int labelValue(float halfAngle)
{
    return whole(static_cast<double>(halfAngle) * 360.0 / kPi);
}

int whole(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::round(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

} // namespace model
