/*
 * Turns the model's functions and its search into the planning answers. Single results become
 * table angles, curves and stage angles, and whole grids of one pattern become an angle field. The
 * nearest-configuration answers rest on a per-pattern cache of searched angles that nearestColumns
 * fills on first use. The cache is laid out by the index of each angle in nearestAxisAngles(), so
 * nearestConfigurations and distinctAnswers must walk the same list in the same order.
 * distinctAnswers expects its rows in nearestConfigurations' order: pattern by pattern, axis angle
 * rising. isolines traces contours over any field stored as [x * rows + y], such as the field
 * angleFieldOf builds.
 */
#include "planning.h"

#include "model/searchgrid.h"
#include "planning/presets.h"
#include "planning/wording.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <unordered_map>

namespace planning {

Angles anglesOf(const model::SearchResult& result)
{
    Angles angles;
    // Without a 75 % step, angle75 keeps kNeverReached.
    if (result.reaches75()) {
        angles.angle75 = model::labelValue(result.at75().halfAngle);
    }
    angles.angle100 = model::labelValue(result.full().halfAngle);
    return angles;
}

Curve curveOf(int spacingCm, int axisAngleDeg, int pattern)
{
    // `pattern` indexes the coefficient table, so it must lie within it.
    const float a = model::kPatternCoefficients[static_cast<size_t>(pattern)];
    Curve curve;
    for (int s = 0; s <= model::kLastSourceAngleDeg; ++s) {
        const auto angle = static_cast<float>(s);
        const float dL = model::levelDifference(axisAngleDeg, a, angle);
        const float dt = model::timeDifferenceMs(spacingCm, angle);
        // The same ratio in decibels: a ratio of 2 reads about 6.02 dB.
        const double dB = std::fabs(20.0 * std::log10(model::gainRatio(axisAngleDeg, a, angle)));
        curve.rows[static_cast<size_t>(s)] = {s,
                                              dt,
                                              dL,
                                              dB,
                                              model::timeShiftPercent(dt),
                                              model::levelShiftPercent(dL),
                                              model::phantomShiftPercent(dt, dL)};
    }
    // Where the thresholds are reached is the search's own decision, over the same sums.
    const auto result = model::searchWith([&](int s) { return curve.rows[static_cast<size_t>(s)].shift; });
    curve.step75 = result.step75;
    curve.step100 = result.step100;
    return curve;
}

AngleField angleFieldOf(int pattern)
{
    AngleField field;
    field.angle100.reserve(AngleField::kSpacings * AngleField::kAxisAngles);
    field.angle75.reserve(AngleField::kSpacings * AngleField::kAxisAngles);
    const model::SearchGrid grid({0, model::kMaxSpacingCm}, {0, model::kMaxAxisAngleDeg}, {pattern, pattern});
    // Values are appended in the order forEach visits the grid, so that order fixes the field's
    // layout.
    grid.forEach([&](int, int, int, const model::SearchResult& result) {
        const Angles angles = anglesOf(result);
        field.angle100.push_back(angles.angle100);
        // kBeyond lets lines of equal 75 % angle close around the pairs that never reach it.
        field.angle75.push_back(angles.angle75 == kNeverReached ? AngleField::kBeyond : angles.angle75);
    });
    return field;
}

double phantomSourceDeg(float shiftPercent)
{
    // A shift of 50 % gives 15 degrees; 120 % would give 36 and is held at 30.
    return std::min(static_cast<double>(shiftPercent) * kLoudspeakerHalfBaseDeg / 100.0, kLoudspeakerHalfBaseDeg);
}

int stageAngleDeg(double widthM, double distanceM)
{
    // The stage's angle is geometry, not the model: ordinary radians, then the model's even steps.
    const double degrees = 2.0 * std::atan(widthM / (2.0 * distanceM)) * 180.0 / std::numbers::pi;
    const double steps = std::floor(degrees / 2.0 + 0.5);
    return std::clamp(static_cast<int>(steps) * 2, 0, 2 * model::kLastSourceAngleDeg);
}

std::vector<int> nearestAxisAngles()
{
    std::vector<int> angles;
    for (int alpha = 0; alpha <= model::kMaxAxisAngleDeg; alpha += 10) {
        angles.push_back(alpha);
    }
    for (const Preset& preset : kPresets) {
        angles.push_back(preset.axisAngleDeg);
    }
    std::sort(angles.begin(), angles.end());
    // Sorting and removing duplicates makes each axis angle appear once, so its index names one
    // column of the cache.
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    return angles;
}

namespace {

// The angles of every spacing at each of nearestAxisAngles() for one pattern, [axis index * spacings +
// spacing]: searched once, at the first question about the pattern, so that every later question is
// a scan (the page asks on every change of the stage's values).
const std::vector<Angles>& nearestColumns(int pattern)
{
    // One cache per pattern, filled on the first call for it and kept for the program's life.
    static std::array<std::vector<Angles>, model::kPatternCount> columns;
    std::vector<Angles>& angles = columns[static_cast<size_t>(pattern)];
    if (angles.empty()) {
        const std::vector<int> axisAngles = nearestAxisAngles();
        // The grid covers only the range the cache needs: every spacing, and the first to the last
        // listed axis angle.
        const model::SearchGrid grid({0, model::kMaxSpacingCm}, {axisAngles.front(), axisAngles.back()},
                                     {pattern, pattern});
        angles.reserve(axisAngles.size() * AngleField::kSpacings);
        for (const int alpha : axisAngles) {
            for (int ab = 0; ab <= model::kMaxSpacingCm; ++ab) {
                angles.push_back(anglesOf(grid.search(ab, alpha, pattern)));
            }
        }
    }
    return angles;
}

} // namespace

// Rows come out pattern by pattern, then by rising axis angle, which is the order distinctAnswers
// needs.
std::vector<Nearest> nearestConfigurations(int wantedAngle100Deg, int firstPattern, int lastPattern)
{
    const std::vector<int> axisAngles = nearestAxisAngles();
    std::vector<Nearest> answer;
    for (int p = firstPattern; p <= lastPattern; ++p) {
        const std::vector<Angles>& columns = nearestColumns(p);
        for (size_t column = 0; column < axisAngles.size(); ++column) {
            const int alpha = axisAngles[column];
            const Angles* spacings = &columns[column * AngleField::kSpacings];
            Nearest best;
            int bestDistance = -1;
            // Upwards in spacing, so that a tie keeps the smaller spacing.
            for (int ab = 0; ab <= model::kMaxSpacingCm; ++ab) {
                const Angles angles = spacings[ab];
                const int distance = std::abs(angles.angle100 - wantedAngle100Deg);
                if (bestDistance < 0 || distance < bestDistance) {
                    best = {ab, alpha, p, angles, -1};
                    bestDistance = distance;
                }
            }
            // Only the winning spacing is looked up among the presets.
            best.preset = presetOf(best.spacingCm, alpha, p);
            answer.push_back(best);
        }
    }
    return answer;
}

std::vector<NearestRun> distinctAnswers(const std::vector<Nearest>& rows)
{
    const std::vector<int> axisAngles = nearestAxisAngles();
    // An axis angle missing from the list maps to the list's size.
    const auto column = [&axisAngles](int alpha) {
        return std::find(axisAngles.begin(), axisAngles.end(), alpha) - axisAngles.begin();
    };
    std::vector<NearestRun> runs;
    for (const Nearest& row : rows) {
        NearestRun* last = runs.empty() ? nullptr : &runs.back();
        // A row joins the previous run only when its axis angle is the next column. For rows at
        // 80, 90 and 110, 90 joins 80, but 110 starts a new run because 100 is not among the rows.
        const bool same = last != nullptr && last->pair.pattern == row.pattern &&
                          last->pair.spacingCm == row.spacingCm && last->pair.angles.angle75 == row.angles.angle75 &&
                          last->pair.angles.angle100 == row.angles.angle100 &&
                          column(row.axisAngleDeg) == column(last->lastAxisAngleDeg) + 1;
        if (!same) {
            runs.push_back({row, row.axisAngleDeg, row.axisAngleDeg, false});
            continue;
        }
        last->lastAxisAngleDeg = row.axisAngleDeg;
        // A preset inside the run is the pair the row stands for: tapping it takes the preset.
        if (last->pair.preset < 0 && row.preset >= 0) {
            last->pair = row;
        }
    }
    for (NearestRun& run : runs) {
        // Runs cover neighbouring columns, so a run from the first to the last axis angle holds
        // every column.
        run.anyAxisAngle = run.firstAxisAngleDeg == axisAngles.front() && run.lastAxisAngleDeg == axisAngles.back();
    }
    return runs;
}

std::vector<Polyline> isolines(const std::vector<int>& values, int columns, int rows, int level)
{
    // x runs over `columns` and y over `rows`, so `values` needs columns * rows entries.
    const auto value = [&](int x, int y) { return values[static_cast<size_t>(x * rows + y)]; };
    const auto inside = [&](int x, int y) { return value(x, y) >= level; };
    // Every step between two neighbours is a key: 2 * node for the step to x + 1, 2 * node + 1 for y + 1.
    const auto stepX = [&](int x, int y) { return 2L * (x * rows + y); };
    const auto stepY = [&](int x, int y) { return 2L * (x * rows + y) + 1; };
    // An even key is a step in x and an odd key a step in y. The point is interpolated linearly: a
    // = 96, b = 104 and level 100 give t = 0.5. A step is crossed only where one end is at or
    // above `level` and the other below, so a and b differ.
    const auto crossing = [&](long key) {
        const auto node = static_cast<int>(key / 2);
        const int x0 = node / rows;
        const int y0 = node % rows;
        const int x1 = key % 2 == 0 ? x0 + 1 : x0;
        const int y1 = key % 2 == 0 ? y0 : y0 + 1;
        const double a = value(x0, y0);
        const double b = value(x1, y1);
        const double t = (level - a) / (b - a);
        return Point{x0 + t * (x1 - x0), y0 + t * (y1 - y0)};
    };

    // Marching squares: each cell between four configurations adds the pieces that cut it.
    std::vector<std::array<long, 2>> segments;
    for (int x = 0; x + 1 < columns; ++x) {
        for (int y = 0; y + 1 < rows; ++y) {
            // Corners go round the cell, and e[i] is the step between corner i and corner i + 1.
            const bool c[4] = {inside(x, y), inside(x + 1, y), inside(x + 1, y + 1), inside(x, y + 1)};
            const long e[4] = {stepX(x, y), stepY(x + 1, y), stepX(x, y + 1), stepY(x, y)};
            std::vector<long> cut;
            for (int i = 0; i < 4; ++i) {
                if (c[i] != c[(i + 1) % 4]) {
                    cut.push_back(e[i]);
                }
            }
            // A cell cut at no step adds nothing.
            if (cut.size() == 2) {
                segments.push_back({cut[0], cut[1]});
            } else if (cut.size() == 4) {
                // A saddle: the mean of the four corners decides which diagonal stays joined.
                const double mean = (value(x, y) + value(x + 1, y) + value(x + 1, y + 1) + value(x, y + 1)) / 4.0;
                // When corner 0 differs from the mean, it is cut off alone (e3–e0), together with
                // corner 2 (e1–e2). Otherwise corners 0 and 2 join through the middle, and corners
                // 1 and 3 are cut off instead.
                if (c[0] != (mean >= level)) {
                    segments.push_back({e[3], e[0]});
                    segments.push_back({e[1], e[2]});
                } else {
                    segments.push_back({e[0], e[1]});
                    segments.push_back({e[2], e[3]});
                }
            }
        }
    }

    // Chain the pieces into lines: a step is shared by at most two of them.
    std::unordered_map<long, std::vector<size_t>> atStep;
    // A step on the field's border belongs to one cell only, so exactly one piece ends there.
    for (size_t i = 0; i < segments.size(); ++i) {
        atStep[segments[i][0]].push_back(i);
        atStep[segments[i][1]].push_back(i);
    }
    std::vector<bool> used(segments.size(), false);
    std::vector<Polyline> lines;
    // The walk marks the current piece, moves to its other end and adds that point, then takes any
    // unused piece at that step. It stops when no piece is left unused, and a closed line ends on
    // its first point again.
    const auto follow = [&](size_t first, long from) {
        Polyline line{crossing(from)};
        size_t current = first;
        long at = from;
        while (!used[current]) {
            used[current] = true;
            at = segments[current][0] == at ? segments[current][1] : segments[current][0];
            line.push_back(crossing(at));
            // At most two pieces share a step and the current one is already used, so any unused
            // piece here is the other one.
            for (const size_t next : atStep[at]) {
                if (!used[next]) {
                    current = next;
                }
            }
        }
        lines.push_back(std::move(line));
    };
    // Lines that end at the border first, so they are followed from one end; then the closed ones.
    for (size_t i = 0; i < segments.size(); ++i) {
        for (const long end : segments[i]) {
            if (!used[i] && atStep[end].size() == 1) {
                // The second end of a piece is skipped once the piece has been followed from its
                // first end.
                follow(i, end);
            }
        }
    }
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!used[i]) {
            // Only closed lines remain, so any step of the piece serves as the start.
            follow(i, segments[i][0]);
        }
    }
    return lines;
}

} // namespace planning
