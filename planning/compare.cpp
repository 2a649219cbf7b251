/*
 * Builds what a comparison of the kept pair A with the current pair B shows and says, in German or
 * English. Each pair is clamped into the model's range before the model's search, and its angles
 * are read through anglesOf. A pair is named by its preset caption when presetOf finds one, and
 * otherwise by its pattern, spacing and axis angle. readPairTriple checks the command-line triple
 * field by field with readWhole.
 */
#include "planning/compare.h"

#include "model/recordingangle.h"
#include "planning/wording.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace planning {

namespace {

// One row of the word table: the enum value it belongs to, the script key, and the German and
// English text.
struct Entry {
    CompareWord what;
    std::string_view key;
    std::string_view german;
    std::string_view english;
};

// The row at index i must describe CompareWord(i), because compareWord and compareWordKey index
// the table by the enum's value.
constexpr std::array<Entry, size_t(CompareWord::Count)> kWords = {{
    {CompareWord::Menu, "menu", "Vergleich", "Compare"},
    {CompareWord::Keep, "keep", "Als Vergleich merken", "Keep for comparison"},
    {CompareWord::Swap, "swap", "A ⇄ B", "A ⇄ B"},
    {CompareWord::SwapMenu, "swapMenu", "A und B tauschen", "Swap A and B"},
    {CompareWord::End, "end", "Vergleich beenden", "End comparison"},
    {CompareWord::AnyAngle, "anyAngle", "jeder Winkel", "any angle"},
    {CompareWord::OwnTakes, "ownTakes", "Eigene Aufnahmen", "Own recordings"},
    {CompareWord::OwnTakesTitle, "ownTakesTitle", "Eigene Aufnahmen", "Own Recordings"},
}};

// Runs at compile time. A reordered row fails here. So does a missing one, because its
// value-initialised entry reads as CompareWord(0).
constexpr bool inOrder()
{
    for (size_t i = 0; i < kWords.size(); ++i) {
        if (kWords[i].what != CompareWord(i)) {
            return false;
        }
    }
    return true;
}
static_assert(inOrder(), "the table holds every word once, in the order of CompareWord");

// Only blanks are trimmed. The rest must be a whole number with nothing left over, and it must
// fall in first..last: " 65 " gives 65, "65cm" fails, and "-1" parses but fails the range 0..300.
bool readWhole(std::string_view text, int first, int last, int& value)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= first && value <= last;
}

} // namespace

PairSetting clampedPair(int spacingCm, int axisAngleDeg, int pattern)
{
    // Pattern is clamped to 0..4 because it indexes kPatternCoefficients.
    return {std::clamp(spacingCm, 0, model::kMaxSpacingCm), std::clamp(axisAngleDeg, 0, model::kMaxAxisAngleDeg),
            std::clamp(pattern, 0, model::kPatternCount - 1)};
}

Angles anglesOfPair(const PairSetting& pair)
{
    // Clamped again here, so a pair out of range still gives a valid index into
    // kPatternCoefficients.
    const PairSetting p = clampedPair(pair.spacingCm, pair.axisAngleDeg, pair.pattern);
    return anglesOf(model::searchRecordingAngles(p.spacingCm, p.axisAngleDeg,
                                                 model::kPatternCoefficients[static_cast<size_t>(p.pattern)]));
}

std::string_view compareWord(CompareWord what, Language language)
{
    const auto i = static_cast<size_t>(what);
    // A value outside the table, Count included, gives an empty view instead of reading past the
    // end.
    if (i >= kWords.size()) {
        return {};
    }
    return language == Language::English ? kWords[i].english : kWords[i].german;
}

std::string_view compareWordKey(CompareWord what)
{
    const auto i = static_cast<size_t>(what);
    return i < kWords.size() ? kWords[i].key : std::string_view();
}

std::string pairName(const PairSetting& pair, Language language)
{
    // A negative result means no preset matches, so the name is built instead, for example "Niere
    // 20 cm 100°".
    const int preset = presetOf(pair.spacingCm, pair.axisAngleDeg, pair.pattern);
    if (preset >= 0) {
        return std::string(presetCaption(preset, language));
    }
    return std::string(patternName(pair.pattern, language)) + " " + std::to_string(pair.spacingCm) + " cm " +
           std::to_string(pair.axisAngleDeg) + "°";
}

std::string comparedAngles(std::string_view letter, const PairSetting& pair, Language language)
{
    const Angles angles = anglesOfPair(pair);
    // The full angle comes first and the 75 % angle second, each as shownAngle words it.
    return std::string(letter) + ": " + pairName(pair, language) + " " + shownAngle(angles.angle100, language) + " / " +
           shownAngle(angles.angle75, language);
}

std::string spokenComparison(const PairSetting& b, const PairSetting& a, Language language)
{
    // B is spoken without its name, since it is the pair being set; only A is named.
    return "B: " + spokenAngles(anglesOfPair(b), language) + ". A: " + pairName(a, language) + ", " +
           spokenAngles(anglesOfPair(a), language) + ".";
}

std::optional<PairSetting> readPairTriple(std::string_view text)
{
    // Exactly two commas are required: "65,0,0" reads as spacing 65, axis 0, pattern 0, while
    // "65,0" and "65,0,0,1" give nothing.
    const size_t first = text.find(',');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t second = text.find(',', first + 1);
    if (second == std::string_view::npos || text.find(',', second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    PairSetting pair;
    // The fields are read left to right and the first one that fails ends the parse.
    if (!readWhole(text.substr(0, first), 0, model::kMaxSpacingCm, pair.spacingCm) ||
        !readWhole(text.substr(first + 1, second - first - 1), 0, model::kMaxAxisAngleDeg, pair.axisAngleDeg) ||
        !readWhole(text.substr(second + 1), 0, model::kPatternCount - 1, pair.pattern)) {
        return std::nullopt;
    }
    return pair;
}

} // namespace planning
