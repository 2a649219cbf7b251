// The six classic arrangements, in the order of the "Bearbeiten" menu. The caption is both the
// menu item's text and the name shown over the scene once the preset is chosen.
#pragma once

#include <array>

namespace planning {

struct Preset {
    const char* itemName; // the menu item, bound to _<itemName>_Action
    const char* caption;
    const char* shortcut;
    int spacingCm;
    int axisAngleDeg;
    int pattern; // position of the pattern slider
};

inline constexpr std::array<Preset, 6> kPresets = {{
    {"BearbeitenAB35", "ab 35 cm", "Ctrl+1", 35, 0, 0},
    {"BearbeitenAB65", "ab 65 cm", "Ctrl+2", 65, 0, 0},
    {"BearbeitenXY110", "XY 110°", "Ctrl+3", 0, 110, 2},
    {"BearbeitenBlumlein", "Blumlein", "Ctrl+4", 0, 90, 4},
    {"BearbeitenORTF", "ORTF", "Ctrl+5", 17, 110, 2},
    {"BearbeitenNOS", "NOS", "Ctrl+6", 30, 90, 2},
}};

} // namespace planning
