// The web page's one way into the model and the planning answers: plain C functions over numbers,
// with the answers left in fixed places of the module's memory, where the page's script reads them.
// Every number the page shows comes from here, computed by the same code as sra-table and the window.
#include "model/fieldtext.h"
#include "model/recordingangle.h"
#include "planning/planning.h"
#include "planning/presets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define SAW_EXPORT(name) extern "C" __attribute__((export_name(#name))) // NOLINT

namespace {

// One search: the two angles as the table gives them, the steps at which the thresholds were reached
// and the half angles the overlay draws (the full angle's last).
struct Answer {
    std::int32_t angle75 = planning::kNeverReached;
    std::int32_t angle100 = 0;
    std::int32_t step75 = 0;
    std::int32_t step100 = 0;
    float halfAngle75 = 0.0f;
    float halfAngle100 = 0.0f;
};

// The localisation curve, column by column so that the script reads each as one typed array.
struct CurveColumns {
    std::array<double, model::kLastSourceAngleDeg + 1> timeShift{};
    std::array<double, model::kLastSourceAngleDeg + 1> positionDeg{};
    std::array<float, model::kLastSourceAngleDeg + 1> levelShift{};
    std::array<float, model::kLastSourceAngleDeg + 1> shift{};
    std::int32_t step75 = 0;
    std::int32_t step100 = 0;
};

// One nearest configuration: spacing, axis angle, pattern, angle75, angle100, preset (-1 for none).
constexpr int kNearestFields = 6;

// One preset: spacing, axis angle, pattern.
constexpr int kPresetFields = 3;

Answer answer;
CurveColumns curve;
std::vector<std::int32_t> nearest;
std::string typed;

int clampedPattern(int pattern)
{
    return std::clamp(pattern, 0, model::kPatternCount - 1);
}

} // namespace

// The angles of one configuration: spacing 0..300 cm, axis angle 0..180 degrees, pattern 0..4 (each
// clamped into its range); the answer is at sawAnswer().
SAW_EXPORT(sawSearch) void sawSearch(int spacingCm, int axisAngleDeg, int pattern)
{
    spacingCm = std::clamp(spacingCm, 0, model::kMaxSpacingCm);
    axisAngleDeg = std::clamp(axisAngleDeg, 0, model::kMaxAxisAngleDeg);
    const float a = model::kPatternCoefficients[static_cast<size_t>(clampedPattern(pattern))];
    const model::SearchResult result = model::searchRecordingAngles(spacingCm, axisAngleDeg, a);
    const planning::Angles angles = planning::anglesOf(result);
    answer = {angles.angle75,
              angles.angle100,
              result.step75,
              result.step100,
              result.reaches75() ? result.at75().halfAngle : 0.0f,
              result.full().halfAngle};
}

SAW_EXPORT(sawAnswer) const Answer* sawAnswer()
{
    return &answer;
}

// The localisation curve of one configuration, source angles 0..90; the columns are at sawCurve().
SAW_EXPORT(sawComputeCurve) void sawComputeCurve(int spacingCm, int axisAngleDeg, int pattern)
{
    const planning::Curve c =
        planning::curveOf(std::clamp(spacingCm, 0, model::kMaxSpacingCm),
                          std::clamp(axisAngleDeg, 0, model::kMaxAxisAngleDeg), clampedPattern(pattern));
    for (size_t s = 0; s < c.rows.size(); ++s) {
        curve.timeShift[s] = c.rows[s].timeShift;
        curve.levelShift[s] = c.rows[s].levelShift;
        curve.shift[s] = c.rows[s].shift;
        curve.positionDeg[s] = planning::phantomSourceDeg(c.rows[s].shift);
    }
    curve.step75 = c.step75;
    curve.step100 = c.step100;
}

SAW_EXPORT(sawCurve) const CurveColumns* sawCurve()
{
    return &curve;
}

// The full angle a stage needs (0..180, even), for its width and distance in metres; 0 unless both
// are positive and finite.
SAW_EXPORT(sawStageAngle) int sawStageAngle(double widthM, double distanceM)
{
    const bool usable = widthM > 0.0 && distanceM > 0.0 && widthM < 1e9 && distanceM < 1e9;
    return usable ? planning::stageAngleDeg(widthM, distanceM) : 0;
}

// The nearest configurations to a wanted full angle for patterns first..last; returns their number,
// the rows (kNearestFields each) are at sawNearestRows().
SAW_EXPORT(sawNearest) int sawNearest(int wantedAngle100Deg, int firstPattern, int lastPattern)
{
    firstPattern = clampedPattern(firstPattern);
    lastPattern = std::max(firstPattern, clampedPattern(lastPattern));
    nearest.clear();
    for (const planning::Nearest& n : planning::nearestConfigurations(wantedAngle100Deg, firstPattern, lastPattern)) {
        nearest.insert(nearest.end(),
                       {n.spacingCm, n.axisAngleDeg, n.pattern, n.angles.angle75, n.angles.angle100, n.preset});
    }
    return static_cast<int>(nearest.size()) / kNearestFields;
}

SAW_EXPORT(sawNearestRows) const std::int32_t* sawNearestRows()
{
    return nearest.data();
}

// Room for a typed text of `bytes` UTF-8 bytes, which the script writes before sawReadField.
SAW_EXPORT(sawTypedText) char* sawTypedText(size_t bytes)
{
    typed.assign(bytes, '\0');
    return typed.data();
}

// The value a typed text stands for, read as the window reads its fields: field 0 is the spacing
// ("Abstand: ", 0..300), field 1 the axis angle ("Winkel: ", 0..180).
SAW_EXPORT(sawReadField) int sawReadField(int field)
{
    return field == 0 ? model::readFieldValue(typed, "Abstand: ", model::kMaxSpacingCm)
                      : model::readFieldValue(typed, "Winkel: ", model::kMaxAxisAngleDeg);
}

SAW_EXPORT(sawPresetCount) int sawPresetCount()
{
    return static_cast<int>(planning::kPresets.size());
}

// A preset's spacing, axis angle and pattern (kPresetFields numbers) and its caption, UTF-8 ending in 0.
SAW_EXPORT(sawPresetValues) const std::int32_t* sawPresetValues(int index)
{
    static std::array<std::int32_t, kPresetFields> values{};
    const planning::Preset& p = planning::kPresets[static_cast<size_t>(std::clamp(index, 0, sawPresetCount() - 1))];
    values = {p.spacingCm, p.axisAngleDeg, p.pattern};
    return values.data();
}

SAW_EXPORT(sawPresetCaption) const char* sawPresetCaption(int index)
{
    return planning::kPresets[static_cast<size_t>(std::clamp(index, 0, sawPresetCount() - 1))].caption;
}
