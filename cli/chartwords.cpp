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

constexpr std::array<Wording, size_t(Words::Count)> kWordings = {{
    {Words::SheetTitle, "Aufnahmewinkel", "Stereo recording angle (SRA)"},
    {Words::PatternSheetAbout, "Linien gleichen Aufnahmewinkels (100 % und 75 %) über Abstand und Achsenwinkel",
     "Lines of equal stereo recording angle (100 % and 75 %) over spacing and angle between the axes"},
    {Words::CurveSheetAbout, "Auslenkung der Phantomschallquelle über dem Winkel der Schallquelle",
     "Shift of the phantom source over the angle of the sound source"},
    {Words::FullAnglePanel, "Aufnahmewinkel 100 %", "Stereo recording angle 100 %"},
    {Words::Angle75Panel, "Aufnahmewinkel 75 %", "Stereo recording angle 75 %"},
    {Words::FullAngleLines, "Linien gleichen Aufnahmewinkels; 180 °: erst bei 90 ° oder nie",
     "Lines of equal recording angle; 180 °: reached only at 90 ° or never"},
    {Words::Angle75Lines, "Linien gleichen 75-%-Winkels, gestrichelt", "Lines of equal 75 % angle, dashed"},
    {Words::SpacingAxis, "Abstand (cm)", "Spacing (cm)"},
    {Words::AxisAngleAxis, "Achsenwinkel (°)", "Angle between the axes (°)"},
    {Words::Marked, "Markiert: ", "Marked: "},
    {Words::CurveTitle, "Lokalisationskurve – ", "Localisation curve – "},
    {Words::CurveAbout, "Auslenkung der Phantomschallquelle: 0 % Mitte, 100 % ganz in einem Lautsprecher",
     "Shift of the phantom source: 0 % centre, 100 % fully in one loudspeaker"},
    {Words::SourceAngleAxis, "Winkel der Schallquelle (°)", "Angle of the sound source (°)"},
    {Words::ShiftAxis, "Auslenkung (%)", "Shift (%)"},
    {Words::SumLegend, "Summe", "Sum"},
    {Words::TimeLegend, "Laufzeitanteil", "Time part"},
    {Words::LevelLegend, "Pegelanteil", "Level part"},
    {Words::Assumptions,
     "Modell, keine Messung: ebene Welle (343 m/s), Mikrofone erster Ordnung, feste Polynome für Laufzeit- und "
     "Pegelanteil; Raum, Entfernung und reale Kapseln fehlen.",
     "Model, no measurement: plane wave (343 m/s), first-order microphones, fixed polynomials for the time and "
     "level parts; room, distance and real capsules are left out."},
}};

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
    const Wording& wording = kWordings[size_t(words)];
    const std::string_view text = language == planning::Language::English ? wording.english : wording.german;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace chart
