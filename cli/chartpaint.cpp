/*
 * Paints the pattern chart and the localisation curve chart with QPainter and writes either as an
 * SVG or a PNG. The write functions at the end hand render a painting routine; render picks the
 * destination by the file name's extension, paints into memory at the sheet's size and writes the
 * bytes in one go through writeWhole. The pattern chart takes its lines, mark and label places
 * from chartlayout.h, the same calls patternChartLabels makes, so both agree. The curve chart
 * draws one pair with its time and level shares, or two pairs' totals side by side. Each write
 * returns an empty string on success or an error text.
 */
#include "cli/chart.h"
#include "cli/chartlayout.h"
#include "cli/chartwords.h"
#include "cli/clipping.h"
#include "cli/offscreen.h"
#include "cli/wholefile.h"
#include "model/recordingangle.h"
#include "planning/compare.h"
#include "planning/planning.h"
#include "planning/wording.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace chart {

namespace {

using layout::angleText;
using layout::boxOf;
using layout::degrees;
using layout::DrawnLevel;
using layout::drawnLevels;
using layout::fieldOf;
using layout::levelsOf;
using layout::Mark;
using layout::markedAngles;
using layout::markOf;
using layout::panelField;
using layout::patternText;
using layout::polygonOf;
using layout::textFont;

// The window's colours: dark grey for the full angle, red for the 75 % angle.
const QColor kFullAngleColour(52, 52, 52);
const QColor kAngle75Colour(255, 52, 52);
const QColor kGridColour(222, 222, 222);
const QColor kMarkColour(30, 90, 200);
// A compared pair's curve: dashed, in the mark's blue, beside B's solid black one.
const QPen kComparedCurvePen(kMarkColour, 2.2, Qt::DashLine);

// Text centred on a point, over a white box.
void boxedText(QPainter& p, QPointF centre, const QString& text, const QColor& colour)
{
    // Padded by 2 across, so the white fill also hides the line ends next to the text.
    const QRectF size = QFontMetricsF(p.font()).boundingRect(text).adjusted(-2, 0, 2, 0);
    const QRectF box(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    p.fillRect(box, Qt::white);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// One line of text across the sheet, made smaller until it fits.
void lineAcross(QPainter& p, double width, double y, const QString& text)
{
    int pixels = 12;
    // Starts at 12 pixels and stops at 9 even if the text still does not fit; 20 units are kept
    // free at each side.
    while (pixels > 9 && QFontMetricsF(textFont(pixels)).horizontalAdvance(text) > width - 40) {
        --pixels;
    }
    p.setFont(textFont(pixels));
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(0, y, width, 20), Qt::AlignHCenter | Qt::AlignVCenter, text);
}

// The steps of an axis, at most `most` of them, at round numbers: of centimetres, or of degrees.
double stepFor(double span, int most, bool inDegrees)
{
    static constexpr std::array<double, 8> kDegreeSteps = {1, 2, 5, 10, 15, 30, 45, 90};
    static constexpr std::array<double, 8> kCentimetreSteps = {1, 2, 5, 10, 20, 25, 50, 100};
    const auto& steps = inDegrees ? kDegreeSteps : kCentimetreSteps;
    // The first step from the list that gives at most `most` intervals. For 180 degrees and at
    // most 8: 10 gives 18, 15 gives 12, 30 gives 6, so 30. For 300 cm and at most 10 the answer is
    // 50.
    for (const double step : steps) {
        if (span / step <= most) {
            return step;
        }
    }
    // Where even the largest step gives too many intervals, the largest is used anyway.
    return steps.back();
}

// Axes, grid and tick labels of one plot.
struct Axis {
    double first;
    double last;
    double step;
    QString unit;
};

void drawFrame(QPainter& p, const QRectF& plot, const Axis& across, const Axis& up, const QString& acrossTitle,
               const QString& upTitle)
{
    p.setFont(textFont(13));
    const auto x = [&](double v) {
        return plot.left() + (v - across.first) / (across.last - across.first) * plot.width();
    };
    const auto y = [&](double v) { return plot.bottom() - (v - up.first) / (up.last - up.first) * plot.height(); };
    // Ticks start at the first multiple of the step not below `first` (first 15, step 10 gives
    // 20); the 1e-9 keeps the last tick when the sum of steps lands a hair past `last`.
    for (double v = std::ceil(across.first / across.step) * across.step; v <= across.last + 1e-9; v += across.step) {
        p.setPen(QPen(kGridColour, 1));
        p.drawLine(QPointF(x(v), plot.top()), QPointF(x(v), plot.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(x(v) - 40, plot.bottom() + 6, 80, 18), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(v) + across.unit);
    }
    for (double v = std::ceil(up.first / up.step) * up.step; v <= up.last + 1e-9; v += up.step) {
        p.setPen(QPen(kGridColour, 1));
        p.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.left() - 48, y(v) - 9, 42, 18), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v) + up.unit);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // The frame is drawn after the grid, so its black edges lie over the grey lines at the plot's
    // border.
    p.drawRect(plot);
    p.setFont(textFont(14));
    p.drawText(QRectF(plot.left(), plot.bottom() + 28, plot.width(), 20), Qt::AlignHCenter | Qt::AlignTop, acrossTitle);
    p.save();
    // Between the tick labels (right-aligned up to 6 units left of the plot, "150 %" the widest) and
    // the sheet's edge, which the left panel's title would touch a few units further out.
    p.translate(plot.left() - 46, plot.center().y());
    // After the turn the local x axis points up the sheet and negative local y lies left of the
    // anchor, so the title reads upwards and ends 48 units left of the plot.
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -22, plot.height(), 20), Qt::AlignHCenter | Qt::AlignBottom, upTitle);
    p.restore();
}

