/*
 * Stores the time part of the shift for every spacing in the range and the level part for every
 * axis angle and pattern, so a search only adds two table entries at each step. The constructor
 * fills both tables once. Each row holds kSteps values, one per whole source angle from 1 upwards.
 */
#include "searchgrid.h"

namespace model {

namespace {
// One entry per whole source angle 1..90, kept at index s - 1.
constexpr int kSteps = kLastSourceAngleDeg;
}

SearchGrid::SearchGrid(Range spacingCm, Range axisAngleDeg, Range pattern)
    : spacing_(spacingCm), axis_(axisAngleDeg), pattern_(pattern)
{
    timeParts_.resize(static_cast<size_t>(spacing_.size() * kSteps));
    for (int ab = spacing_.first; ab <= spacing_.last; ++ab) {
        for (int s = 1; s <= kSteps; ++s) {
            const float dt = timeDifferenceMs(ab, static_cast<float>(s));
            // For example, with spacings from 0, spacing 2 at step 1 lands at 2 * 90 + 0 = 180.
            timeParts_[static_cast<size_t>((ab - spacing_.first) * kSteps + s - 1)] = timeShiftPercent(dt);
        }
    }
    levelParts_.resize(static_cast<size_t>(axis_.size() * pattern_.size() * kSteps));
    for (int alpha = axis_.first; alpha <= axis_.last; ++alpha) {
        for (int p = pattern_.first; p <= pattern_.last; ++p) {
            const float a = kPatternCoefficients[static_cast<size_t>(p)];
            // Axis angle and pattern share one row index: with patterns 0..4 (size 5), axis 3 and
            // pattern 2 give row 17, whose entries start at 17 * 90 = 1530.
            const int row = (alpha - axis_.first) * pattern_.size() + (p - pattern_.first);
            for (int s = 1; s <= kSteps; ++s) {
                const float dL = levelDifference(alpha, a, static_cast<float>(s));
                levelParts_[static_cast<size_t>(row * kSteps + s - 1)] = levelShiftPercent(dL);
            }
        }
    }
}

SearchResult SearchGrid::search(int spacingCm, int axisAngleDeg, int pattern) const
{
    // The spacing, axis angle and pattern must lie within the ranges given to the constructor.
    const double* time = &timeParts_[static_cast<size_t>((spacingCm - spacing_.first) * kSteps)];
    const int row = (axisAngleDeg - axis_.first) * pattern_.size() + (pattern - pattern_.first);
    const float* level = &levelParts_[static_cast<size_t>(row * kSteps)];
    // The sum is formed in double and then rounded to float, as phantomShiftPercent does.
    return searchWith([=](int s) { return static_cast<float>(static_cast<double>(level[s - 1]) + time[s - 1]); });
}

} // namespace model
