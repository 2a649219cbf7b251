#include "srachart.h"

#include "model/recordingangle.h"
#include "planning/planning.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>

namespace chart {

namespace {

// The window's colours: dark grey for the full angle, red for the 75 % angle.
const QColor kFullAngleColour(52, 52, 52);
const QColor kAngle75Colour(255, 52, 52);
const QColor kGridColour(222, 222, 222);
const QColor kMarkColour(30, 90, 200);

// German, as in the window.
const char* const kPatternNames[model::kPatternCount] = {"Kugel", "breite Niere", "Niere", "Hyperniere", "Acht"};

// What the numbers rest on, in one line on every sheet: they come from a model, not from a measurement.
const char* const kAssumptions = "Modell, keine Messung: ebene Welle (343 m/s), Mikrofone erster Ordnung, feste "
                                 "Polynome für Laufzeit- und Pegelanteil; Raum, Entfernung und reale Kapseln fehlen.";

// Fonts need a GUI application. sra-table never shows a window, so it always draws on the offscreen
// platform, whatever the environment says about displays: over ssh QT_QPA_PLATFORM may name xcb or
// wayland without a display, and Qt would abort. The command line's platform wins over the variable.
void ensureGuiApplication()
{
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    // sra-table reports its own failures in one line each; Qt's notes about fonts and devices would
    // only repeat them.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "sra-table: %s\n", qPrintable(message));
        }
    });
    static int argc = 3;
    static char name[] = "sra-table";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static QGuiApplication app(argc, argv);
}

QFont textFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont levelFont()
{
    return textFont(12, true);
}

QString degrees(int value)
{
    return QString::number(value) + QStringLiteral(" °");
}

// An angle with the window's "≥ " before the largest angle the search reports.
QString angleText(int value)
{
    if (value == planning::kNeverReached) {
        return QStringLiteral("nie");
    }
    return value == 2 * model::kLastSourceAngleDeg ? QStringLiteral("≥ ") + degrees(value) : degrees(value);
}

// Text centred on a point, over a white box.
void boxedText(QPainter& p, QPointF centre, const QString& text, const QColor& colour)
{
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
    while (pixels > 9 && QFontMetricsF(textFont(pixels)).horizontalAdvance(text) > width - 40) {
        --pixels;
    }
    p.setFont(textFont(pixels));
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(0, y, width, 20), Qt::AlignHCenter | Qt::AlignVCenter, text);
}

