// The planning answers of sra-table in plain numbers: the two angles of a table row and the
// localisation curve of one pair. Everything comes from the model's own functions and its
// search, so the numbers are the ones the window shows.
#pragma once

#include "model/recordingangle.h"

#include <array>

namespace planning {

// angle75 of a pair that never reaches 75 % within 90 degrees of source angle.
inline constexpr int kNeverReached = -1;

// The two columns of a table row in whole degrees: angle100 is 180 where full localisation is
// reached only at 90 degrees or not at all.
struct Angles {
    int angle75 = kNeverReached;
    int angle100 = 0;
};

Angles anglesOf(const model::SearchResult& result);

// One row of the localisation curve: the time and level parts of the phantom-source shift and their
// sum, in percent, exactly as the search evaluates them.
struct CurveRow {
    int sourceAngleDeg = 0;
    double timeShift = 0.0;
    float levelShift = 0.0f;
    float shift = 0.0f;
};

// Source angles 0..90 and the steps at which the search first reaches 75 % and 100 % (0 when never).
struct Curve {
    std::array<CurveRow, model::kLastSourceAngleDeg + 1> rows{};
    int step75 = 0;
    int step100 = 0;
};

Curve curveOf(int spacingCm, int axisAngleDeg, int pattern);

} // namespace planning
