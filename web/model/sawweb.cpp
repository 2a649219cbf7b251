// The web page's one way into the model and the planning answers: plain C functions over numbers,
// with the answers left in fixed places of the module's memory, where the page's script reads them.
// Every number the page shows comes from here, computed by the same code as sra-table and the window.
#include "model/recordingangle.h"
#include "planning/compare.h"
#include "planning/glossary.h"
#include "planning/listening.h"
#include "planning/mix.h"
#include "planning/planning.h"
#include "planning/presets.h"
#include "planning/takes.h"
#include "planning/wording.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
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
    std::array<double, model::kLastSourceAngleDeg + 1> levelDifferenceDb{}; // |20 log10| of the gain ratio
    std::array<float, model::kLastSourceAngleDeg + 1> levelShift{};
    std::array<float, model::kLastSourceAngleDeg + 1> shift{};
    std::int32_t step75 = 0;
    std::int32_t step100 = 0;
};

// One nearest configuration: spacing, axis angle, pattern, angle75, angle100, preset (-1 for none).
constexpr int kNearestFields = 6;

// One preset: spacing, axis angle, pattern.
constexpr int kPresetFields = 3;

// A typed length as the page's stage fields read it: metres and why it cannot be used (LengthError).
struct LengthAnswer {
    double metres = 0.0;
    std::int32_t error = 0;
};

// The stage question's answer: the angle the stage needs, how far the offered pairs are from it and
// how many there are (their rows, kNearestFields each, are at sawNearestRows()), and how many distinct
// answers they make (kRunFields each, at sawStageRows()).
struct StageAnswer {
    std::int32_t wantedDeg = 0;
    std::int32_t distanceDeg = 0;
    std::int32_t count = 0;
    std::int32_t rows = 0;
};

// One distinct answer of the stage question: the pair a row takes (as a nearest row), then the first
// and last axis angle it stands for and 1 where it stands for every axis angle.
constexpr int kRunFields = 9;

// The script reads these places by the offsets the module reports (sawLayout); the asserts keep the
// structs as plain as the typed arrays over them need: 4-byte fields, doubles on 8 bytes, no gaps.
static_assert(offsetof(Answer, angle75) == 0 && offsetof(Answer, angle100) == 4 && offsetof(Answer, step75) == 8 &&
              offsetof(Answer, step100) == 12 && offsetof(Answer, halfAngle75) == 16 &&
              offsetof(Answer, halfAngle100) == 20 && sizeof(Answer) == 24);
static_assert(offsetof(CurveColumns, positionDeg) == sizeof(CurveColumns::timeShift) &&
              offsetof(CurveColumns, levelDifferenceDb) == 2 * sizeof(CurveColumns::timeShift) &&
              offsetof(CurveColumns, levelShift) == 3 * sizeof(CurveColumns::timeShift) &&
              offsetof(CurveColumns, shift) == offsetof(CurveColumns, levelShift) + sizeof(CurveColumns::levelShift) &&
              offsetof(CurveColumns, step75) == offsetof(CurveColumns, shift) + sizeof(CurveColumns::shift) &&
              offsetof(CurveColumns, step100) == offsetof(CurveColumns, step75) + 4);
static_assert(offsetof(LengthAnswer, metres) == 0 && offsetof(LengthAnswer, error) == 8);
static_assert(offsetof(StageAnswer, wantedDeg) == 0 && offsetof(StageAnswer, distanceDeg) == 4 &&
              offsetof(StageAnswer, count) == 8 && offsetof(StageAnswer, rows) == 12 && sizeof(StageAnswer) == 16);
static_assert(static_cast<int>(planning::LengthError::None) == 0 &&
              static_cast<int>(planning::LengthError::NotANumber) == 1 &&
              static_cast<int>(planning::LengthError::OutOfRange) == 2 &&
              static_cast<int>(planning::LengthError::NotAbove0) == 3);

