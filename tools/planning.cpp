/*
 * Turns the model's results into the plain numbers of planning.h. anglesOf reads a table row's two
 * angles from a search result; curveOf evaluates each source angle's shift parts, then lets the
 * model's search find the threshold steps over those same rows.
 */
#include "planning.h"

namespace planning {

Angles anglesOf(const model::SearchResult& result)
{
    Angles angles;
    // With two calls, the first holds the 75 % angle; otherwise angle75 stays kNeverReached.
    if (result.count == 2) {
        angles.angle75 = model::labelValue(result.calls[0].halfAngle);
    }
    angles.angle100 = model::labelValue(result.calls[static_cast<size_t>(result.count - 1)].halfAngle);
    return angles;
}

Curve curveOf(int spacingCm, int axisAngleDeg, int pattern)
{
    const float a = model::kPatternCoefficients[static_cast<size_t>(pattern)];
    Curve curve;
    // Inclusive bound: rows has kLastSourceAngleDeg + 1 entries, one per whole degree, indexed by
    // s.
    for (int s = 0; s <= model::kLastSourceAngleDeg; ++s) {
        const auto angle = static_cast<float>(s);
        const float dL = model::levelDifference(axisAngleDeg, a, angle);
        const float dt = model::timeDifferenceMs(spacingCm, angle);
        curve.rows[static_cast<size_t>(s)] = {s, model::timeShiftPercent(dt), model::levelShiftPercent(dL),
                                              model::phantomShiftPercent(dt, dL)};
    }
    // Where the thresholds are reached is the search's own decision, over the same sums.
    const auto result = model::searchWith([&](int s) { return curve.rows[static_cast<size_t>(s)].shift; });
    curve.step75 = result.step75;
    curve.step100 = result.step100;
    return curve;
}

} // namespace planning
