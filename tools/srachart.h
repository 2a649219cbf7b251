// Charts to print from sra-table: for one pattern, the lines of equal recording angle over spacing
// and axis angle; for one configuration, its localisation curve. One painting routine draws both
// into an SVG file or a PNG picture, chosen by the file name's extension.
#pragma once

#include <QPointF>
#include <QRectF>

#include <string>
#include <vector>

namespace chart {

// Where the pattern chart puts its two panels, the full angle left and the 75 % angle right, in
// pixels (SVG units): two per centimetre of spacing across, two per degree of axis angle up.
inline constexpr double kPixelsPerCm = 2.0;
inline constexpr double kPixelsPerDeg = 2.0;
inline constexpr double kPanelWidth = 720.0;
inline constexpr double kPlotLeft = 80.0; // within its panel
inline constexpr double kPlotTop = 80.0;
inline constexpr double kPlotWidth = 300 * kPixelsPerCm;
inline constexpr double kPlotHeight = 180 * kPixelsPerDeg;
inline constexpr double kPatternChartWidth = 2 * kPanelWidth;
inline constexpr double kLabelStrip = 44.0; // under each plot, for the labels of crowded lines
inline constexpr double kPatternChartHeight = 604.0;

// Picture position of a configuration in panel 0 (full angle) or 1 (75 % angle).
inline constexpr double xOfSpacing(int panel, double spacingCm)
{
    return panel * kPanelWidth + kPlotLeft + spacingCm * kPixelsPerCm;
}
inline constexpr double yOfAxisAngle(double axisAngleDeg)
{
    return kPlotTop + kPlotHeight - axisAngleDeg * kPixelsPerDeg;
}

// The lines of equal full and 75 % recording angle of one pattern (0..4), every 10 degrees from 40
// to 180, each followed by its label; with `marked`, the configuration given is marked with both its
// angles. Returns an error text, empty when the file was written.
std::string writePatternChart(const std::string& file, int pattern, bool marked, int spacingCm, int axisAngleDeg);

// Where a line's label goes in the pattern chart: on the line, or, with `outside`, in the strip below
// the plot, joined by a leader to `anchor`, the line's lowest point.
struct LabelPlace {
    int panel = 0;
    int level = 0;
    QRectF box;
    bool outside = false;
    QPointF anchor;
};

// The labels of both panels of a pattern chart as writePatternChart places them, in the order drawn.
std::vector<LabelPlace> patternChartLabels(int pattern, bool marked, int spacingCm, int axisAngleDeg);

// The localisation curve of one configuration: source angle across, shift in percent up, with the
// 75 % and 100 % lines. Returns an error text, empty when the file was written.
std::string writeCurveChart(const std::string& file, int spacingCm, int axisAngleDeg, int pattern);

} // namespace chart
