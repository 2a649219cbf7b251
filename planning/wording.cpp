/*
 * Turns the planning model's numbers into the German or English text that a front end shows,
 * speaks or writes into a listening file's comment: field words, pattern names, preset captions,
 * angle labels, typed lengths, refusals and pair descriptions. The language chooses between
 * parallel constant tables or inline literals. Many functions build on one another: chartAngle
 * passes to shownAngle, spokenAngles to spokenAngle, and both listening descriptions join
 * pairDescription (which uses presetOf) with rowDescription (which uses evenStep and degreesText).
 * Nothing is kept between calls beyond the constant tables.
 */
#include "planning/wording.h"

#include "model/fieldtext.h"
#include "planning/compare.h"
#include "planning/glossary.h"
#include "planning/presets.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace planning {

namespace {

// Indexed like kPresets. If kPresets grows without a new entry here, the missing initialisers are
// value-initialised, so that preset's English caption is empty.
constexpr std::array<std::string_view, kPresets.size()> kPresetCaptionsEn = {"AB 35 cm", "AB 65 cm", "XY 110°",
                                                                             "Blumlein", "ORTF",     "NOS"};

// Only English counts as English, so every other Language value gets the German words.
bool english(Language language)
{
    return language == Language::English;
}

// From kWidestAngleDeg upward, the number spoken is "at least" followed by kWidestAngleDeg itself,
// so a larger value handed in is never spoken.
std::string spokenAngle(int percent, int degrees, Language language)
{
    const std::string number = atLeast(degrees) ? std::string(english(language) ? "at least " : "mindestens ") +
                                                      std::to_string(kWidestAngleDeg)
                                                : std::to_string(degrees);
    return std::to_string(percent) + " %: " + number + (english(language) ? " degrees" : " Grad");
}

// Only space and tab count as blanks, so a newline or other whitespace around a length makes
// readLength refuse it.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A direction as the file's comment writes it: the shortest digits that read back as the number, a
// decimal comma in German, a real minus sign, and the degree sign.
std::string degreesText(double degrees, Language language)
{
    // to_chars without a format gives the shortest digits that read back exactly, e.g. 12.5 →
    // "12.5". Printing the magnitude keeps the ASCII hyphen out; -0.0 is not below 0.0, so it
    // shows as "0°" with no sign.
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, std::fabs(degrees));
    std::string text(digits, ec == std::errc() ? end : digits);
    if (!english(language)) {
        for (char& c : text) {
            c = c == '.' ? ',' : c;
        }
    }
    return (degrees < 0.0 ? "−" : "") + text + "°";
}

// The step of a row whose sources follow each other evenly (at least three, a step other than 0),
// or 0 for any other row.
double evenStep(const std::vector<double>& sourcesDeg)
{
    // One or two sources never count as a stepped row, even when their spacing is regular.
    if (sourcesDeg.size() < 3) {
        return 0.0;
    }
    // The step is taken from the ends: -90, -75, …, 90 (13 sources) gives 180/12 = 15, and then
    // every source must lie within 1e-9 of front + i·step. A descending row gives a negative step.
    // A row of equal values returns 0, which reads as "not even".
    const double step = (sourcesDeg.back() - sourcesDeg.front()) / static_cast<double>(sourcesDeg.size() - 1);
    for (size_t i = 0; i < sourcesDeg.size(); ++i) {
        if (std::fabs(sourcesDeg[i] - (sourcesDeg.front() + static_cast<double>(i) * step)) > 1e-9) {
            return 0.0;
        }
    }
    return step;
}

} // namespace

// readField and fieldText use the prefix, suffix and maximum; name and hint are for the control's
// accessible name and description.
const FieldWords kSpacingField = {"Abstand: ", " cm", model::kMaxSpacingCm, "Abstand in cm",
                                  "Abstand der beiden Mikrofone in Zentimetern, 0 bis 300"};
// The visible prefix "Winkel: " is the field's own; what it is called everywhere else is the glossary's
// Achsenwinkel.
const FieldWords kAngleField = {"Winkel: ", " °", model::kMaxAxisAngleDeg, "Achsenwinkel in Grad",
                                "Achsenwinkel zwischen den beiden Mikrofonen in Grad, 0 bis 180"};