// The places above as JSON, {"answer": {"size": 24, "angle75": 0, ...}, ...}: the script takes every
// offset from here and refuses a module that lacks one it reads.
std::string layoutText()
{
    std::string text = "{";
    const auto group = [&text](std::string_view name, size_t size,
                               std::initializer_list<std::pair<std::string_view, size_t>> fields) {
        text += (text.size() > 1 ? ",\"" : "\"") + std::string(name) + "\":{\"size\":" + std::to_string(size);
        for (const auto& [field, offset] : fields) {
            text += ",\"" + std::string(field) + "\":" + std::to_string(offset);
        }
        text += "}";
    };
    group("answer", sizeof(Answer),
          {{"angle75", offsetof(Answer, angle75)},
           {"angle100", offsetof(Answer, angle100)},
           {"step75", offsetof(Answer, step75)},
           {"step100", offsetof(Answer, step100)},
           {"halfAngle75", offsetof(Answer, halfAngle75)},
           {"halfAngle100", offsetof(Answer, halfAngle100)}});
    group("curve", sizeof(CurveColumns),
          {{"sourceAngles", model::kLastSourceAngleDeg + 1},
           {"timeShift", offsetof(CurveColumns, timeShift)},
           {"positionDeg", offsetof(CurveColumns, positionDeg)},
           {"levelDifferenceDb", offsetof(CurveColumns, levelDifferenceDb)},
           {"levelShift", offsetof(CurveColumns, levelShift)},
           {"shift", offsetof(CurveColumns, shift)},
           {"step75", offsetof(CurveColumns, step75)},
           {"step100", offsetof(CurveColumns, step100)}});
    group("nearest", kNearestFields * sizeof(std::int32_t),
          {{"spacingCm", 0}, {"axisAngleDeg", 4}, {"pattern", 8}, {"angle75", 12}, {"angle100", 16}, {"preset", 20}});
    group("preset", kPresetFields * sizeof(std::int32_t), {{"spacingCm", 0}, {"axisAngleDeg", 4}, {"pattern", 8}});
    group("length", sizeof(LengthAnswer),
          {{"metres", offsetof(LengthAnswer, metres)}, {"error", offsetof(LengthAnswer, error)}});
    group("stage", sizeof(StageAnswer),
          {{"wantedDeg", offsetof(StageAnswer, wantedDeg)},
           {"distanceDeg", offsetof(StageAnswer, distanceDeg)},
           {"count", offsetof(StageAnswer, count)},
           {"rows", offsetof(StageAnswer, rows)}});
    group("run", kRunFields * sizeof(std::int32_t),
          {{"spacingCm", 0},
           {"axisAngleDeg", 4},
           {"pattern", 8},
           {"angle75", 12},
           {"angle100", 16},
           {"preset", 20},
           {"firstAxisAngleDeg", 24},
           {"lastAxisAngleDeg", 28},
           {"anyAxisAngle", 32}});
    return text + "}";
}

Answer answer;
CurveColumns curve;
std::vector<std::int32_t> nearest;
std::string typed;
LengthAnswer length;
StageAnswer stage;
std::vector<std::int32_t> stageRows;
// The stage chart's line: x (spacing, cm) and y (axis angle, degrees) of each point, a pair of NaN
// between two lines.
std::vector<double> stageLine;
// The last text asked for, UTF-8 ending in 0; valid until the next text is asked for.
std::string words;

const char* told(std::string text)
{
    words = std::move(text);
    return words.c_str();
}

// The page's language, for every word below.
planning::Language language = planning::Language::German;

// The interface refuses what does not fit it, rather than clamping it into something else or writing
// past a place: an entry point answers with a null place or -1, and sawRefusal() then says why, in
// the page's language, for the page to show.
std::string refusal;

template <typename Sign>
Sign refused(Sign sign, planning::Refusal what, long long given, long long first, long long last)
{
    refusal = planning::refusalText(what, given, first, last, language);
    return sign;
}

// The longest typed text the module reads: a field's value, a length, a browser's list of languages.
constexpr size_t kMaxTypedBytes = 1000;

constexpr int kFieldCount = 2;
constexpr int kFieldWordCount = 4;

bool within(long long value, long long first, long long last)
{
    return value >= first && value <= last;
}