// The part of the segment a-b within rect, as parameters 0 <= t0 <= t1 <= 1 along it.
std::optional<std::pair<double, double>> insideOf(QPointF a, QPointF b, const QRectF& rect)
{
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double along[4] = {-dx, dx, -dy, dy};
    const double room[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (along[i] == 0) {
            if (room[i] < 0) {
                return std::nullopt;
            }
            continue;
        }
        const double t = room[i] / along[i];
        if (along[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) {
        return std::nullopt;
    }
    return std::make_pair(t0, t1);
}

QPointF along(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

// The steps of an axis, at most `most` of them, at round numbers: of centimetres, or of degrees.
double stepFor(double span, int most, bool inDegrees)
{
    static constexpr std::array<double, 8> kDegreeSteps = {1, 2, 5, 10, 15, 30, 45, 90};
    static constexpr std::array<double, 8> kCentimetreSteps = {1, 2, 5, 10, 20, 25, 50, 100};
    const auto& steps = inDegrees ? kDegreeSteps : kCentimetreSteps;
    for (const double step : steps) {
        if (span / step <= most) {
            return step;
        }
    }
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
        p.drawText(QRectF(plot.left() - 66, y(v) - 9, 60, 18), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v) + up.unit);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.setFont(textFont(14));
    p.drawText(QRectF(plot.left(), plot.bottom() + 28, plot.width(), 20), Qt::AlignHCenter | Qt::AlignTop, acrossTitle);
    p.save();
    p.translate(plot.left() - 64, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -22, plot.height(), 20), Qt::AlignHCenter | Qt::AlignBottom, upTitle);
    p.restore();
}

// The lines of equal angle of one field, in the field's units (cm, degrees), every 10 degrees.
using Levels = std::vector<std::pair<int, std::vector<planning::Polyline>>>;

Levels levelsOf(const std::vector<int>& field)
{
    Levels levels;
    for (int level = 40; level <= 180; level += 10) {
        auto lines =
            planning::isolines(field, planning::AngleField::kSpacings, planning::AngleField::kAxisAngles, level);
        if (!lines.empty()) {
            levels.emplace_back(level, std::move(lines));
        }
    }
    return levels;
}

const std::vector<int>& panelField(const planning::AngleField& field, int panel)
{
    return panel == 0 ? field.angle100 : field.angle75;
}

// The lines of one level as drawn: in picture coordinates, cut to the plot.
struct DrawnLevel {
    int level = 0;
    std::vector<QPolygonF> pieces;
    QRectF bounds;
};

std::vector<DrawnLevel> drawnLevels(const PatternChart& chart, int panel, const Levels& levels)
{
    std::vector<DrawnLevel> drawn;
    for (const auto& [level, lines] : levels) {
        DrawnLevel d{level, {}, {}};
        for (const auto& line : lines) {
            QPolygonF picture;
            for (const auto& point : line) {
                picture << pointOf(chart, panel, point.x, point.y);
            }
            for (QPolygonF& piece : clippedTo(picture, plotOf(panel))) {
                d.bounds = d.bounds.isNull() ? piece.boundingRect() : d.bounds.united(piece.boundingRect());
                d.pieces.push_back(std::move(piece));
            }
        }
        if (!d.pieces.empty()) {
            drawn.push_back(std::move(d));
        }
    }
    return drawn;
}

// How many pieces of a level's lines run through a box.
int crossings(const DrawnLevel& level, const QRectF& box)
{
    if (!level.bounds.adjusted(-1, -1, 1, 1).intersects(box)) {
        return 0;
    }
    int count = 0;
    for (const QPolygonF& piece : level.pieces) {
        for (qsizetype i = 0; i + 1 < piece.size(); ++i) {
            const auto inside = insideOf(piece[i], piece[i + 1], box);
            if (inside && inside->first < inside->second) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Where the mark of a configuration and its text go in one panel.
struct Mark {
    QPointF dot;
    QString text;
    QRectF box;
};

QFont markFont()
{
    return textFont(13, true);
}

Mark markOf(const PatternChart& chart, int panel, int angle)
{
    Mark mark;
    mark.dot = pointOf(chart, panel, chart.spacingCm, chart.axisAngleDeg);
    mark.text = QString::number(chart.spacingCm) + QStringLiteral(" cm, ") + degrees(chart.axisAngleDeg) +
                QStringLiteral(": ") + angleText(angle);
    const QRectF size = QFontMetricsF(markFont()).boundingRect(mark.text).adjusted(-4, -2, 4, 2);
    const QRectF plot = plotOf(panel);
    const bool right = mark.dot.x() < plot.left() + plot.width() * 0.6;
    const double x = mark.dot.x() + (right ? 12 + size.width() / 2 : -12 - size.width() / 2);
    const double y = std::clamp(mark.dot.y() - 16, plot.top() + 12, plot.bottom() - 12);
    mark.box = QRectF(QPointF(x, y) - QPointF(size.width() / 2, size.height() / 2), size.size());
    return mark;
}

// A label sits on its line, in a gap cut into it: within the plot, clear of the other labels and the
// mark, and where possible crossed by no other line. Among such places the one farthest from the
// labels already placed, so that labels of crowded lines spread along them. The lines with the fewest
// places choose first.
std::vector<LabelPlace> placeLabels(int panel, const std::vector<DrawnLevel>& levels, std::vector<QRectF> taken)
{
    const QFontMetricsF metrics(levelFont());
    const QRectF room = plotOf(panel);
    const auto clear = [&](const QRectF& box) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const QRectF& t) { return t.intersects(box.adjusted(-2, -2, 2, 2)); });
    };
    // The places along each line, every few pixels: centred on the line, and near the frame moved in
    // as long as the line still runs through the label.
    struct Candidate {
        QRectF box;
        int crossed;
    };
    std::vector<std::vector<Candidate>> candidates(levels.size());
    for (size_t l = 0; l < levels.size(); ++l) {
        const QSizeF size = metrics.boundingRect(degrees(levels[l].level)).adjusted(-3, -1, 3, 1).size();
        const auto consider = [&](QPointF onLine) {
            QRectF box(onLine - QPointF(size.width() / 2, size.height() / 2), size);
            box.moveLeft(std::clamp(box.left(), room.left(), room.right() - box.width()));
            box.moveTop(std::clamp(box.top(), room.top(), room.bottom() - box.height()));
            if (!box.contains(onLine) || !clear(box)) {
                return;
            }
            // Enough of the line stays in sight beside its label to be read as the label's line.
            double shown = 0;
            for (const QPolygonF& piece : levels[l].pieces) {
                for (const QPolygonF& rest : cutOut(piece, box)) {
                    for (qsizetype i = 0; i + 1 < rest.size(); ++i) {
                        shown += QLineF(rest[i], rest[i + 1]).length();
                    }
                }
            }
            if (shown < box.width()) {
                return;
            }
            int crossed = 0;
            for (size_t other = 0; other < levels.size(); ++other) {
                crossed += other == l ? 0 : crossings(levels[other], box);
            }
            candidates[l].push_back({box, crossed});
        };
        constexpr double kStride = 3;
        for (const QPolygonF& piece : levels[l].pieces) {
            double carried = 0;
            for (qsizetype i = 0; i + 1 < piece.size(); ++i) {
                const double length = QLineF(piece[i], piece[i + 1]).length();
                double at = kStride - carried;
                for (; at <= length; at += kStride) {
                    consider(along(piece[i], piece[i + 1], at / length));
                }
                carried = length - (at - kStride);
            }
        }
    }
    std::vector<size_t> order(levels.size());
    for (size_t l = 0; l < order.size(); ++l) {
        order[l] = l;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return candidates[a].size() < candidates[b].size(); });
    // A place is better the fewer lines cross it, the more places it leaves to each line still without
    // a label (a few are enough), and the farther it is from the labels already placed.
    std::vector<std::optional<QRectF>> chosen(levels.size());
    constexpr int kEnoughPlaces = 8;
    for (size_t step = 0; step < order.size(); ++step) {
        const size_t l = order[step];
        // The places still free for each line that comes later.
        std::vector<std::vector<QRectF>> laterFree;
        for (size_t later = step + 1; later < order.size(); ++later) {
            laterFree.emplace_back();
            for (const Candidate& candidate : candidates[order[later]]) {
                if (clear(candidate.box)) {
                    laterFree.back().push_back(candidate.box.adjusted(-2, -2, 2, 2));
                }
            }
        }
        const Candidate* best = nullptr;
        int bestLeft = 0;
        double bestSpace = 0;
        for (const Candidate& candidate : candidates[l]) {
            if (!clear(candidate.box)) {
                continue;
            }
            int left = kEnoughPlaces;
            for (const std::vector<QRectF>& places : laterFree) {
                int count = 0;
                for (size_t i = 0; i < places.size() && count < left; ++i) {
                    count += places[i].intersects(candidate.box) ? 0 : 1;
                }
                left = std::min(left, count);
            }
            double space = 1e9;
            for (const QRectF& t : taken) {
                space = std::min(space, QLineF(candidate.box.center(), t.center()).length());
            }
            const auto key = std::make_tuple(-candidate.crossed, left, space);
            if (best == nullptr || key > std::make_tuple(-best->crossed, bestLeft, bestSpace)) {
                best = &candidate;
                bestLeft = left;
                bestSpace = space;
            }
        }
        if (best != nullptr) {
            chosen[l] = best->box;
            taken.push_back(best->box);
        }
    }
    std::vector<LabelPlace> places;
    for (size_t l = 0; l < levels.size(); ++l) {
        if (chosen[l]) {
            places.push_back({panel, levels[l].level, *chosen[l]});
        }
    }
    return places;
}