namespace {

// English writes the degree sign against the number, as everywhere else in English.
const FieldWords kSpacingFieldEn = {"Spacing: ", " cm", model::kMaxSpacingCm, "Spacing in cm",
                                    "Spacing between the two microphones in centimetres, 0 to 300"};
const FieldWords kAngleFieldEn = {"Angle: ", "°", model::kMaxAxisAngleDeg, "Axis angle in degrees",
                                  "Axis angle between the two microphones in degrees, 0 to 180"};

} // namespace

// Both return references to namespace-scope constants, which stay valid for the whole run.
const FieldWords& spacingField(Language language)
{
    return english(language) ? kSpacingFieldEn : kSpacingField;
}

const FieldWords& angleField(Language language)
{
    return english(language) ? kAngleFieldEn : kAngleField;
}

bool atLeast(int degrees)
{
    return degrees >= kWidestAngleDeg;
}

std::string_view patternName(int pattern, Language language)
{
    return patternForm(pattern, PatternForm::Name, language);
}

// The first pattern takes its Name form and the rest take their sentence form. ", " goes between
// them, and " or " (" oder ") goes before the last. For five patterns the separators run "", ", ",
// ", ", ", ", " oder ".
std::string patternChoices(Language language)
{
    std::string text;
    for (int i = 0; i < model::kPatternCount; ++i) {
        text += i == 0 ? "" : i + 1 < model::kPatternCount ? ", " : english(language) ? " or " : " oder ";
        text += patternForm(i, i == 0 ? PatternForm::Name : PatternForm::InSentence, language);
    }
    return text;
}

// An index outside kPresets gives an empty view without touching either table; the German caption
// is kPresets' own.
std::string_view presetCaption(int preset, Language language)
{
    if (preset < 0 || preset >= static_cast<int>(kPresets.size())) {
        return {};
    }
    const auto i = static_cast<size_t>(preset);
    return english(language) ? kPresetCaptionsEn[i] : std::string_view(kPresets[i].caption);
}

// The abbreviation is the field's own in both languages.
std::string sceneLabel(int percent, int degrees, Language /*language*/)
{
    // Only 100 selects the "SRA 100% " text, and any other percent gets the 75 text, padded with
    // spaces to the same width. Unlike shownAngle, the number after "≥ " is the degrees handed in,
    // not kWidestAngleDeg.
    return std::string(percent == 100 ? "SRA 100% " : "SRA   75% ") + (atLeast(degrees) ? "≥ " : "= ") +
           std::to_string(degrees) + " °";
}

std::string shownAngle(int degrees, Language language)
{
    // kNeverReached is tested before atLeast, so it is never shown as a "≥" value.
    if (degrees == kNeverReached) {
        return std::string(term(Term::NotReached, language));
    }
    return atLeast(degrees) ? "≥ " + std::to_string(kWidestAngleDeg) + "°" : std::to_string(degrees) + "°";
}

// One number format for the page and the charts.
std::string chartAngle(int degrees, Language language)
{
    return shownAngle(degrees, language);
}

std::string chartAngles(const Angles& angles, Language language)
{
    // Only the leading words are translated; ", 75 %: " is the same in both languages.
    return (english(language) ? "Recording angle " : "Aufnahmewinkel ") + chartAngle(angles.angle100, language) +
           ", 75 %: " + chartAngle(angles.angle75, language);
}

std::string spokenAngles(const Angles& angles, Language language)
{
    // The full angle first: it is the one the ensemble has to fill.
    const char* never = english(language) ? "75 % is not reached" : "75 % wird nicht erreicht";
    // When 75 % is never reached, a fixed phrase replaces the whole second half. For example,
    // angle100 94 with angle75 68 gives "100 %: 94 degrees, 75 %: 68 degrees".
    return spokenAngle(100, angles.angle100, language) + ", " +
           (angles.angle75 == kNeverReached ? std::string(never) : spokenAngle(75, angles.angle75, language));
}

std::string spokenAngles(std::string_view name, const Angles& angles, Language language)
{
    return name.empty() ? spokenAngles(angles, language) : std::string(name) + ". " + spokenAngles(angles, language);
}

int readField(const FieldWords& field, std::string_view text)
{
    return model::readFieldValue(text, field.prefix, field.maximum);
}