const planning::FieldWords& fieldOf(int field)
{
    return field == 0 ? planning::spacingField(language) : planning::angleField(language);
}

void keepRows(const std::vector<planning::Nearest>& rows)
{
    nearest.clear();
    for (const planning::Nearest& n : rows) {
        nearest.insert(nearest.end(),
                       {n.spacingCm, n.axisAngleDeg, n.pattern, n.angles.angle75, n.angles.angle100, n.preset});
    }
}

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
        curve.levelDifferenceDb[s] = c.rows[s].levelDifferenceDb;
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
    keepRows(planning::nearestConfigurations(wantedAngle100Deg, firstPattern, lastPattern));
    return static_cast<int>(nearest.size()) / kNearestFields;
}

SAW_EXPORT(sawNearestRows) const std::int32_t* sawNearestRows()
{
    return nearest.data();
}

// Room for a typed text of `bytes` UTF-8 bytes (at most kMaxTypedBytes), which the script writes
// before sawReadField; null for a longer text, which leaves the typed text empty.
SAW_EXPORT(sawTypedText) char* sawTypedText(size_t bytes)
{
    if (bytes > kMaxTypedBytes) {
        typed.clear();
        return refused<char*>(nullptr, planning::Refusal::TypedText, static_cast<long long>(bytes), 0, kMaxTypedBytes);
    }
    typed.assign(bytes, '\0');
    return typed.data();
}

// The value a typed text stands for, read as the window reads its fields: field 0 is the spacing
// ("Abstand: ", 0..300), field 1 the axis angle ("Winkel: ", 0..180); -1 for another field.
SAW_EXPORT(sawReadField) int sawReadField(int field)
{
    if (!within(field, 0, kFieldCount - 1)) {
        return refused(-1, planning::Refusal::Field, field, 0, kFieldCount - 1);
    }
    return planning::readField(fieldOf(field), typed);
}

SAW_EXPORT(sawPresetCount) int sawPresetCount()
{
    return static_cast<int>(planning::kPresets.size());
}

// A preset's spacing, axis angle and pattern (kPresetFields numbers) and its caption, UTF-8 ending in 0;
// null for an index outside the presets.
SAW_EXPORT(sawPresetValues) const std::int32_t* sawPresetValues(int index)
{
    static std::array<std::int32_t, kPresetFields> values{};
    if (!within(index, 0, sawPresetCount() - 1)) {
        return refused<const std::int32_t*>(nullptr, planning::Refusal::Preset, index, 0, sawPresetCount() - 1);
    }
    const planning::Preset& p = planning::kPresets[static_cast<size_t>(index)];
    values = {p.spacingCm, p.axisAngleDeg, p.pattern};
    return values.data();
}

SAW_EXPORT(sawPresetCaption) const char* sawPresetCaption(int index)
{
    if (!within(index, 0, sawPresetCount() - 1)) {
        return refused<const char*>(nullptr, planning::Refusal::Preset, index, 0, sawPresetCount() - 1);
    }
    return planning::presetCaption(index, language).data();
}

// Where the answers lie in memory, as JSON (see layoutText).
SAW_EXPORT(sawLayout) const char* sawLayout()
{
    static const std::string layout = layoutText();
    return layout.c_str();
}

// --- Words around the numbers, each from planning/wording.h; the text is at the pointer returned ------

// The language of the page's user, from the browser's list of languages: the typed text holds the
// entries, one per line (most wanted first); 0 German, 1 English.
SAW_EXPORT(sawLanguageOf) int sawLanguageOf()
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= typed.size()) {
        const size_t end = std::min(typed.find('\n', start), typed.size());
        entries.push_back(typed.substr(start, end - start));
        start = end + 1;
    }
    return planning::languageOf(entries) == planning::Language::English ? 1 : 0;
}

// The language of every word the module tells from now on: 0 German, 1 English; -1 (the language as
// it was) for any other number.
SAW_EXPORT(sawSetLanguage) int sawSetLanguage(int english)
{
    if (!within(english, 0, 1)) {
        return refused(-1, planning::Refusal::Language, english, 0, 1);
    }
    language = english == 1 ? planning::Language::English : planning::Language::German;
    return 0;
}

