// The planning answers in plain numbers, shared by sra-table, the window and the web page: the two
// angles of a table row, the localisation curve of one pair, the angles of every configuration of one
// pattern and the lines of equal recording angle through them, the angle a stage needs and the
// configurations nearest to a wanted angle. Everything comes from the model's own functions and its
// search, so the numbers are the ones the window shows.
#pragma once

#include "model/recordingangle.h"

#include <array>
#include <vector>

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

// One row of the localisation curve: the time and level differences at the pair, the time and level
// parts of the phantom-source shift and their sum, in percent, exactly as the search evaluates them.
struct CurveRow {
    int sourceAngleDeg = 0;
    float timeDifferenceMs = 0.0f;
    float levelDifference = 0.0f;   // the model's units (|20 ln ratio|)
    double levelDifferenceDb = 0.0; // the same ratio in decibels, |20 log10 ratio|, as a meter reads it
    double timeShift = 0.0;
    float levelShift = 0.0f;
    float shift = 0.0f;
};

// Half the width of the standard loudspeaker base, in degrees either side of the centre.
inline constexpr double kLoudspeakerHalfBaseDeg = 30.0;

// Where a phantom source with this shift (percent) sits on a +-30 degree loudspeaker base: degrees
// from the centre towards one loudspeaker, 0..30 (a shift past 100 % stays in the loudspeaker).
double phantomSourceDeg(float shiftPercent);

// Source angles 0..90 and the steps at which the search first reaches 75 % and 100 % (0 when never).
struct Curve {
    std::array<CurveRow, model::kLastSourceAngleDeg + 1> rows{};
    int step75 = 0;
    int step100 = 0;
};

Curve curveOf(int spacingCm, int axisAngleDeg, int pattern);

// The angles of every configuration of one pattern, spacing 0..300 cm by axis angle 0..180 degrees.
// A 75 % angle never reached counts as beyond 180 (kBeyond), so lines of equal 75 % angle close
// around the pairs that never get there.
struct AngleField {
    static constexpr int kSpacings = model::kMaxSpacingCm + 1;
    static constexpr int kAxisAngles = model::kMaxAxisAngleDeg + 1;
    static constexpr int kBeyond = 182;
    std::vector<int> angle100; // [spacing * kAxisAngles + axis angle]
    std::vector<int> angle75;
};

AngleField angleFieldOf(int pattern);

// The full recording angle a stage needs: an ensemble widthM wide whose front line's centre is
// distanceM in front of the pair (both in metres, > 0) spans 2 atan(width / 2 distance); the answer is
// rounded to the model's 2-degree steps (halves up), 0..180.
int stageAngleDeg(double widthM, double distanceM);

// The axis angles the nearest-configuration answer looks at: 0..180 in 10-degree steps, and the axis
// angles of the six presets (all of which lie on that grid today).
std::vector<int> nearestAxisAngles();

// One answer to "which pair gives this full angle": for one pattern and axis angle, the spacing whose
// full angle is nearest to the wanted one (the smaller spacing on a tie), with both its angles, and the
// index into kPresets where the configuration is one of the six presets (-1 otherwise).
struct Nearest {
    int spacingCm = 0;
    int axisAngleDeg = 0;
    int pattern = 0;
    Angles angles;
    int preset = -1;
};

// For each pattern first..last (0..4) and each of nearestAxisAngles(), in that order, the nearest
// configuration to a wanted full angle in degrees.
std::vector<Nearest> nearestConfigurations(int wantedAngle100Deg, int firstPattern, int lastPattern);

// One distinct answer among nearest configurations: a run of neighbouring axis angles (neighbours in
// nearestAxisAngles()) of one pattern that all give the same spacing and the same two angles, said once.
// `pair` is the configuration a row of the answer takes: the preset the run holds where it holds one,
// else the run's first axis angle. anyAxisAngle: the run covers every axis angle looked at, so the axis
// angle changes nothing about this answer (omnis, always).
struct NearestRun {
    Nearest pair;
    int firstAxisAngleDeg = 0;
    int lastAxisAngleDeg = 0;
    bool anyAxisAngle = false;
};

// The rows of nearestConfigurations (or any selection of them, in that order) with each run of equal
// answers collapsed into one; a row whose neighbour in axis angle is missing from the selection ends its
// run there.
std::vector<NearestRun> distinctAnswers(const std::vector<Nearest>& rows);

// A point between configurations: x in cm of spacing, y in degrees of axis angle.
struct Point {
    double x = 0.0;
    double y = 0.0;
};
using Polyline = std::vector<Point>;

// The lines that separate configurations below `level` from those at or above it, over a field
// [x * rows + y]. Each point lies on the step between two neighbouring configurations, interpolated
// in their values: on the configuration itself where its value is exactly `level`.
std::vector<Polyline> isolines(const std::vector<int>& values, int columns, int rows, int level);

} // namespace planning
