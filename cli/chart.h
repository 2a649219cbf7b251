// Charts to print from sra-table: for one pattern, the lines of equal recording angle over spacing
// and axis angle; for one configuration, its localisation curve. One painting routine draws both
// into an SVG file or a PNG picture, chosen by the file name's extension, in German or English. The
// painting is in chartpaint.cpp, the places of the lines' labels in chartlabels.cpp, the words only
// the charts show in chartwords.h, the clipping of lines in clipping.h, starting Qt without a display
// in offscreen.h and the whole-or-nothing write in wholefile.h.
#pragma once

#include "model/searchgrid.h"
#include "planning/compare.h"
#include "planning/language.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

namespace chart {

// The sheet's units are SVG pixels; 132 of them make an inch, so the pattern chart fills the width of
// a landscape A4 page. The PNG is drawn at 300 dots per inch over the same size.
inline constexpr double kSheetDpi = 132.0;
inline constexpr double kPngDpi = 300.0;
inline constexpr double kPngScale = kPngDpi / kSheetDpi;

// Where the pattern chart puts its two panels, the full angle left and the 75 % angle right.
inline constexpr double kPanelWidth = 720.0;
inline constexpr double kPlotLeft = 80.0; // within its panel
inline constexpr double kPlotTop = 80.0;
inline constexpr double kPlotWidth = 600.0;
inline constexpr double kPlotHeight = 360.0;
inline constexpr double kPatternChartWidth = 2 * kPanelWidth;
inline constexpr double kPatternChartHeight = 580.0;

inline constexpr double kCurveChartWidth = 860.0;
inline constexpr double kCurveChartHeight = 580.0;

// The size of a chart's PNG in pixels.
QSize pngSize(double width, double height);

// The configurations a panel shows: spacing in cm across, axis angle in degrees up.
struct View {
    model::Range spacingCm{0, model::kMaxSpacingCm};
    model::Range axisAngleDeg{0, model::kMaxAxisAngleDeg};
};

// One pattern's chart: a view of each panel (0 the full angle, 1 the 75 % angle), the
// configuration marked with both its angles, if any, and the language of its texts.
struct PatternChart {
    int pattern = 2;
    planning::Language language = planning::Language::German;
    View views[2];
    bool marked = false;
    int spacingCm = 0;
    int axisAngleDeg = 0;
};

// The chart as sra-table draws it when no range is given: each panel shows the configurations its
// lines run through (in steps of 10 cm and 10 degrees), and the marked one. Ranges given replace
// that in both panels.
PatternChart patternChartOf(int pattern, const std::optional<model::Range>& spacingCm,
                            const std::optional<model::Range>& axisAngleDeg,
                            planning::Language language = planning::Language::German);
PatternChart markedPatternChartOf(int pattern, int spacingCm, int axisAngleDeg,
                                  planning::Language language = planning::Language::German);

QRectF plotOf(int panel);

// Picture position of a configuration in a panel.
QPointF pointOf(const PatternChart& chart, int panel, double spacingCm, double axisAngleDeg);

// The lines of equal full and 75 % recording angle every 10 degrees from 40 to 180, each followed by
// its label. Returns an error text, empty when the file was written.
std::string writePatternChart(const std::string& file, const PatternChart& chart);

// Where a line's label goes: on the line, in a gap cut into it.
struct LabelPlace {
    int panel = 0;
    int level = 0;
    QRectF box;
};

// The labels of both panels as writePatternChart places them, in the order drawn.
std::vector<LabelPlace> patternChartLabels(const PatternChart& chart);

// The localisation curve of one configuration: source angle across, shift in percent up, with the
// 75 % and 100 % lines, its texts in `language`. Returns an error text, empty when the file was written.
std::string writeCurveChart(const std::string& file, int spacingCm, int axisAngleDeg, int pattern,
                            planning::Language language = planning::Language::German);

// The curves of two pairs in one chart, B solid and A dashed, their totals only, each named with its
// angles in the legend.
std::string writeComparedCurveChart(const std::string& file, const planning::PairSetting& b,
                                    const planning::PairSetting& a,
                                    planning::Language language = planning::Language::German);

// The plot of the curve chart.
QRectF curvePlot();

} // namespace chart