// A pattern's name, 0 (Kugel) to 4 (Acht); null outside.
SAW_EXPORT(sawPatternName) const char* sawPatternName(int pattern)
{
    if (!within(pattern, 0, model::kPatternCount - 1)) {
        return refused<const char*>(nullptr, planning::Refusal::Pattern, pattern, 0, model::kPatternCount - 1);
    }
    return told(std::string(planning::patternName(pattern, language)));
}

SAW_EXPORT(sawPatternCount) int sawPatternCount()
{
    return model::kPatternCount;
}

SAW_EXPORT(sawPatternChoices) const char* sawPatternChoices()
{
    return told(planning::patternChoices(language));
}

// The scene's label of one angle, percent 100 or 75.
SAW_EXPORT(sawSceneLabel) const char* sawSceneLabel(int percent, int degrees)
{
    return told(planning::sceneLabel(percent, degrees, language));
}

// An angle as the page's large numbers show it.
SAW_EXPORT(sawShownAngle) const char* sawShownAngle(int degrees)
{
    return told(planning::shownAngle(degrees, language));
}

// The two angles as a screen reader says them, with the typed text (a preset's or pattern's name, or
// nothing) named first.
SAW_EXPORT(sawSpokenAngles) const char* sawSpokenAngles(int angle100, int angle75)
{
    planning::Angles angles;
    angles.angle100 = angle100;
    angles.angle75 = angle75;
    return told(planning::spokenAngles(typed, angles, language));
}

// One of a field's words: part 0 prefix, 1 suffix, 2 accessible name, 3 hint; field 0 the spacing,
// 1 the axis angle; null for another field or part.
SAW_EXPORT(sawFieldWord) const char* sawFieldWord(int field, int part)
{
    if (!within(field, 0, kFieldCount - 1)) {
        return refused<const char*>(nullptr, planning::Refusal::Field, field, 0, kFieldCount - 1);
    }
    if (!within(part, 0, kFieldWordCount - 1)) {
        return refused<const char*>(nullptr, planning::Refusal::FieldWord, part, 0, kFieldWordCount - 1);
    }
    const planning::FieldWords& f = fieldOf(field);
    const std::array<std::string_view, kFieldWordCount> parts = {f.prefix, f.suffix, f.name, f.hint};
    return told(std::string(parts[static_cast<size_t>(part)]));
}

// A field's largest value; -1 for another field.
SAW_EXPORT(sawFieldMaximum) int sawFieldMaximum(int field)
{
    if (!within(field, 0, kFieldCount - 1)) {
        return refused(-1, planning::Refusal::Field, field, 0, kFieldCount - 1);
    }
    return fieldOf(field).maximum;
}

// The typed text read as a length in metres, as sra-table reads --width and --distance; the answer is
// at the returned place (layout "length").
SAW_EXPORT(sawReadLength) const LengthAnswer* sawReadLength()
{
    const planning::Length l = planning::readLength(typed);
    length = {l.metres, static_cast<std::int32_t>(l.error)};
    return &length;
}

// Every term of the glossary in the page's language, as JSON: {"recordingAngle": "Aufnahmewinkel",
// "axisAngle": "Achsenwinkel", ...}, keyed as planning::termKey names them.
SAW_EXPORT(sawTerms) const char* sawTerms()
{
    std::string text = "{";
    for (int i = 0; i < static_cast<int>(planning::Term::Count); ++i) {
        const auto what = static_cast<planning::Term>(i);
        // No term holds a quote or a backslash, so each goes into JSON as it is.
        text += (i == 0 ? "\"" : ",\"") + std::string(planning::termKey(what)) + "\":\"" +
                std::string(planning::term(what, language)) + "\"";
    }
    return told(text + "}");
}