std::string fieldText(const FieldWords& field, int value)
{
    return model::canonicalFieldText(field.prefix, value, field.suffix);
}

Length readLength(std::string_view text)
{
    // Trimming runs from both ends before the character check. Any character other than a digit,
    // comma or point returns a default Length: 0 metres, NotANumber.
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // A comma is the German decimal point; digits and at most one of the two, nothing else.
    std::string digits(text);
    size_t marks = 0;
    size_t figures = 0;
    for (char& c : digits) {
        if (c == ',' || c == '.') {
            c = '.';
            ++marks;
        } else if (c >= '0' && c <= '9') {
            ++figures;
        } else {
            return {};
        }
    }
    // Each comma or point was turned into a point and counted. "12,5" passes as "12.5" and ".5"
    // passes, but "1,2.3" (two marks), "" and "." (no digit) are refused.
    if (figures == 0 || marks > 1) {
        return {};
    }
    Length length;
    length.metres = model::decimalValue(digits);
    // A non-finite value from decimalValue is OutOfRange; "0" or "0,0" parses but is NotAbove0.
    length.error = !std::isfinite(length.metres) ? LengthError::OutOfRange
                   : length.metres > 0.0         ? LengthError::None
                                                 : LengthError::NotAbove0;
    return length;
}

// The first pass finds the smallest |angle100 − wanted|, with -1 meaning "none yet". The second
// pass keeps every row at that distance, in order. For a wanted 100 with rows at 94, 106 and 110,
// distanceDeg is 6 and 94 and 106 are offered. With no rows, distanceDeg stays -1 and nothing is
// offered.
StageOffer stageOffer(double widthM, double distanceM, int pattern)
{
    StageOffer offer;
    offer.wantedDeg = stageAngleDeg(widthM, distanceM);
    const std::vector<Nearest> rows = nearestConfigurations(offer.wantedDeg, pattern, pattern);
    offer.distanceDeg = -1;
    for (const Nearest& row : rows) {
        const int distance = std::abs(row.angles.angle100 - offer.wantedDeg);
        if (offer.distanceDeg < 0 || distance < offer.distanceDeg) {
            offer.distanceDeg = distance;
        }
    }
    for (const Nearest& row : rows) {
        if (std::abs(row.angles.angle100 - offer.wantedDeg) == offer.distanceDeg) {
            offer.pairs.push_back(row);
        }
    }
    offer.rows = distinctAnswers(offer.pairs);
    return offer;
}