void paintPatternChart(QPainter& p, const PatternChart& chart)
{
    const planning::Language language = chart.language;
    const auto words = [&](Words w) { return wordsOf(w, language); };
    const planning::AngleField& field = fieldOf(chart.pattern);
    const QString name = patternText(chart.pattern, language);
    QPen dashed(kAngle75Colour, 2, Qt::DashLine);
    // Flat caps end each dash where its part of the line ends, so the dashes do not run into a
    // label's gap.
    dashed.setCapStyle(Qt::FlatCap);
    const QPen solid(kFullAngleColour, 2);
    const planning::Angles angles = chart.marked ? markedAngles(chart) : planning::Angles{};
    for (int panel = 0; panel < 2; ++panel) {
        const QRectF plot = plotOf(panel);
        const View& view = chart.views[panel];
        p.setPen(Qt::black);
        p.setFont(textFont(18, true));
        p.drawText(QRectF(plot.left(), 16, plot.width(), 26), Qt::AlignHCenter,
                   words(panel == 0 ? Words::FullAnglePanel : Words::Angle75Panel) + QStringLiteral(" – ") + name);
        p.setFont(textFont(13));
        p.drawText(QRectF(plot.left(), 44, plot.width(), 20), Qt::AlignHCenter,
                   words(panel == 0 ? Words::FullAngleLines : Words::Angle75Lines));
        const double spacingSpan = view.spacingCm.last - view.spacingCm.first;
        const double axisSpan = view.axisAngleDeg.last - view.axisAngleDeg.first;
        // At most 10 intervals across for centimetres and 8 up for degrees, at the round steps
        // stepFor picks.
        drawFrame(p, plot,
                  {double(view.spacingCm.first), double(view.spacingCm.last), stepFor(spacingSpan, 10, false), {}},
                  {double(view.axisAngleDeg.first), double(view.axisAngleDeg.last), stepFor(axisSpan, 8, true),
                   QStringLiteral("°")},
                  words(Words::SpacingAxis), words(Words::AxisAngleAxis));
        std::optional<Mark> mark;
        std::vector<QRectF> taken;
        if (chart.marked) {
            // Panel 0 names the full angle and panel 1 the 75 % angle of the same configuration.
            mark = markOf(chart, panel, panel == 0 ? angles.angle100 : angles.angle75);
            taken = mark->taken();
        }
        const std::vector<DrawnLevel> levels = drawnLevels(chart, panel, levelsOf(panelField(field, panel)));
        const std::vector<LabelPlace> places = layout::placeLabels(panel, levels, taken);
        // Each line of equal angle, then its label, in the order of the angles, so a reader of the file
        // finds every line just before its label. Every label cuts its gap into any line under it.
        for (const DrawnLevel& level : levels) {
            QPainterPath path;
            for (const clipping::Line& piece : level.pieces) {
                // Each piece is cut by the box of every label of the panel, its own and other
                // levels', one box after another; what is left of each cut is cut again by the
                // next box.
                std::vector<clipping::Line> parts{piece};
                for (const LabelPlace& place : places) {
                    std::vector<clipping::Line> cut;
                    for (const clipping::Line& part : parts) {
                        for (clipping::Line& rest : clipping::cutOut(part, boxOf(place.box))) {
                            cut.push_back(std::move(rest));
                        }
                    }
                    parts = std::move(cut);
                }
                for (const clipping::Line& part : parts) {
                    path.addPolygon(polygonOf(part));
                }
            }
            p.setPen(panel == 0 ? solid : dashed);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            // Found by level, because a level may have no label while others do.
            const auto place =
                std::find_if(places.begin(), places.end(), [&](const LabelPlace& l) { return l.level == level.level; });
            if (place != places.end()) {
                p.setFont(layout::levelFont());
                p.setPen(panel == 0 ? kFullAngleColour : kAngle75Colour);
                p.drawText(place->box, Qt::AlignCenter, degrees(place->level));
            }
        }
        // The mark is painted after all lines and labels, so the dot and its text lie on top of
        // them.
        if (mark) {
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(kMarkColour);
            p.drawEllipse(mark->dot, 6, 6);
            p.setFont(layout::markFont());
            boxedText(p, mark->box.center(), mark->text, kMarkColour);
        }
    }
    if (chart.marked) {
        p.setPen(kMarkColour);
        p.setFont(textFont(15, true));
        // Below the panels, across the whole sheet, above the line of assumptions.
        p.drawText(QRectF(0, kPatternChartHeight - 74, kPatternChartWidth, 24), Qt::AlignHCenter,
                   words(Words::Marked) + QString::number(chart.spacingCm) + QStringLiteral(" cm, ") +
                       degrees(chart.axisAngleDeg) + QStringLiteral(", ") + name + QStringLiteral(" – ") +
                       QString::fromStdString(planning::chartAngles(angles, language)));
    }
    lineAcross(p, kPatternChartWidth, kPatternChartHeight - 36, words(Words::Assumptions));
}