// A pattern's name in the form a sentence needs: form 0 the name alone, 1 inside a sentence, 2 the
// plural (German dative, "aus breiten Nieren"); empty outside 0..4.
SAW_EXPORT(sawPatternForm) const char* sawPatternForm(int pattern, int form)
{
    const auto f = static_cast<planning::PatternForm>(std::clamp(form, 0, 2));
    return told(std::string(planning::patternForm(pattern, f, language)));
}

// The stage question's sentence before its pairs, for the angle the stage needs and whether the pairs
// give it exactly (1) or only come nearest (0): "Die Bühne braucht einen Aufnahmewinkel von 74°. Paare
// aus breiten Nieren, die ihn ergeben:".
SAW_EXPORT(sawStageSentence) const char* sawStageSentence(int wantedDeg, int exact, int pattern)
{
    return told(planning::stageSentence(wantedDeg, exact == 1, clampedPattern(pattern), language));
}

// The comparison's commands and marks, and the own recordings' choice, as JSON by key:
// {"menu":"Vergleich","keep":"Als Vergleich merken","swap":"A ⇄ B",...}.
SAW_EXPORT(sawCompareWords) const char* sawCompareWords()
{
    std::string text = "{";
    for (int i = 0; i < static_cast<int>(planning::CompareWord::Count); ++i) {
        const auto what = static_cast<planning::CompareWord>(i);
        // No word holds a quote or a backslash, so each goes into JSON as it is.
        text += (i == 0 ? "\"" : ",\"") + std::string(planning::compareWordKey(what)) + "\":\"" +
                std::string(planning::compareWord(what, language)) + "\"";
    }
    return told(text + "}");
}

// The kept pair's line beside the large angles, "A: ab 65 cm 106° / 52°" (letter 0 "A", 1 "B"; the
// values clamped into their ranges).
SAW_EXPORT(sawComparedAngles) const char* sawComparedAngles(int letter, int spacingCm, int axisAngleDeg, int pattern)
{
    return told(planning::comparedAngles(letter == 1 ? "B" : "A",
                                         planning::clampedPair(spacingCm, axisAngleDeg, pattern), language));
}

// What a screen reader hears after a change while a pair is kept: the current pair (B) first.
SAW_EXPORT(sawSpokenComparison)
const char* sawSpokenComparison(int spacingB, int axisB, int patternB, int spacingA, int axisA, int patternA)
{
    return told(planning::spokenComparison(planning::clampedPair(spacingB, axisB, patternB),
                                           planning::clampedPair(spacingA, axisA, patternA), language));
}

// What the stage question offers for a stage (metres) and one pattern: the answer is at the returned
// place (layout "stage"), the pairs' rows at sawNearestRows().
SAW_EXPORT(sawStageOffer) const StageAnswer* sawStageOffer(double widthM, double distanceM, int pattern)
{
    const planning::StageOffer offer = planning::stageOffer(widthM, distanceM, clampedPattern(pattern));
    keepRows(offer.pairs);
    stageRows.clear();
    for (const planning::NearestRun& r : offer.rows) {
        const planning::Nearest& n = r.pair;
        stageRows.insert(stageRows.end(), {n.spacingCm, n.axisAngleDeg, n.pattern, n.angles.angle75, n.angles.angle100,
                                           n.preset, r.firstAxisAngleDeg, r.lastAxisAngleDeg, r.anyAxisAngle ? 1 : 0});
    }
    stage = {offer.wantedDeg, offer.distanceDeg, static_cast<std::int32_t>(offer.pairs.size()),
             static_cast<std::int32_t>(offer.rows.size())};
    return &stage;
}

// The last stage question's distinct answers, kRunFields each (layout "run").
SAW_EXPORT(sawStageRows) const std::int32_t* sawStageRows()
{
    return stageRows.data();
}