int presetOf(int spacingCm, int axisAngleDeg, int pattern)
{
    // A linear scan returns the first preset matching all three values exactly.
    for (size_t i = 0; i < kPresets.size(); ++i) {
        const Preset& p = kPresets[i];
        if (p.spacingCm == spacingCm && p.axisAngleDeg == axisAngleDeg && p.pattern == pattern) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string refusalText(Refusal what, long long given, long long first, long long last, Language language)
{
    const bool en = english(language);
    const std::string range = std::to_string(first) + (en ? " to " : " bis ") + std::to_string(last);
    const std::string number = std::to_string(given);
    // Sources and TypedText return their own sentences. Every other kind leaves the switch and
    // gets the noun sentence, e.g. Preset, 6, 0 to 5 → "There is no preset 6, only 0 to 5.".
    switch (what) {
    case Refusal::Sources:
        return en ? "A row takes " + range + " sources, not " + number + "."
                  : "Eine Reihe nimmt " + range + " Quellen, nicht " + number + ".";
    case Refusal::TypedText:
        return en ? "A typed text takes " + range + " bytes, not " + number + "."
                  : "Ein eingegebener Text nimmt " + range + " Bytes, nicht " + number + ".";
    case Refusal::Preset:
    case Refusal::Pattern:
    case Refusal::Field:
    case Refusal::FieldWord:
    case Refusal::Timing:
    case Refusal::Mode:
    case Refusal::Language:
    case Refusal::Take:
        break;
    }
    using Noun = std::array<std::string_view, 2>; // German, English
    // The chain ends in the Language noun, so every kind not named before it gets that noun.
    const Noun noun = what == Refusal::Preset      ? Noun{"Anordnung", "preset"}
                      : what == Refusal::Pattern   ? Noun{"Richtcharakteristik", "polar pattern"}
                      : what == Refusal::Field     ? Noun{"Feld", "field"}
                      : what == Refusal::FieldWord ? Noun{"Wort eines Felds", "word of a field"}
                      : what == Refusal::Timing    ? Noun{"Zeitangabe", "timing"}
                      : what == Refusal::Mode      ? Noun{"Wiedergabe", "way of listening"}
                      : what == Refusal::Take      ? Noun{"Aufnahme", "take"}
                                                   : Noun{"Sprache", "language"};
    return en ? "There is no " + std::string(noun[1]) + " " + number + ", only " + range + "."
              : std::string(noun[0]) + " " + number + " gibt es nicht, nur " + range + ".";
}

namespace {

// "ORTF: 17 cm, 110°, Niere": a preset by its caption and its pattern, any other pair by its pattern.
std::string pairDescription(int spacingCm, int axisAngleDeg, int pattern, Language language)
{
    const int preset = presetOf(spacingCm, axisAngleDeg, pattern);
    // A preset leads with its caption and names the pattern after the angle. Any other pair leads
    // with the pattern name and names no pattern after.
    return preset >= 0 ? std::string(presetCaption(preset, language)) + ": " + std::to_string(spacingCm) + " cm, " +
                             std::to_string(axisAngleDeg) + "°, " +
                             std::string(patternForm(pattern, PatternForm::InSentence, language))
                       : std::string(patternName(pattern, language)) + ": " + std::to_string(spacingCm) + " cm, " +
                             std::to_string(axisAngleDeg) + "°";
}

// "; Quellen −90…90° in 15°-Schritten; Lautsprecher": the row and whom it is for.
std::string rowDescription(const std::vector<double>& row, listening::Mode mode, Language language)
{
    const bool en = english(language);
    std::string text;
    // A row with a step is written as first…last in steps. The step is printed as a magnitude, so
    // a descending row still shows a positive step.
    const double step = evenStep(row);
    if (step != 0.0) {
        // "−90…90°": the degree sign once, after the range.
        std::string first = degreesText(row.front(), language);
        // The degree sign's byte length, not one character, is cut, so the first value reads "−90"
        // before the range.
        first.resize(first.size() - std::string_view("°").size());
        text += (en ? "; sources " : "; Quellen ") + first + "…" + degreesText(row.back(), language) + " in " +
                degreesText(std::fabs(step), language) + (en ? " steps" : "-Schritten");
    } else {
        // Exactly one source takes the singular. An empty row leaves "; sources " with nothing
        // after it.
        text += row.size() == 1 ? (en ? "; source " : "; Quelle ") : (en ? "; sources " : "; Quellen ");
        for (size_t i = 0; i < row.size(); ++i) {
            text += (i == 0 ? "" : ", ") + degreesText(row[i], language);
        }
    }
    // Any mode other than Headphones is described as loudspeakers.
    const bool phones = mode == listening::Mode::Headphones;
    return text + "; " + (phones ? (en ? "headphones" : "Kopfhörer") : (en ? "loudspeakers" : "Lautsprecher"));
}

} // namespace

std::string listeningDescription(int spacingCm, int axisAngleDeg, int pattern, const std::vector<double>& sourcesDeg,
                                 listening::Mode mode, Language language)
{
    // rowDescription begins with "; ", so the two parts join without a separator here.
    return pairDescription(spacingCm, axisAngleDeg, pattern, language) + rowDescription(sourcesDeg, mode, language);
}

std::string comparedListeningDescription(const PairSetting& b, const PairSetting& a,
                                         const std::vector<double>& sourcesDeg, listening::Mode mode,
                                         ComparedOrder order, Language language)
{
    const bool en = english(language);
    // Any order other than InTurn is worded as one pair after the other.
    const std::string_view how = order == ComparedOrder::InTurn ? (en ? "B and A in turn, source by source"
                                                                      : "B und A abwechselnd, Quelle für Quelle")
                                                                : (en ? "B first, then A" : "erst B, dann A");
    return "B: " + pairDescription(b.spacingCm, b.axisAngleDeg, b.pattern, language) +
           "; A: " + pairDescription(a.spacingCm, a.axisAngleDeg, a.pattern, language) + "; " + std::string(how) +
           rowDescription(sourcesDeg, mode, language);
}

} // namespace planning
