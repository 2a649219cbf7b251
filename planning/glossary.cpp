/*
 * Holds one word per product term in German and English, together with the key the page's script
 * uses for it, and the pattern names in the forms sentences need. The term table is indexed by the
 * Term value, and a compile-time check keeps the two in line. Pattern forms come from five
 * parallel tables indexed by slider position, and formsOf picks one by form and language.
 * stageSentence builds the stage question from these terms and forms.
 */
#include "planning/glossary.h"

#include "model/recordingangle.h"

#include <array>

namespace planning {

namespace {

// One row of the term table: the enum value, the script key, and the German and English words.
struct Entry {
    Term what;
    std::string_view key;
    std::string_view german;
    std::string_view english;
};

// The row at index i must describe Term(i), since term and termKey index by the enum's value.
constexpr std::array<Entry, size_t(Term::Count)> kTerms = {{
    {Term::RecordingAngle, "recordingAngle", "Aufnahmewinkel", "recording angle"},
    {Term::RecordingAngleFirst, "recordingAngleFirst", "Aufnahmewinkel", "stereo recording angle (SRA)"},
    {Term::RecordingAngleLong, "recordingAngleLong", "Aufnahmewinkel", "stereo recording angle"},
    {Term::Sra100, "sra100", "SRA 100 %", "SRA 100 %"},
    {Term::Sra75, "sra75", "SRA 75 %", "SRA 75 %"},
    {Term::AxisAngle, "axisAngle", "Achsenwinkel", "axis angle"},
    {Term::Spacing, "spacing", "Abstand", "spacing"},
    {Term::PolarPattern, "polarPattern", "Richtcharakteristik", "polar pattern"},
    {Term::NotReached, "notReached", "nicht erreicht", "not reached"},
    {Term::Presets, "presets", "Anordnungen", "presets"},
    {Term::Preset, "preset", "Anordnung", "preset"},
    {Term::Curve, "curve", "Lokalisationskurve", "localisation curve"},
    {Term::SourceAngle, "sourceAngle", "Quellenwinkel", "source angle"},
    {Term::Shift, "shift", "Auslenkung der Phantomschallquelle", "phantom source shift"},
    {Term::ShiftShort, "shiftShort", "Auslenkung", "shift"},
    {Term::AudioExample, "audioExample", "Hörprobe", "audio example"},
    {Term::AudioExampleTitle, "audioExampleTitle", "Hörprobe", "Audio Example"},
    {Term::AudioExampleFile, "audioExampleFile", "Hörprobe", "audio-example"},
}};

// Fails the build when a row is out of order or missing, because a value-initialised row reads as
// Term(0).
constexpr bool inOrder()
{
    for (size_t i = 0; i < kTerms.size(); ++i) {
        if (kTerms[i].what != Term(i)) {
            return false;
        }
    }
    return true;
}
static_assert(inOrder(), "the table holds every term once, in the order of Term");

using Forms = std::array<std::string_view, model::kPatternCount>;

// German: the name, and the dative plural every sentence of ours puts a pattern in ("Paare aus
// Kugeln"); the adjective of "breite Niere" takes the strong ending -en there.
constexpr Forms kGermanNames = {"Kugel", "breite Niere", "Niere", "Hyperniere", "Acht"};
constexpr Forms kGermanPlurals = {"Kugeln", "breiten Nieren", "Nieren", "Hypernieren", "Achten"};
// English: the name as a label, the same inside a sentence or before a noun ("omni pairs"), plural.
constexpr Forms kEnglishNames = {"Omni", "Wide cardioid", "Cardioid", "Hypercardioid", "Figure-of-eight"};
// The same words as kEnglishNames, starting lower case.
constexpr Forms kEnglishInSentence = {"omni", "wide cardioid", "cardioid", "hypercardioid", "figure-of-eight"};
constexpr Forms kEnglishPlurals = {"omnis", "wide cardioids", "cardioids", "hypercardioids", "figure-of-eights"};

// German keeps no separate in-sentence table, so Name and InSentence both give kGermanNames:
// pattern 1 is "breite Niere" either way. English has all three forms.
const Forms& formsOf(PatternForm form, Language language)
{
    if (language == Language::English) {
        return form == PatternForm::Name         ? kEnglishNames
               : form == PatternForm::InSentence ? kEnglishInSentence
                                                 : kEnglishPlurals;
    }
    return form == PatternForm::Plural ? kGermanPlurals : kGermanNames;
}

// Only an ASCII lower-case first byte is raised, so a first letter outside ASCII is left as it
// stands. The English pattern forms all start in ASCII: "wide cardioid" becomes "Wide cardioid".
std::string capitalised(std::string_view text)
{
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') {
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    }
    return out;
}

} // namespace

std::string_view term(Term what, Language language)
{
    // what must be below Term::Count; the table is indexed directly.
    const Entry& entry = kTerms[size_t(what)];
    return language == Language::English ? entry.english : entry.german;
}

std::string_view termKey(Term what)
{
    // Same precondition as term: what indexes kTerms directly.
    return kTerms[size_t(what)].key;
}

std::string_view patternForm(int pattern, PatternForm form, Language language)
{
    // Slider positions outside 0..4 give an empty view rather than an index past the table.
    if (pattern < 0 || pattern >= model::kPatternCount) {
        return {};
    }
    return formsOf(form, language)[size_t(pattern)];
}

std::string stageSentence(int wantedDeg, bool exact, int pattern, Language language)
{
    // The degree sign is UTF-8, as are the German words it is joined to.
    const std::string angle = std::to_string(wantedDeg) + "°";
    // In English the pattern starts the second sentence, so its in-sentence form is capitalised:
    // pattern 1 gives "Wide cardioid pairs".
    if (language == Language::English) {
        // "Wide cardioid pairs": the pattern names the pairs, as an engineer says "omni pair".
        return "The stage needs a " + std::string(term(Term::RecordingAngle, language)) + " of " + angle + ". " +
               capitalised(patternForm(pattern, PatternForm::InSentence, language)) + " pairs " +
               (exact ? "that give it:" : "that come closest:");
    }
    // "ihn" and "ihm" stand for the Aufnahmewinkel of the sentence before.
    return "Die Bühne braucht einen " + std::string(term(Term::RecordingAngle, language)) + " von " + angle +
           ". Paare aus " + std::string(patternForm(pattern, PatternForm::Plural, language)) +
           (exact ? ", die ihn ergeben:" : ", die ihm am nächsten kommen:");
}

} // namespace planning