// The stage chart's line for one pattern: where its pairs' full angle is levelDeg, over spacing and
// axis angle, the lines sra-table's chart draws (planning::isolines over the pattern's angle field).
// Returns the number of points at sawStageLinePoints() (x, y each; a NaN pair between two lines), or
// -1 for a pattern that is not there. A level no pair reaches gives none.
SAW_EXPORT(sawStageLine) int sawStageLine(int pattern, int levelDeg)
{
    stageLine.clear();
    if (!within(pattern, 0, model::kPatternCount - 1)) {
        return refused(-1, planning::Refusal::Pattern, pattern, 0, model::kPatternCount - 1);
    }
    // The field is the whole grid of one pattern, searched once, at the first chart of that pattern.
    static std::array<std::vector<int>, model::kPatternCount> fields;
    std::vector<int>& field = fields[static_cast<size_t>(pattern)];
    if (field.empty()) {
        field = planning::angleFieldOf(pattern).angle100;
    }
    const double gap = std::numeric_limits<double>::quiet_NaN();
    int points = 0;
    for (const planning::Polyline& line :
         planning::isolines(field, planning::AngleField::kSpacings, planning::AngleField::kAxisAngles, levelDeg)) {
        if (points > 0) {
            stageLine.insert(stageLine.end(), {gap, gap});
            ++points;
        }
        for (const planning::Point& p : line) {
            stageLine.insert(stageLine.end(), {p.x, p.y});
            ++points;
        }
    }
    return points;
}

SAW_EXPORT(sawStageLinePoints) const double* sawStageLinePoints()
{
    return stageLine.data();
}

// The preset a pair is (index into the presets), or -1.
SAW_EXPORT(sawPresetOf) int sawPresetOf(int spacingCm, int axisAngleDeg, int pattern)
{
    return planning::presetOf(spacingCm, axisAngleDeg, pattern);
}

// --- Listening: the pair's row of sources as the module renders it for Web Audio -----------------

namespace {

std::vector<double> listenSources;
planning::listening::Render listened;

} // namespace

// Room for a row of `count` source directions (degrees, -90 left to 90 right), which the script writes
// before sawRender; a row of none is the default one. Null for more than a row takes (kMaxSources),
// which leaves the default row.
SAW_EXPORT(sawListenSources) double* sawListenSources(int count)
{
    if (!within(count, 0, planning::listening::kMaxSources)) {
        listenSources.clear();
        return refused<double*>(nullptr, planning::Refusal::Sources, count, 0, planning::listening::kMaxSources);
    }
    listenSources.assign(static_cast<size_t>(count), 0.0);
    // A place even for none, so that null only ever means refused.
    static double none = 0.0;
    return listenSources.empty() ? &none : listenSources.data();
}

// The row for the pair (each value clamped), mode 0 for loudspeakers and 1 for headphones, at 44100
// or 48000 Hz (any other rate gives 44100); returns its frames (-1 for another mode). The interleaved
// samples are at sawRenderedSamples(), the row at sawRenderedSources().
SAW_EXPORT(sawRender) int sawRender(int spacingCm, int axisAngleDeg, int pattern, int mode, int sampleRate)
{
    if (!within(mode, 0, 1)) {
        return refused(-1, planning::Refusal::Mode, mode, 0, 1);
    }
    namespace listening = planning::listening;
    listened = listening::render(spacingCm, axisAngleDeg, pattern,
                                 listenSources.empty() ? listening::defaultSources() : listenSources,
                                 mode == 1 ? listening::Mode::Headphones : listening::Mode::Loudspeakers,
                                 listening::supportedRate(sampleRate) ? sampleRate : listening::kSampleRate);
    return listened.frames();
}

SAW_EXPORT(sawRenderedSamples) const float* sawRenderedSamples()
{
    return listened.samples.data();
}

SAW_EXPORT(sawRenderedSourceCount) int sawRenderedSourceCount()
{
    return static_cast<int>(listened.sourcesDeg.size());
}

SAW_EXPORT(sawRenderedSources) const double* sawRenderedSources()
{
    return listened.sourcesDeg.data();
}

SAW_EXPORT(sawListenCredit) const char* sawListenCredit()
{
    return planning::listening::headResponsesCredit(language);
}

// At the given rate (as sawRender takes it): the render's rate (0), the frames of one source's stretch
// (1) and the lead before its burst (2); -1 for another number.
SAW_EXPORT(sawListenTiming) int sawListenTiming(int which, int sampleRate)
{
    if (!within(which, 0, 2)) {
        return refused(-1, planning::Refusal::Timing, which, 0, 2);
    }
    const planning::listening::Timing t = planning::listening::timingAt(sampleRate);
    return which == 0 ? t.sampleRate : which == 1 ? t.segmentFrames : t.leadFrames;
}