const planning::AngleField& fieldOf(int pattern)
{
    static std::optional<planning::AngleField> fields[model::kPatternCount];
    auto& field = fields[pattern];
    if (!field) {
        field = planning::angleFieldOf(pattern);
    }
    return *field;
}

void paintPatternChart(QPainter& p, const PatternChart& chart)
{
    const planning::AngleField& field = fieldOf(chart.pattern);
    const QString name = QString::fromUtf8(kPatternNames[chart.pattern]);
    QPen dashed(kAngle75Colour, 2, Qt::DashLine);
    dashed.setCapStyle(Qt::FlatCap);
    const QPen solid(kFullAngleColour, 2);
    const size_t at = static_cast<size_t>(chart.spacingCm * planning::AngleField::kAxisAngles + chart.axisAngleDeg);
    const int angle100 = field.angle100[at];
    const int angle75 =
        field.angle75[at] == planning::AngleField::kBeyond ? planning::kNeverReached : field.angle75[at];
    for (int panel = 0; panel < 2; ++panel) {
        const QRectF plot = plotOf(panel);
        const View& view = chart.views[panel];
        p.setPen(Qt::black);
        p.setFont(textFont(18, true));
        p.drawText(QRectF(plot.left(), 16, plot.width(), 26), Qt::AlignHCenter,
                   (panel == 0 ? QStringLiteral("Aufnahmewinkel 100 %") : QStringLiteral("Aufnahmewinkel 75 %")) +
                       QStringLiteral(" – ") + name);
        p.setFont(textFont(13));
        p.drawText(QRectF(plot.left(), 44, plot.width(), 20), Qt::AlignHCenter,
                   panel == 0 ? QStringLiteral("Linien gleichen Aufnahmewinkels; 180 °: erst bei 90 ° oder nie")
                              : QStringLiteral("Linien gleichen 75-%-Winkels, gestrichelt"));
        const double spacingSpan = view.spacingCm.last - view.spacingCm.first;
        const double axisSpan = view.axisAngleDeg.last - view.axisAngleDeg.first;
        drawFrame(p, plot,
                  {double(view.spacingCm.first), double(view.spacingCm.last), stepFor(spacingSpan, 10, false), {}},
                  {double(view.axisAngleDeg.first), double(view.axisAngleDeg.last), stepFor(axisSpan, 8, true),
                   QStringLiteral(" °")},
                  QStringLiteral("Abstand (cm)"), QStringLiteral("Achsenwinkel (°)"));
        std::optional<Mark> mark;
        std::vector<QRectF> taken;
        if (chart.marked) {
            mark = markOf(chart, panel, panel == 0 ? angle100 : angle75);
            taken = {mark->box, QRectF(mark->dot - QPointF(8, 8), QSizeF(16, 16))};
        }
        const std::vector<DrawnLevel> levels = drawnLevels(chart, panel, levelsOf(panelField(field, panel)));
        const std::vector<LabelPlace> places = placeLabels(panel, levels, taken);
        // Each line of equal angle, then its label, in the order of the angles, so a reader of the file
        // finds every line just before its label. Every label cuts its gap into any line under it.
        for (const DrawnLevel& level : levels) {
            QPainterPath path;
            for (const QPolygonF& piece : level.pieces) {
                std::vector<QPolygonF> parts{piece};
                for (const LabelPlace& place : places) {
                    std::vector<QPolygonF> cut;
                    for (const QPolygonF& part : parts) {
                        for (QPolygonF& rest : cutOut(part, place.box)) {
                            cut.push_back(std::move(rest));
                        }
                    }
                    parts = std::move(cut);
                }
                for (const QPolygonF& part : parts) {
                    path.addPolygon(part);
                }
            }
            p.setPen(panel == 0 ? solid : dashed);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            const auto place =
                std::find_if(places.begin(), places.end(), [&](const LabelPlace& l) { return l.level == level.level; });
            if (place != places.end()) {
                p.setFont(levelFont());
                p.setPen(panel == 0 ? kFullAngleColour : kAngle75Colour);
                p.drawText(place->box, Qt::AlignCenter, degrees(place->level));
            }
        }
        if (mark) {
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(kMarkColour);
            p.drawEllipse(mark->dot, 6, 6);
            p.setFont(markFont());
            boxedText(p, mark->box.center(), mark->text, kMarkColour);
        }
    }
    if (chart.marked) {
        p.setPen(kMarkColour);
        p.setFont(textFont(15, true));
        p.drawText(QRectF(0, kPatternChartHeight - 74, kPatternChartWidth, 24), Qt::AlignHCenter,
                   QStringLiteral("Markiert: ") + QString::number(chart.spacingCm) + QStringLiteral(" cm, ") +
                       degrees(chart.axisAngleDeg) + QStringLiteral(", ") + name +
                       QStringLiteral(" – Aufnahmewinkel ") + angleText(angle100) + QStringLiteral(", 75 %: ") +
                       angleText(angle75));
    }
    lineAcross(p, kPatternChartWidth, kPatternChartHeight - 36, QString::fromUtf8(kAssumptions));
}

