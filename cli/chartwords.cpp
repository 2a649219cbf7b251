/*
 * Looks up each chart text by its Words value in a compile-time table that holds the German and
 * English wording side by side. wordsOf indexes the table directly by the enum's value and does no
 * search. A static_assert checks at compile time that row i holds Words(i), so adding or
 * reordering a value without its row breaks the build. The chosen text is converted from UTF-8
 * into a QString on each call.
 */
#include "cli/chartwords.h"

#include <array>
#include <string_view>

namespace chart {

namespace {

struct Wording {
    Words words;
    std::string_view german;
    std::string_view english;
};

// The table is sized by Words::Count. If a row is missing, the entry left over is
// value-initialised with words equal to Words(0), and inOrder rejects it at any index above 0. Too
// many rows do not compile.
constexpr std::array<Wording, size_t(Words::Count)> kWordings = {{
    {Words::SheetTitle, "Aufnahmewinkel", "Stereo recording angle (SRA)"},
    {Words::PatternSheetAbout, "Linien gleichen Aufnahmewinkels (SRA 100 % und SRA 75 %) über Abstand und Achsenwinkel",
     "Lines of equal stereo recording angle (SRA 100 % and SRA 75 %) over spacing and axis angle"},
    {Words::CurveSheetAbout, "Auslenkung der Phantomschallquelle über dem Quellenwinkel",
     "Phantom source shift over source angle"},
    {Words::FullAnglePanel, "SRA 100 %", "SRA 100 %"},
    {Words::Angle75Panel, "SRA 75 %", "SRA 75 %"},
    {Words::FullAngleLines,
     "Linien gleichen Aufnahmewinkels; 180°: 100 % erst bei 90° Quellenwinkel oder nicht erreicht",
     "Lines of equal recording angle; 180°: 100 % only at a source angle of 90°, or not reached"},
    {Words::Angle75Lines, "Linien gleichen SRA 75 %, gestrichelt", "Lines of equal SRA 75 %, dashed"},
    {Words::SpacingAxis, "Abstand (cm)", "Spacing (cm)"},
    {Words::AxisAngleAxis, "Achsenwinkel (°)", "Axis angle (°)"},
    {Words::Marked, "Markiert: ", "Marked: "},
    {Words::CurveTitle, "Lokalisationskurve – ", "Localisation curve – "},
    {Words::CurveAbout, "Auslenkung der Phantomschallquelle: 0 % Mitte, 100 % ganz in einem Lautsprecher",
     "Phantom source shift: 0 % centre, 100 % fully in one loudspeaker"},
    {Words::SourceAngleAxis, "Quellenwinkel (°)", "Source angle (°)"},
    {Words::ShiftAxis, "Auslenkung (%)", "Phantom source shift (%)"},
    {Words::SumLegend, "Summe", "total"},
    {Words::TimeLegend, "Laufzeitanteil", "time-difference share"},
    {Words::LevelLegend, "Pegelanteil", "level-difference share"},
    {Words::Assumptions,
     "Modell, keine Messung: ebene Welle (343 m/s), Mikrofone erster Ordnung, feste Polynome für Laufzeit- und "
     "Pegelanteil; Raum, Entfernung und reale Kapseln fehlen.",
     "A model, not a measurement: plane wave (343 m/s), first-order microphones, fixed polynomials for both "
     "shares; no room, distance or real capsules."},
    {Words::ComparedCurvesTitle, "Lokalisationskurven – ", "Localisation curves – "},
}};

// Runs at compile time. Row i must carry Words(i); for example, row 3 must be FullAnglePanel,
// because wordsOf reads the row at the enum's value.
constexpr bool inOrder()
{
    for (size_t i = 0; i < kWordings.size(); ++i) {
        if (kWordings[i].words != Words(i)) {
            return false;
        }
    }
    return true;
}
static_assert(inOrder(), "the table holds every text once, in the order of Words");

} // namespace

QString wordsOf(Words words, planning::Language language)
{
    // There is no bounds check: words must be below Words::Count.
    const Wording& wording = kWordings[size_t(words)];
    // Any language other than English gets the German text.
    const std::string_view text = language == planning::Language::English ? wording.english : wording.german;
    // A string_view is not null-terminated, so the length is passed explicitly. The texts hold
    // non-ASCII characters such as ° and ü, which is why they are decoded as UTF-8.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace chart
