// Two pairs side by side: the one being set (B) and the one kept for comparison (A). What the window,
// the page and sra-table say about them lives here, once, in both languages.
#pragma once

#include "planning/language.h"
#include "planning/planning.h"

#include <optional>
#include <string>
#include <string_view>

namespace planning {

// One configuration of the pair, each value within the model's range.
struct PairSetting {
    int spacingCm = 0;
    int axisAngleDeg = 0;
    int pattern = 0;
    bool operator==(const PairSetting&) const = default;
};

// The same with each value clamped into its range (spacing 0..300, axis angle 0..180, pattern 0..4).
PairSetting clampedPair(int spacingCm, int axisAngleDeg, int pattern);

// The pair's two angles, from the model's search, as the window shows them.
Angles anglesOfPair(const PairSetting& pair);

// The commands and marks of a comparison, as the window's menu and the page's buttons say them.
enum class CompareWord {
    Menu,          // "Vergleich", "Compare": the window's menu
    Keep,          // "Als Vergleich merken", "Keep for comparison"
    Swap,          // "A ⇄ B": the page's button
    SwapMenu,      // "A und B tauschen", "Swap A and B": the window's menu item
    End,           // "Vergleich beenden", "End comparison"
    AnyAngle,      // "jeder Winkel", "any angle": a stage row where the axis angle changes nothing (omnis)
    OwnTakes,      // "Eigene Aufnahmen", "Own recordings": the listening choice for the user's own takes
    OwnTakesTitle, // "Eigene Aufnahmen", "Own Recordings": as a window names it
    Count
};
std::string_view compareWord(CompareWord what, Language language);

// The key a word goes by in the page's script: "keep", "swap", ...
std::string_view compareWordKey(CompareWord what);

// A pair as a comparison names it: a preset by its caption ("ab 65 cm", "ORTF"), any other by its
// pattern, spacing and axis angle ("Niere 20 cm 100°", "Cardioid 20 cm 100°").
std::string pairName(const PairSetting& pair, Language language = Language::German);

// The kept pair's line beside the large angles: "A: ab 65 cm 106° / 52°" (full angle first, then
// 75 %; "nicht erreicht" where 75 % is not reached).
std::string comparedAngles(std::string_view letter, const PairSetting& pair, Language language = Language::German);

// What a screen reader says after a change while a comparison is kept: the current pair first, then
// the kept one. "B: 100 %: 94 Grad, 75 %: 68 Grad. A: ab 65 cm, 100 %: 106 Grad, 75 %: 52 Grad."
std::string spokenComparison(const PairSetting& b, const PairSetting& a, Language language = Language::German);

// Reads "MICAB,MICALPHA,PATTERN" (three whole numbers, each in its range, blanks around them allowed),
// as sra-table's --compare takes it; nothing for anything else.
std::optional<PairSetting> readPairTriple(std::string_view text);

} // namespace planning
