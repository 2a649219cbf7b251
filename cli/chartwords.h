// The words only the charts show, German and English side by side. The words other front ends show
// as well (the pattern names, the angles and their sentence) come from planning/wording.h.
#pragma once

#include "planning/language.h"

#include <QString>

namespace chart {

enum class Words {
    SheetTitle,        // the SVG's title, before the pattern's name
    PatternSheetAbout, // the SVG's description of a pattern chart
    CurveSheetAbout,   // the SVG's description of a curve chart
    FullAnglePanel,    // the panels' titles, before the pattern's name
    Angle75Panel,
    FullAngleLines, // the panels' second lines
    Angle75Lines,
    SpacingAxis,
    AxisAngleAxis,
    Marked, // before the marked configuration, under both panels
    CurveTitle,
    CurveAbout,
    SourceAngleAxis,
    ShiftAxis,
    SumLegend,
    TimeLegend,
    LevelLegend,
    Assumptions,         // what the numbers rest on, one line on every sheet
    ComparedCurvesTitle, // before the two pairs' names
    Count
};

// A text of the charts in one language.
QString wordsOf(Words words, planning::Language language);

} // namespace chart