// Why the last refused call was refused, in the page's language (UTF-8 ending in 0).
SAW_EXPORT(sawRefusal) const char* sawRefusal()
{
    return refusal.c_str();
}

// --- Own takes: mono takes the page decoded, each at a direction, all sounding at once through the pair

// How far a mix has come (0..1), told to the script after each block: the page's worker passes it on.
extern "C" __attribute__((import_module("saw"), import_name("progress"))) void sawMixProgress(double share);

namespace {

struct PageTake {
    std::string name; // the file's name, for the words of a refusal
    std::vector<float> samples;
    bool given = false;
};

std::vector<PageTake> pageTakes;
std::vector<double> takeDirections;

int mixRate(int sampleRate)
{
    return planning::listening::supportedRate(sampleRate) ? sampleRate : planning::listening::kSampleRate;
}

// The takes as planning's words name them.
std::vector<planning::takes::Take> namedTakes()
{
    std::vector<planning::takes::Take> named;
    for (size_t t = 0; t < pageTakes.size(); ++t) {
        named.push_back({pageTakes[t].name, t < takeDirections.size() ? takeDirections[t] : 0.0});
    }
    return named;
}

template <typename Sign>
Sign takeRefused(Sign sign, planning::takes::Problem problem, int take, const std::vector<planning::takes::Take>& takes,
                 std::string detail = {})
{
    refusal = planning::takes::wordingOf({problem, take, std::move(detail)}, takes, language);
    return sign;
}

// Whether a take of `frames` frames at the render's rate may sound as take number `index` (0 first): -1
// with planning's words for it where not, named `name`.
int takeProblem(const std::string& name, int index, long long frames, int sampleRate, bool decoded)
{
    namespace takes = planning::takes;
    std::vector<takes::Take> named(static_cast<size_t>(std::max(index, 0)) + 1);
    named.back().file = name;
    const int at = static_cast<int>(named.size()) - 1;
    if (!decoded) {
        return takeRefused(-1, takes::Problem::NotSound, at, named);
    }
    if (index >= takes::kMaxTakes) {
        return takeRefused(-1, takes::Problem::TooMany, -1, named);
    }
    if (frames <= 0) {
        return takeRefused(-1, takes::Problem::Empty, at, named);
    }
    const int rate = mixRate(sampleRate);
    if (frames > static_cast<long long>(takes::kMaxSeconds) * rate) {
        return takeRefused(-1, takes::Problem::TooLong, at, named,
                           takes::numberText(static_cast<double>(frames) / rate, planning::Language::English));
    }
    return 0;
}

} // namespace

// Whether the page may place a take, before it hands the module its samples: the typed text is the
// file's name, `index` the place it would take in the list (0 first), `frames` its length at
// `sampleRate` (as sawMix takes it), `decoded` 0 where the browser could not decode the file. 0 where
// it may, -1 with the words of planning's refusal (not a sound file, more than 16, empty, longer than
// ten minutes) at sawRefusal().
SAW_EXPORT(sawCheckTake) int sawCheckTake(int index, int frames, int sampleRate, int decoded)
{
    if (index < 0) {
        return refused(-1, planning::Refusal::Take, index, 0, planning::takes::kMaxTakes - 1);
    }
    return takeProblem(typed, index, frames, sampleRate, decoded != 0);
}

// Where take `index` of `count` starts before anyone moves it (planning's even spread from left to
// right, whole degrees); 1000 with the refusal at sawRefusal() for a count past 1..16 or an index
// outside the list.
SAW_EXPORT(sawSpreadDirection) int sawSpreadDirection(int count, int index)
{
    if (count < 1 || count > planning::takes::kMaxTakes) {
        return refused(1000, planning::Refusal::Take, count, 1, planning::takes::kMaxTakes);
    }
    if (index < 0 || index >= count) {
        return refused(1000, planning::Refusal::Take, index, 0, count - 1);
    }
    return planning::takes::spreadDirections(count)[static_cast<size_t>(index)];
}

