// Every word shown or spoken around a number, for the window, sra-table's charts and the web page
// alike, in German (the program's own words, and the default) or English: the pattern names, the scene's labels, the
// page's large numbers, the spoken angles, the fields' prefixes, suffixes and limits, the reading of a typed length and
// which of the nearest pairs the stage question offers. A front end asks here and never spells a text of its own; plain
// strings in UTF-8, no Qt.
#pragma once

#include "planning/language.h"
#include "planning/listening.h"
#include "planning/planning.h"

#include <string>
#include <string_view>
#include <vector>

namespace planning {

// The product's name, a proper name that stays as it is in both languages.
inline constexpr std::string_view kProductName = "Stereo Aufnahmewinkel";

// The largest angle the search reports: full localisation reached only at 90 degrees or not at all.
inline constexpr int kWidestAngleDeg = 2 * model::kLastSourceAngleDeg;

// Whether an angle is shown as "at least" (the search stopped at its last step).
bool atLeast(int degrees);

// The pattern by position of the pattern slider, 0 (omni) to 4 (figure-of-eight): "Kugel" … "Acht",
// "Omni" … "Figure-of-eight"; empty outside that range.
std::string_view patternName(int pattern, Language language = Language::German);

// The pattern names in one sentence, as the pattern slider's hint: "Kugel, breite Niere, … oder Acht".
std::string patternChoices(Language language = Language::German);

// A preset's caption (index into kPresets), as the menu and the page name it: "ab 35 cm", "AB 35 cm".
std::string_view presetCaption(int preset, Language language = Language::German);

// The scene's label of one recording angle, percent 100 or 75: "SRA 100% = 94 °", "SRA   75% ≥ 180 °".
std::string sceneLabel(int percent, int degrees, Language language = Language::German);

// An angle as the page's large numbers show it: "94°", "≥ 180°"; "nicht erreicht" ("not reached")
// for kNeverReached.
std::string shownAngle(int degrees, Language language = Language::German);

// An angle as the charts write it, the same as shownAngle: "94°", "≥ 180°", "nicht erreicht".
std::string chartAngle(int degrees, Language language = Language::German);

// Both angles as the charts name them: "Aufnahmewinkel 94°, 75 %: 68°", "Recording angle 94°, 75 %: not
// reached".
std::string chartAngles(const Angles& angles, Language language = Language::German);

// The two angles as a screen reader says them: "100 %: 94 Grad, 75 %: 68 Grad",
// "100 %: mindestens 180 Grad, 75 % wird nicht erreicht"; "100 %: 94 degrees, 75 %: 68 degrees".
std::string spokenAngles(const Angles& angles, Language language = Language::German);

// The same with a preset or pattern named first: "ORTF. 100 %: 94 Grad, 75 %: 68 Grad" (nothing
// named for an empty name).
std::string spokenAngles(std::string_view name, const Angles& angles, Language language = Language::German);

// One of the two value fields: what it shows around the number and the largest value it takes.
struct FieldWords {
    std::string_view prefix; // "Abstand: "
    std::string_view suffix; // " cm"
    int maximum;             // 300
    std::string_view name;   // the field's accessible name, "Abstand in cm"
    std::string_view hint;   // the control's description of its value and range
};

// German; spacingField and angleField give either language's.
extern const FieldWords kSpacingField;
extern const FieldWords kAngleField;
const FieldWords& spacingField(Language language);
const FieldWords& angleField(Language language);

// The value a typed text stands for in a field (the prefix optional, the leading number made whole,
// text without a number read as 0, clamped to 0..maximum), and the text the field shows for a value.
int readField(const FieldWords& field, std::string_view text);
std::string fieldText(const FieldWords& field, int value);

// A length in metres as a user types it: digits with a decimal point or a comma ("12", "7.5",
// "12,5", ".5"), blanks around it allowed, nothing else (no sign, no exponent, no unit).
enum class LengthError { None, NotANumber, OutOfRange, NotAbove0 };
struct Length {
    double metres = 0.0;
    LengthError error = LengthError::NotANumber;
};
Length readLength(std::string_view text);

// The angle a stage needs and the pairs of one pattern that the stage question offers: of the nearest
// configurations (nearestConfigurations), those whose full angle lies nearest to it, in the same order,
// and the rows the question shows for them, one per distinct answer.
struct StageOffer {
    int wantedDeg = 0;
    int distanceDeg = 0; // |angle100 - wanted| of every pair offered; 0 when they give it exactly
    std::vector<Nearest> pairs;
    std::vector<NearestRun> rows; // the pairs with equal answers said once (distinctAnswers)
};
StageOffer stageOffer(double widthM, double distanceM, int pattern);

// The preset a configuration is (index into kPresets), or -1.
int presetOf(int spacingCm, int axisAngleDeg, int pattern);

// Why the page's module refuses what it is handed, as the page shows it: more than it takes (a row
// of sources, a typed text's bytes) or a number it does not know (a preset, a pattern, a field, ...).
// "Eine Reihe nimmt 0 bis 1000 Quellen, nicht 1001.", "There is no preset 6, only 0 to 5."
enum class Refusal { Sources, TypedText, Preset, Pattern, Field, FieldWord, Timing, Mode, Language, Take };
std::string refusalText(Refusal what, long long given, long long first, long long last,
                        Language language = Language::German);

// What a sound file of the listening row holds, as its comment says it: the pair (a preset by its
// name, else by its pattern), the sources (an evenly spaced row as its range and step, any other as
// its list) and whom it is for: "ORTF: 17 cm, 110°, Niere; Quellen −90…90° in 15°-Schritten;
// Lautsprecher", "Cardioid: 20 cm, 100°; sources −30°, 0°, 12.5°; headphones". The row is the
// render's own (listening::Render::sourcesDeg), the default one where none was given.
std::string listeningDescription(int spacingCm, int axisAngleDeg, int pattern, const std::vector<double>& sourcesDeg,
                                 listening::Mode mode, Language language = Language::German);

// The same for two pairs compared in one file, B named first: the bursts in turn, source by source
// (listening::renderInTurn), or the takes' whole render through B and then through A
// (takes::renderOneAfterOther). "B: ORTF: 17 cm, 110°, Niere; A: ab 40 cm: 40 cm, 0°, Kugel; B und A
// abwechselnd, Quelle für Quelle; Quellen −90…90° in 15°-Schritten; Lautsprecher", in English "…; B and
// A in turn, source by source; …", for takes "…; erst B, dann A; …", "…; B first, then A; …".
enum class ComparedOrder { InTurn, OneAfterOther };
std::string comparedListeningDescription(const PairSetting& b, const PairSetting& a,
                                         const std::vector<double>& sourcesDeg, listening::Mode mode,
                                         ComparedOrder order, Language language = Language::German);

} // namespace planning
