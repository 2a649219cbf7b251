// One word for each thing the product talks about, per language, and the forms of the pattern names
// that sentences need. Every front end (the window through its translation, sra-table's charts and
// help, the page through the module, the manual pages, the desktop files) says these words and no
// others; tests/tst_glossary.cpp reads each front end against this table.
#pragma once

#include "planning/language.h"

#include <string>
#include <string_view>

namespace planning {

enum class Term {
    RecordingAngle,      // "Aufnahmewinkel", "recording angle" (English after its first mention)
    RecordingAngleFirst, // "Aufnahmewinkel", "stereo recording angle (SRA)" (a text's first mention)
    RecordingAngleLong,  // "Aufnahmewinkel", "stereo recording angle" (titles)
    Sra100,              // "SRA 100 %" (the window's scene labels keep their own spelling)
    Sra75,               // "SRA 75 %"
    AxisAngle,           // "Achsenwinkel", "axis angle"
    Spacing,             // "Abstand", "spacing"
    PolarPattern,        // "Richtcharakteristik", "polar pattern"
    NotReached,          // "nicht erreicht", "not reached": the 75 % angle that no source direction gives
    Presets,             // "Anordnungen", "presets"
    Preset,              // "Anordnung", "preset"
    Curve,               // "Lokalisationskurve", "localisation curve"
    SourceAngle,         // "Quellenwinkel", "source angle": the curve's x axis
    Shift,               // "Auslenkung der Phantomschallquelle", "phantom source shift": its y axis
    ShiftShort,          // "Auslenkung", "shift"
    AudioExample,        // "Hörprobe", "audio example": the listening feature
    AudioExampleTitle,   // "Hörprobe", "Audio Example": as a menu or a window names it
    AudioExampleFile,    // "Hörprobe", "audio-example": the start of its file's name
    Count
};

// The term in one language, UTF-8, in the case it takes inside a sentence (German nouns keep their
// capital; English is lower case but for the title form).
std::string_view term(Term what, Language language);

// The key a term goes by in the page's script: "axisAngle", "notReached", ...
std::string_view termKey(Term what);

// A pattern's name in the form a sentence needs, pattern 0 (omni) to 4 (figure-of-eight); empty
// outside that range.
//   Name:       as a label shows it alone: "Kugel", "breite Niere"; "Omni", "Wide cardioid"
//   InSentence: inside a sentence, and in English before a noun: "breite Niere"; "wide cardioid" (pairs)
//   Plural:     German dative plural, after "aus" or "mit": "Kugeln", "breiten Nieren", "Achten";
//               English plural: "omnis", "wide cardioids", "figure-of-eights"
enum class PatternForm { Name, InSentence, Plural };
std::string_view patternForm(int pattern, PatternForm form, Language language);

// The stage question's sentence before the pairs it offers: the angle the stage needs and which pairs
// of the pattern follow, those that give it exactly or, when none does, those nearest to it:
// "Die Bühne braucht einen Aufnahmewinkel von 74°. Paare aus breiten Nieren, die ihn ergeben:",
// "The stage needs a recording angle of 74°. Wide cardioid pairs that give it:".
std::string stageSentence(int wantedDeg, bool exact, int pattern, Language language);

} // namespace planning