constexpr double kCurveTopShift = 150; // percent at the top of the curve chart; steeper curves leave it

// The sheet's title: one pair's curve, or the two compared.
QString curveTitle(const planning::PairSetting& b, const std::optional<planning::PairSetting>& a,
                   planning::Language language)
{
    if (a) {
        return wordsOf(Words::ComparedCurvesTitle, language) + QStringLiteral("B: ") +
               QString::fromStdString(planning::pairName(b, language)) + QStringLiteral(", A: ") +
               QString::fromStdString(planning::pairName(*a, language));
    }
    return wordsOf(Words::CurveTitle, language) + QString::number(b.spacingCm) + QStringLiteral(" cm, ") +
           degrees(b.axisAngleDeg) + QStringLiteral(", ") + patternText(b.pattern, language);
}

// The angles a curve's steps give, as the sheet writes them.
QString curveAngles(const planning::Curve& curve, planning::Language language)
{
    return QString::fromStdString(planning::chartAngles(
        {curve.step75 != 0 ? 2 * curve.step75 : planning::kNeverReached, curve.step100 != 0 ? 2 * curve.step100 : 180},
        language));
}

// One pair's curve with its two shares, or with `a` the totals of two pairs, B solid and A dashed.
void paintCurveChart(QPainter& p, const planning::PairSetting& b, const std::optional<planning::PairSetting>& a,
                     planning::Language language)
{
    const auto words = [&](Words w) { return wordsOf(w, language); };
    const planning::Curve curve = planning::curveOf(b.spacingCm, b.axisAngleDeg, b.pattern);
    const QRectF plot = curvePlot();
    // Source angles map from 0 at the left to kLastSourceAngleDeg at the right; shifts from 0 % at
    // the bottom to kCurveTopShift at the top.
    const auto x = [&](double deg) { return plot.left() + deg / model::kLastSourceAngleDeg * plot.width(); };
    const auto y = [&](double percent) { return plot.bottom() - percent / kCurveTopShift * plot.height(); };
    p.setPen(Qt::black);
    p.setFont(textFont(18, true));
    p.drawText(QRectF(0, 16, kCurveChartWidth, 26), Qt::AlignHCenter, curveTitle(b, a, language));
    p.setFont(textFont(13));
    p.drawText(QRectF(0, 44, kCurveChartWidth, 20), Qt::AlignHCenter, words(Words::CurveAbout));
    drawFrame(p, plot, {0, 90, 10, QStringLiteral("°")}, {0, kCurveTopShift, 25, QStringLiteral(" %")},
              words(Words::SourceAngleAxis), words(Words::ShiftAxis));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAngle75Colour, 1.5, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y(75)), QPointF(plot.right(), y(75)));
    p.setPen(QPen(kFullAngleColour, 1.5, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y(100)), QPointF(plot.right(), y(100)));
    // A steep curve leaves the plot upwards; it is cut at the frame, in the SVG as in the PNG.
    const auto pathOf = [&](const std::function<double(const planning::CurveRow&)>& value, const planning::Curve& of) {
        clipping::Line line;
        for (const auto& row : of.rows) {
            // A value that is not finite is drawn at 0 % rather than breaking the line.
            line.push_back({x(row.sourceAngleDeg), y(std::isfinite(value(row)) ? value(row) : 0.0)});
        }
        QPainterPath path;
        // Clipping gives several pieces where the curve leaves the plot and comes back; each
        // becomes its own subpath.
        for (const clipping::Line& piece : clipping::clippedTo(line, boxOf(plot))) {
            path.addPolygon(polygonOf(piece));
        }
        return path;
    };
    const auto total = [](const planning::CurveRow& row) { return double(row.shift); };
    if (a) {
        // Two pairs: their totals only, which is what the ear compares; the shares would make six lines.
        const planning::Curve curveA = planning::curveOf(a->spacingCm, a->axisAngleDeg, a->pattern);
        p.setPen(QPen(Qt::black, 2.2));
        p.drawPath(pathOf(total, curve));
        p.setPen(kComparedCurvePen);
        p.drawPath(pathOf(total, curveA));
        p.setFont(textFont(12, true));
        // The labels of the two reference lines sit 30 units into the plot, over white boxes that
        // cut the dashed lines.
        boxedText(p, QPointF(plot.left() + 30, y(75)), QStringLiteral("75 %"), kAngle75Colour);
        boxedText(p, QPointF(plot.left() + 30, y(100)), QStringLiteral("100 %"), kFullAngleColour);
        // Where each search stops, a dot on its curve; the angles stand in the legend.
        for (const planning::Curve* of : {&curve, &curveA}) {
            for (const auto& [step, colour] :
                 {std::pair{of->step75, kAngle75Colour}, {of->step100, kFullAngleColour}}) {
                if (step != 0) {
                    p.setPen(QPen(Qt::white, 1));
                    p.setBrush(colour);
                    // Row `step` is taken as the row of source angle `step`; the dot is held at
                    // the plot's top where the shift there lies above 150 %.
                    p.drawEllipse(QPointF(x(step), y(std::min(double(of->rows[size_t(step)].shift), kCurveTopShift))),
                                  4, 4);
                }
            }
        }
        p.setFont(textFont(13));
        const QFontMetricsF metrics(p.font());
        const auto legend = [&](double rowY, const QPen& pen, const QString& text) {
            p.setPen(pen);
            p.drawLine(QPointF(plot.left(), rowY), QPointF(plot.left() + 36, rowY));
            p.setPen(Qt::black);
            p.drawText(QRectF(plot.left() + 42, rowY - 10, metrics.horizontalAdvance(text) + 4, 20),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        // Two legend rows, 22 units apart, each a short stretch of the curve's pen followed by its
        // pair and angles.
        const double legendY = kCurveChartHeight - 84;
        legend(legendY, QPen(Qt::black, 2.2),
               QStringLiteral("B: ") + QString::fromStdString(planning::pairName(b, language)) + QStringLiteral(" – ") +
                   curveAngles(curve, language));
        legend(legendY + 22, kComparedCurvePen,
               QStringLiteral("A: ") + QString::fromStdString(planning::pairName(*a, language)) +
                   QStringLiteral(" – ") + curveAngles(curveA, language));
        lineAcross(p, kCurveChartWidth, kCurveChartHeight - 36, words(Words::Assumptions));
        // The compared chart ends here; shares and step lines are only drawn for a single pair.
        return;
    }
    p.setPen(QPen(QColor(120, 160, 120), 1.2, Qt::DotLine));
    // The shares are drawn first and the total last, so the thick total line lies over them where
    // they meet.
    p.drawPath(pathOf([](const auto& row) { return row.timeShift; }, curve));
    p.setPen(QPen(QColor(120, 120, 190), 1.2, Qt::DashDotLine));
    p.drawPath(pathOf([](const auto& row) { return double(row.levelShift); }, curve));
    p.setPen(QPen(Qt::black, 2.2));
    p.drawPath(pathOf(total, curve));

    p.setFont(textFont(12, true));
    boxedText(p, QPointF(plot.left() + 30, y(75)), QStringLiteral("75 %"), kAngle75Colour);
    boxedText(p, QPointF(plot.left() + 30, y(100)), QStringLiteral("100 %"), kFullAngleColour);
    // Where the search stops: twice that source angle is the recording angle.
    const auto markStep = [&](int step, const QColor& colour, double below) {
        const double shift = curve.rows[static_cast<size_t>(step)].shift;
        const QPointF point(x(step), y(std::min(shift, kCurveTopShift)));
        p.setPen(QPen(colour, 1));
        p.drawLine(point, QPointF(point.x(), plot.bottom()));
        p.setBrush(colour);
        p.drawEllipse(point, 4, 4);
        // The two texts stand 14 and 34 units above the plot's bottom, on their step lines, so the
        // 75 % and 100 % notes do not cover each other when the steps lie close.
        boxedText(p, QPointF(point.x(), plot.bottom() - below),
                  QString::number(step) + QStringLiteral("° → ") + angleText(2 * step, language), colour);
    };
    if (curve.step75 != 0) {
        // Only steps the search reached get a line, dot and text.
        markStep(curve.step75, kAngle75Colour, 14);
    }
    if (curve.step100 != 0) {
        markStep(curve.step100, kFullAngleColour, 34);
    }

    // The legend and the angles in one row under the plot, each entry after the one before: the
    // places of the German words at least, wider where the words are.
    p.setFont(textFont(13));
    const QFontMetricsF metrics(p.font());
    const double legendY = kCurveChartHeight - 76;
    double at = plot.left();
    const auto legend = [&](double least, const QPen& pen, const QString& text) {
        // Each entry starts at its fixed place or right after the one before, whichever lies
        // further right. With the plot at 90 and a 60 wide first text, `at` becomes 216, and the
        // second entry starts at max(216, 240) = 240.
        at = std::max(at, plot.left() + least);
        p.setPen(pen);
        p.drawLine(QPointF(at, legendY), QPointF(at + 36, legendY));
        p.setPen(Qt::black);
        const double width = metrics.horizontalAdvance(text);
        p.drawText(QRectF(at + 42, legendY - 10, width + 4, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
        at += 42 + width + 24;
    };
    legend(0, QPen(Qt::black, 2.2), words(Words::SumLegend));
    legend(150, QPen(QColor(120, 160, 120), 1.2, Qt::DotLine), words(Words::TimeLegend));
    legend(330, QPen(QColor(120, 120, 190), 1.2, Qt::DashDotLine), words(Words::LevelLegend));
    const QString result = curveAngles(curve, language);
    // Where the row has no room left for the angles they go under it, to the plot's right edge.
    QRectF resultBox(std::max(at, plot.left() + 480), legendY - 10, metrics.horizontalAdvance(result) + 4, 20);
    // The sheet is 860 wide; a result box that would end within 20 of its edge moves down one row,
    // its right edge on the plot's right edge.
    if (resultBox.right() > kCurveChartWidth - 20) {
        resultBox.moveTopRight(QPointF(plot.right(), legendY + 12));
    }
    p.drawText(resultBox, Qt::AlignLeft | Qt::AlignVCenter, result);
    lineAcross(p, kCurveChartWidth, kCurveChartHeight - 36, words(Words::Assumptions));
}

// The one painting routine's two destinations, chosen by the file name's extension. Both are drawn
// into memory first: neither the SVG generator nor the PNG writer tells of every failed write.
std::string render(const std::string& file, QSizeF size, const QString& title, const QString& about,
                   const std::function<void(QPainter&)>& paint)
{
    ensureGuiApplication();
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    const QRectF sheet(QPointF(0, 0), size);
    // Only a name ending in .svg, in any case, gives an SVG; any other name gives a PNG.
    if (QString::fromStdString(file).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&bytes);
        // The SVG's size and viewBox are both the sheet's units, so the painting needs no scaling.
        svg.setSize(size.toSize());
        svg.setViewBox(sheet);
        svg.setTitle(title);
        svg.setDescription(about);
        svg.setResolution(int(kSheetDpi));
        QPainter p;
        if (!p.begin(&svg)) {
            // No bytes have been written to the file at this point, so it is left as it was.
            return "cannot draw the chart '" + file + "'";
        }
        p.fillRect(sheet, Qt::white);
        paint(p);
        p.end();
    } else {
        QImage image(pngSize(size.width(), size.height()), QImage::Format_RGB32);
        // 300 dots per inch is about 11811 dots per metre, the unit QImage stores.
        const int dotsPerMetre = int(std::lround(kPngDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // Scaling by 300/132 lets the painting routine use the sheet's units for the PNG too.
            p.scale(kPngScale, kPngScale);
            paint(p);
        }
        if (!image.save(&bytes, "PNG")) {
            return "cannot draw the chart '" + file + "'";
        }
    }
    // Returns writeWhole's result: empty when the file was written, otherwise an error text.
    return writeWhole(file, bytes.data());
}

// The range of 10-step values that holds [low, high], within 0..max.
model::Range roundedOut(double low, double high, int max)
{
    // Bounds are rounded outward to tens and clamped to 0..max; the 1e-9 keeps exact tens from
    // moving a step out. Low 23.4 and high 87 give 20..90.
    const int first = std::clamp(int(std::floor(low / 10.0 + 1e-9)) * 10, 0, max);
    const int last = std::clamp(int(std::ceil(high / 10.0 - 1e-9)) * 10, 0, max);
    // The range is at least 10 wide, so pointOf never divides by zero: low and high both 30 give
    // 30..40.
    return {first, std::max(last, first + 10)};
}

// The configurations one panel's lines run through, and a configuration to show too.
View viewOfLines(int pattern, int panel, std::optional<planning::Point> also)
{
    // Starting from 1e9 and -1e9 lets the first point set both bounds; with `also` given, the view
    // always holds that configuration.
    double x0 = also ? also->x : 1e9;
    double x1 = also ? also->x : -1e9;
    double y0 = also ? also->y : 1e9;
    double y1 = also ? also->y : -1e9;
    for (const auto& [level, lines] : levelsOf(panelField(fieldOf(pattern), panel))) {
        for (const auto& line : lines) {
            for (const auto& point : line) {
                x0 = std::min(x0, point.x);
                x1 = std::max(x1, point.x);
                y0 = std::min(y0, point.y);
                y1 = std::max(y1, point.y);
            }
        }
    }
    // No line and no configuration to show: the default View, the full range of both axes.
    if (x0 > x1) {
        return {};
    }
    return {roundedOut(x0, x1, model::kMaxSpacingCm), roundedOut(y0, y1, model::kMaxAxisAngleDeg)};
}

} // namespace

QSize pngSize(double width, double height)
{
    // Rounded up so nothing drawn at the sheet's right and bottom edges is lost: 1440 × 300/132 =
    // 3272.7 gives 3273 pixels.
    return {int(std::ceil(width * kPngScale)), int(std::ceil(height * kPngScale))};
}

QRectF plotOf(int panel)
{
    // Panel 1's plot starts at 720 + 80 = 800, the same place within its half of the sheet.
    return {panel * kPanelWidth + kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight};
}

QRectF curvePlot()
{
    return {90, 80, 680, 360};
}

PatternChart patternChartOf(int pattern, const std::optional<model::Range>& spacingCm,
                            const std::optional<model::Range>& axisAngleDeg, planning::Language language)
{
    PatternChart chart;
    chart.pattern = pattern;
    chart.language = language;
    for (int panel = 0; panel < 2; ++panel) {
        chart.views[panel] = viewOfLines(pattern, panel, std::nullopt);
        // A range given replaces the computed one in both panels alike, each axis on its own.
        if (spacingCm) {
            chart.views[panel].spacingCm = *spacingCm;
        }
        if (axisAngleDeg) {
            chart.views[panel].axisAngleDeg = *axisAngleDeg;
        }
    }
    return chart;
}

PatternChart markedPatternChartOf(int pattern, int spacingCm, int axisAngleDeg, planning::Language language)
{
    PatternChart chart;
    chart.pattern = pattern;
    chart.language = language;
    chart.marked = true;
    chart.spacingCm = spacingCm;
    chart.axisAngleDeg = axisAngleDeg;
    for (int panel = 0; panel < 2; ++panel) {
        // Each panel's view is widened to show the marked configuration, even when it lies beyond
        // that panel's lines.
        chart.views[panel] = viewOfLines(pattern, panel, planning::Point{double(spacingCm), double(axisAngleDeg)});
    }
    return chart;
}

QPointF pointOf(const PatternChart& chart, int panel, double spacingCm, double axisAngleDeg)
{
    const View& view = chart.views[panel];
    const QRectF plot = plotOf(panel);
    // The view's first value lies at the plot's left and bottom edges; larger axis angles go up,
    // so their y is subtracted from the bottom.
    return {plot.left() +
                (spacingCm - view.spacingCm.first) / (view.spacingCm.last - view.spacingCm.first) * plot.width(),
            plot.bottom() - (axisAngleDeg - view.axisAngleDeg.first) /
                                (view.axisAngleDeg.last - view.axisAngleDeg.first) * plot.height()};
}

std::string writePatternChart(const std::string& file, const PatternChart& chart)
{
    const planning::Language language = chart.language;
    // The title and description go into the SVG's metadata; render does not use them for a PNG.
    return render(file, QSizeF(kPatternChartWidth, kPatternChartHeight),
                  wordsOf(Words::SheetTitle, language) + QStringLiteral(" – ") + patternText(chart.pattern, language),
                  wordsOf(Words::PatternSheetAbout, language), [&](QPainter& p) { paintPatternChart(p, chart); });
}

std::string writeCurveChart(const std::string& file, int spacingCm, int axisAngleDeg, int pattern,
                            planning::Language language)
{
    // The pair is captured by reference in the painting routine, which render calls before this
    // function returns.
    const planning::PairSetting pair{spacingCm, axisAngleDeg, pattern};
    return render(file, QSizeF(kCurveChartWidth, kCurveChartHeight), curveTitle(pair, std::nullopt, language),
                  wordsOf(Words::CurveSheetAbout, language),
                  [&](QPainter& p) { paintCurveChart(p, pair, std::nullopt, language); });
}

std::string writeComparedCurveChart(const std::string& file, const planning::PairSetting& b,
                                    const planning::PairSetting& a, planning::Language language)
{
    return render(file, QSizeF(kCurveChartWidth, kCurveChartHeight), curveTitle(b, a, language),
                  wordsOf(Words::CurveSheetAbout, language), [&](QPainter& p) { paintCurveChart(p, b, a, language); });
}

} // namespace chart