// Room for the directions of `count` takes (degrees, -90 left to 90 right), which the script writes
// before sawMix; every take's samples are handed anew (sawTakeSamples). Null for more than 16 takes.
SAW_EXPORT(sawTakes) double* sawTakes(int count)
{
    pageTakes.clear();
    takeDirections.clear();
    if (count < 0) {
        return refused<double*>(nullptr, planning::Refusal::Take, count, 0, planning::takes::kMaxTakes);
    }
    if (count > planning::takes::kMaxTakes) {
        return takeRefused<double*>(nullptr, planning::takes::Problem::TooMany, -1,
                                    std::vector<planning::takes::Take>(static_cast<size_t>(count)));
    }
    pageTakes.resize(static_cast<size_t>(count));
    takeDirections.assign(static_cast<size_t>(count), 0.0);
    static double none = 0.0;
    return takeDirections.empty() ? &none : takeDirections.data();
}

// Room for take `take`'s `frames` mono samples at `sampleRate` (as sawMix takes it), named by the
// typed text; null, with planning's words, for a take outside the list, none or more than ten minutes.
SAW_EXPORT(sawTakeSamples) float* sawTakeSamples(int take, int frames, int sampleRate)
{
    const int count = static_cast<int>(pageTakes.size());
    if (!within(take, 0, count - 1)) {
        return refused<float*>(nullptr, planning::Refusal::Take, take, 0, count - 1);
    }
    PageTake& t = pageTakes[static_cast<size_t>(take)];
    t = {typed, {}, false};
    if (takeProblem(typed, take, frames, sampleRate, true) != 0) {
        return nullptr;
    }
    t.samples.assign(static_cast<size_t>(frames), 0.0f);
    t.given = true;
    return t.samples.data();
}

// The takes through the pair (each value clamped), mode 0 for loudspeakers and 1 for headphones, at
// 44100 or 48000 Hz (any other rate gives 44100), as planning's mix renders them for the window and
// sra-table; returns its frames, -1 where a take is missing, empty or its direction outside -90..90.
// The interleaved samples are at sawRenderedSamples().
SAW_EXPORT(sawMix) int sawMix(int spacingCm, int axisAngleDeg, int pattern, int mode, int sampleRate)
{
    namespace listening = planning::listening;
    namespace takes = planning::takes;
    if (!within(mode, 0, 1)) {
        return refused(-1, planning::Refusal::Mode, mode, 0, 1);
    }
    const std::vector<takes::Take> named = namedTakes();
    if (pageTakes.empty()) {
        return takeRefused(-1, takes::Problem::NoTakes, -1, named);
    }
    std::vector<listening::MixSource> sources;
    for (size_t t = 0; t < pageTakes.size(); ++t) {
        const double deg = takeDirections[t];
        if (!(deg >= -90.0 && deg <= 90.0)) {
            return takeRefused(-1, takes::Problem::Direction, static_cast<int>(t), named);
        }
        if (!pageTakes[t].given) {
            return takeRefused(-1, takes::Problem::Empty, static_cast<int>(t), named);
        }
        const std::vector<float>& samples = pageTakes[t].samples;
        sources.push_back(
            {deg, samples.size(), [&samples, at = size_t{0}](float* to, size_t frames, std::string&) mutable {
                 const size_t n = std::min(frames, samples.size() - at);
                 std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, to);
                 at += n;
                 return n;
             }});
    }
    listening::MixResult result;
    listening::MixWatch watch;
    watch.progress = sawMixProgress;
    listened = listening::mix(std::clamp(spacingCm, 0, model::kMaxSpacingCm),
                              std::clamp(axisAngleDeg, 0, model::kMaxAxisAngleDeg), clampedPattern(pattern), sources,
                              mode == 1 ? listening::Mode::Headphones : listening::Mode::Loudspeakers,
                              mixRate(sampleRate), result, watch);
    return listened.frames();
}