constexpr double kCurveTopShift = 150; // percent at the top of the curve chart; steeper curves leave it

void paintCurveChart(QPainter& p, int spacingCm, int axisAngleDeg, int pattern)
{
    const planning::Curve curve = planning::curveOf(spacingCm, axisAngleDeg, pattern);
    const QRectF plot = curvePlot();
    const auto x = [&](double deg) { return plot.left() + deg / model::kLastSourceAngleDeg * plot.width(); };
    const auto y = [&](double percent) { return plot.bottom() - percent / kCurveTopShift * plot.height(); };
    p.setPen(Qt::black);
    p.setFont(textFont(18, true));
    p.drawText(QRectF(0, 16, kCurveChartWidth, 26), Qt::AlignHCenter,
               QStringLiteral("Lokalisationskurve – ") + QString::number(spacingCm) + QStringLiteral(" cm, ") +
                   degrees(axisAngleDeg) + QStringLiteral(", ") + QString::fromUtf8(kPatternNames[pattern]));
    p.setFont(textFont(13));
    p.drawText(QRectF(0, 44, kCurveChartWidth, 20), Qt::AlignHCenter,
               QStringLiteral("Auslenkung der Phantomschallquelle: 0 % Mitte, 100 % ganz in einem Lautsprecher"));
    drawFrame(p, plot, {0, 90, 10, QStringLiteral(" °")}, {0, kCurveTopShift, 25, QStringLiteral(" %")},
              QStringLiteral("Winkel der Schallquelle (°)"), QStringLiteral("Auslenkung (%)"));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAngle75Colour, 1.5, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y(75)), QPointF(plot.right(), y(75)));
    p.setPen(QPen(kFullAngleColour, 1.5, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y(100)), QPointF(plot.right(), y(100)));
    // A steep curve leaves the plot upwards; it is cut at the frame, in the SVG as in the PNG.
    const auto pathOf = [&](const std::function<double(const planning::CurveRow&)>& value) {
        QPolygonF line;
        for (const auto& row : curve.rows) {
            line << QPointF(x(row.sourceAngleDeg), y(std::isfinite(value(row)) ? value(row) : 0.0));
        }
        QPainterPath path;
        for (const QPolygonF& piece : clippedTo(line, plot)) {
            path.addPolygon(piece);
        }
        return path;
    };
    p.setPen(QPen(QColor(120, 160, 120), 1.2, Qt::DotLine));
    p.drawPath(pathOf([](const auto& row) { return row.timeShift; }));
    p.setPen(QPen(QColor(120, 120, 190), 1.2, Qt::DashDotLine));
    p.drawPath(pathOf([](const auto& row) { return double(row.levelShift); }));
    p.setPen(QPen(Qt::black, 2.2));
    p.drawPath(pathOf([](const auto& row) { return double(row.shift); }));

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
        boxedText(p, QPointF(point.x(), plot.bottom() - below),
                  QString::number(step) + QStringLiteral(" ° → ") + angleText(2 * step), colour);
    };
    if (curve.step75 != 0) {
        markStep(curve.step75, kAngle75Colour, 14);
    }
    if (curve.step100 != 0) {
        markStep(curve.step100, kFullAngleColour, 34);
    }

    p.setFont(textFont(13));
    const double legendY = kCurveChartHeight - 76;
    const auto legend = [&](double at, const QPen& pen, const QString& text) {
        p.setPen(pen);
        p.drawLine(QPointF(at, legendY), QPointF(at + 36, legendY));
        p.setPen(Qt::black);
        p.drawText(QRectF(at + 42, legendY - 10, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    legend(plot.left(), QPen(Qt::black, 2.2), QStringLiteral("Summe"));
    legend(plot.left() + 150, QPen(QColor(120, 160, 120), 1.2, Qt::DotLine), QStringLiteral("Laufzeitanteil"));
    legend(plot.left() + 330, QPen(QColor(120, 120, 190), 1.2, Qt::DashDotLine), QStringLiteral("Pegelanteil"));
    const QString result = QStringLiteral("Aufnahmewinkel ") + angleText(curve.step100 != 0 ? 2 * curve.step100 : 180) +
                           QStringLiteral(", 75 %: ") +
                           angleText(curve.step75 != 0 ? 2 * curve.step75 : planning::kNeverReached);
    p.drawText(QRectF(plot.left() + 480, legendY - 10, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, result);
    lineAcross(p, kCurveChartWidth, kCurveChartHeight - 36, QString::fromUtf8(kAssumptions));
}

// Writes all bytes; a short write is followed by another one, which then tells the reason (a file
// size limit, a full disk).
bool writeAll(QFileDevice& device, const QByteArray& bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = device.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return true;
}

// The chart's bytes reach the file through a temporary file in the same folder that replaces it only
// once everything was written and flushed, so a full disk leaves neither a broken chart nor a broken
// old one. A target that is no regular file (a device, a pipe) cannot be replaced and is written
// directly.
std::string writeWhole(const std::string& file, const QByteArray& bytes)
{
    const QString name = QString::fromStdString(file);
    const auto failed = [&](const QFileDevice& device) {
        return "cannot write '" + file + "': " + device.errorString().toStdString();
    };
    const QFileInfo target(name);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile direct(name);
        if (!direct.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(direct, bytes)) {
            return failed(direct);
        }
        direct.close();
        return direct.error() == QFileDevice::NoError ? std::string() : failed(direct);
    }
    QSaveFile save(name);
    if (!save.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(save, bytes) || !save.commit()) {
        return failed(save);
    }
    return {};
}

// The one painting routine's two destinations, chosen by the file name's extension. Both are drawn
// into memory first: neither the SVG generator nor the PNG writer tells of every failed write.
std::string render(const std::string& file, QSizeF size, const std::function<void(QPainter&)>& paint)
{
    ensureGuiApplication();
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    const QRectF sheet(QPointF(0, 0), size);
    if (QString::fromStdString(file).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&bytes);
        svg.setSize(size.toSize());
        svg.setViewBox(sheet);
        svg.setTitle(QStringLiteral("Aufnahmewinkel"));
        svg.setResolution(int(kSheetDpi));
        QPainter p;
        if (!p.begin(&svg)) {
            return "cannot draw the chart '" + file + "'";
        }
        p.fillRect(sheet, Qt::white);
        paint(p);
        p.end();
    } else {
        QImage image(pngSize(size.width(), size.height()), QImage::Format_RGB32);
        const int dotsPerMetre = int(std::lround(kPngDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            p.scale(kPngScale, kPngScale);
            paint(p);
        }
        if (!image.save(&bytes, "PNG")) {
            return "cannot draw the chart '" + file + "'";
        }
    }
    return writeWhole(file, bytes.data());
}

// The range of 10-step values that holds [low, high], within 0..max.
model::Range roundedOut(double low, double high, int max)
{
    const int first = std::clamp(int(std::floor(low / 10.0 + 1e-9)) * 10, 0, max);
    const int last = std::clamp(int(std::ceil(high / 10.0 - 1e-9)) * 10, 0, max);
    return {first, std::max(last, first + 10)};
}

// The configurations one panel's lines run through, and a configuration to show too.
View viewOfLines(int pattern, int panel, std::optional<planning::Point> also)
{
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
    if (x0 > x1) {
        return {};
    }
    return {roundedOut(x0, x1, model::kMaxSpacingCm), roundedOut(y0, y1, model::kMaxAxisAngleDeg)};
}

} // namespace

QSize pngSize(double width, double height)
{
    return {int(std::ceil(width * kPngScale)), int(std::ceil(height * kPngScale))};
}

QRectF plotOf(int panel)
{
    return {panel * kPanelWidth + kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight};
}

QRectF curvePlot()
{
    return {90, 80, 680, 360};
}

PatternChart patternChartOf(int pattern, const std::optional<model::Range>& spacingCm,
                            const std::optional<model::Range>& axisAngleDeg)
{
    PatternChart chart;
    chart.pattern = pattern;
    for (int panel = 0; panel < 2; ++panel) {
        chart.views[panel] = viewOfLines(pattern, panel, std::nullopt);
        if (spacingCm) {
            chart.views[panel].spacingCm = *spacingCm;
        }
        if (axisAngleDeg) {
            chart.views[panel].axisAngleDeg = *axisAngleDeg;
        }
    }
    return chart;
}

PatternChart markedPatternChartOf(int pattern, int spacingCm, int axisAngleDeg)
{
    PatternChart chart;
    chart.pattern = pattern;
    chart.marked = true;
    chart.spacingCm = spacingCm;
    chart.axisAngleDeg = axisAngleDeg;
    for (int panel = 0; panel < 2; ++panel) {
        chart.views[panel] = viewOfLines(pattern, panel, planning::Point{double(spacingCm), double(axisAngleDeg)});
    }
    return chart;
}

QPointF pointOf(const PatternChart& chart, int panel, double spacingCm, double axisAngleDeg)
{
    const View& view = chart.views[panel];
    const QRectF plot = plotOf(panel);
    return {plot.left() +
                (spacingCm - view.spacingCm.first) / (view.spacingCm.last - view.spacingCm.first) * plot.width(),
            plot.bottom() - (axisAngleDeg - view.axisAngleDeg.first) /
                                (view.axisAngleDeg.last - view.axisAngleDeg.first) * plot.height()};
}

std::string writePatternChart(const std::string& file, const PatternChart& chart)
{
    return render(file, QSizeF(kPatternChartWidth, kPatternChartHeight),
                  [&](QPainter& p) { paintPatternChart(p, chart); });
}

std::vector<LabelPlace> patternChartLabels(const PatternChart& chart)
{
    ensureGuiApplication();
    const planning::AngleField& field = fieldOf(chart.pattern);
    const size_t at = static_cast<size_t>(chart.spacingCm * planning::AngleField::kAxisAngles + chart.axisAngleDeg);
    std::vector<LabelPlace> places;
    for (int panel = 0; panel < 2; ++panel) {
        std::vector<QRectF> taken;
        if (chart.marked) {
            const int angle75 =
                field.angle75[at] == planning::AngleField::kBeyond ? planning::kNeverReached : field.angle75[at];
            const Mark mark = markOf(chart, panel, panel == 0 ? field.angle100[at] : angle75);
            taken = {mark.box, QRectF(mark.dot - QPointF(8, 8), QSizeF(16, 16))};
        }
        const auto levels = drawnLevels(chart, panel, levelsOf(panelField(field, panel)));
        for (const LabelPlace& place : placeLabels(panel, levels, taken)) {
            places.push_back(place);
        }
    }
    return places;
}

std::string writeCurveChart(const std::string& file, int spacingCm, int axisAngleDeg, int pattern)
{
    return render(file, QSizeF(kCurveChartWidth, kCurveChartHeight),
                  [&](QPainter& p) { paintCurveChart(p, spacingCm, axisAngleDeg, pattern); });
}

namespace {

// A line being split: points go into the current piece, and a piece that ends with fewer than two
// points is dropped.
struct Pieces {
    std::vector<QPolygonF> done;
    QPolygonF current;
    void end()
    {
        if (current.size() >= 2) {
            done.push_back(current);
        }
        current.clear();
    }
};

} // namespace

std::vector<QPolygonF> clippedTo(const QPolygonF& line, const QRectF& rect)
{
    Pieces pieces;
    QPolygonF& current = pieces.current;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const auto inside = insideOf(line[i], line[i + 1], rect);
        if (!inside) {
            pieces.end();
            continue;
        }
        if (inside->first > 0) {
            pieces.end();
        }
        if (current.isEmpty()) {
            current << along(line[i], line[i + 1], inside->first);
        }
        current << along(line[i], line[i + 1], inside->second);
        if (inside->second < 1) {
            pieces.end();
        }
    }
    pieces.end();
    return pieces.done;
}

std::vector<QPolygonF> cutOut(const QPolygonF& line, const QRectF& rect)
{
    Pieces pieces;
    QPolygonF& current = pieces.current;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i];
        const QPointF b = line[i + 1];
        const auto inside = insideOf(a, b, rect);
        if (!inside || inside->first >= inside->second) {
            if (current.isEmpty()) {
                current << a;
            }
            current << b;
            continue;
        }
        if (inside->first > 0) {
            if (current.isEmpty()) {
                current << a;
            }
            current << along(a, b, inside->first);
        }
        pieces.end();
        if (inside->second < 1) {
            current << along(a, b, inside->second) << b;
        }
    }
    pieces.end();
    return pieces.done;
}

} // namespace chart
