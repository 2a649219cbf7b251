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
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace chart {

namespace {

// The window's colours: dark grey for the full angle, red for the 75 % angle.
const QColor kFullAngleColour(52, 52, 52);
const QColor kAngle75Colour(255, 52, 52);
const QColor kGridColour(222, 222, 222);
const QColor kMarkColour(30, 90, 200);

// German, as in the window.
const char* const kPatternNames[model::kPatternCount] = {"Kugel", "breite Niere", "Niere", "Hyperniere", "Acht"};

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

// Text in a white box, so it stays readable across the lines.
void textInBox(QPainter& p, const QRectF& box, const QString& text, const QColor& colour)
{
    p.fillRect(box, Qt::white);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Text centred on a point, over a white box.
void boxedText(QPainter& p, QPointF centre, const QString& text, const QColor& colour)
{
    const QRectF box = p.fontMetrics().boundingRect(text).toRectF().adjusted(-2, 0, 2, 0);
    textInBox(p, QRectF(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(), box.height()), text,
              colour);
}

// Axes, grid and tick labels of one plot; x and y map the plotted values to the picture.
struct Axis {
    double first;
    double last;
    double step;
    QString unit;
};

// `below` is the room left free under the plot before the numbers across.
void drawFrame(QPainter& p, const QRectF& plot, const Axis& across, const Axis& up, const QString& acrossTitle,
               const QString& upTitle, double below = 0)
{
    p.setFont(textFont(13));
    const auto x = [&](double v) {
        return plot.left() + (v - across.first) / (across.last - across.first) * plot.width();
    };
    const auto y = [&](double v) { return plot.bottom() - (v - up.first) / (up.last - up.first) * plot.height(); };
    for (double v = across.first; v <= across.last + 1e-9; v += across.step) {
        p.setPen(QPen(kGridColour, 1));
        p.drawLine(QPointF(x(v), plot.top()), QPointF(x(v), plot.bottom() + below));
        p.setPen(Qt::black);
        p.drawText(QRectF(x(v) - 40, plot.bottom() + below + 6, 80, 18), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(v) + across.unit);
    }
    for (double v = up.first; v <= up.last + 1e-9; v += up.step) {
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
    p.drawText(QRectF(plot.left(), plot.bottom() + below + 28, plot.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
               acrossTitle);
    p.save();
    p.translate(plot.left() - 64, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -22, plot.height(), 20), Qt::AlignHCenter | Qt::AlignBottom, upTitle);
    p.restore();
}

QPointF atConfiguration(int panel, planning::Point point)
{
    return {xOfSpacing(panel, point.x), yOfAxisAngle(point.y)};
}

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

QRectF plotOf(int panel)
{
    return {xOfSpacing(panel, 0), yOfAxisAngle(180), kPlotWidth, kPlotHeight};
}

QFont levelFont()
{
    return textFont(11, true);
}

// Where the labels of one panel go. A label sits on its line where its box hides no point of another
// line and no other label or the mark; among such places, the one farthest from the labels already
// placed, so labels of crowded lines spread along them. A line without such a place, where the lines
// crowd at small spacings, is labelled in the strip below the plot, at the foot of a leader from the
// line's lowest point; those labels keep the order of their lines across, so leaders never cross.
std::vector<LabelPlace> placeLabels(const QFontMetricsF& metrics, int panel, const Levels& levels,
                                    std::vector<QRectF> taken)
{
    const QRectF plot = plotOf(panel);
    std::vector<LabelPlace> places;
    std::vector<size_t> outside;
    for (const auto& [level, lines] : levels) {
        const QSizeF size = metrics.boundingRect(degrees(level)).adjusted(-2, 0, 2, 0).size();
        const auto boxAt = [&](QPointF centre) {
            return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
        };
        const auto hidesOthers = [&](const QRectF& box) {
            for (const auto& [other, otherLines] : levels) {
                for (const auto& line : otherLines) {
                    for (const auto& point : line) {
                        if (other != level && box.contains(atConfiguration(panel, point))) {
                            return true;
                        }
                    }
                }
            }
            return false;
        };
        const auto room = [&](QPointF centre) {
            double nearest = 1e9;
            for (const QRectF& t : taken) {
                nearest = std::min(nearest, QLineF(centre, t.center()).length());
            }
            return nearest;
        };
        std::optional<QPointF> best;
        double bestRoom = 0;
        QPointF lowest = atConfiguration(panel, lines.front().front());
        for (const auto& line : lines) {
            for (size_t i = 0; i < line.size(); ++i) {
                const QPointF centre = atConfiguration(panel, line[i]);
                if (centre.y() > lowest.y()) {
                    lowest = centre;
                }
                if (i % 2 != 0) {
                    continue;
                }
                const QRectF box = boxAt(centre);
                const bool free = plot.contains(box) && std::none_of(taken.begin(), taken.end(), [&](const QRectF& t) {
                                      return t.intersects(box.adjusted(-2, -2, 2, 2));
                                  });
                if (!free || hidesOthers(box)) {
                    continue;
                }
                const double space = room(centre);
                if (!best || space > bestRoom) {
                    best = centre;
                    bestRoom = space;
                }
            }
        }
        LabelPlace place{panel, level, {}, !best.has_value(), lowest};
        if (best) {
            place.box = boxAt(*best);
            taken.push_back(place.box);
        } else {
            place.box = QRectF(QPointF(), size);
            outside.push_back(places.size());
        }
        places.push_back(place);
    }

    // The strip below the plot: each label as near below its leader's start as the others let it be.
    std::sort(outside.begin(), outside.end(),
              [&](size_t a, size_t b) { return places[a].anchor.x() < places[b].anchor.x(); });
    // Runs of labels that would overlap are packed side by side and centred as a whole under their
    // leaders' starts, within the plot's width.
    constexpr double kGap = 4;
    struct Run {
        size_t first;
        double width;  // of the packed labels with their gaps
        double wanted; // sum of where each label's run would start for that label to sit at its leader
        double left;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < outside.size(); ++i) {
        const LabelPlace& place = places[outside[i]];
        runs.push_back({i, place.box.width(), place.anchor.x() - place.box.width() / 2, 0});
        const auto settle = [&](Run& run) {
            const double members = double(i + 1 - run.first);
            run.left = std::clamp(run.wanted / members, plot.left(), plot.right() - run.width);
        };
        settle(runs.back());
        while (runs.size() > 1 && runs[runs.size() - 2].left + runs[runs.size() - 2].width + kGap > runs.back().left) {
            Run last = runs.back();
            runs.pop_back();
            Run& run = runs.back();
            // Each member of the later run starts that much farther from the merged run's start.
            run.wanted += last.wanted - double((i + 1) - last.first) * (run.width + kGap);
            run.width += kGap + last.width;
            settle(run);
        }
    }
    std::vector<double> left(outside.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        double at = runs[r].left;
        const size_t end = r + 1 < runs.size() ? runs[r + 1].first : outside.size();
        for (size_t i = runs[r].first; i < end; ++i) {
            left[i] = at;
            at += places[outside[i]].box.width() + kGap;
        }
    }
    for (size_t i = 0; i < outside.size(); ++i) {
        LabelPlace& place = places[outside[i]];
        place.box.moveTopLeft(QPointF(left[i], plot.bottom() + kLabelStrip - place.box.height() - 2));
    }
    return places;
}

// Each line of equal angle, then its label, in the order of the angles, so a reader of the file finds
// every line just before its label; a leader comes before its line.
void drawLevels(QPainter& p, const Levels& levels, const std::vector<LabelPlace>& places, const QPen& pen)
{
    for (size_t i = 0; i < levels.size(); ++i) {
        const LabelPlace& place = places[i];
        const QRectF plot = plotOf(place.panel);
        if (place.outside) {
            p.setPen(QPen(pen.color(), 1));
            p.setBrush(pen.color());
            p.drawLine(place.anchor, QPointF(place.box.center().x(), place.box.top()));
            p.drawEllipse(place.anchor, 1.5, 1.5);
        }
        QPainterPath path;
        for (const auto& line : levels[i].second) {
            path.moveTo(atConfiguration(place.panel, line.front()));
            for (const auto& point : line) {
                path.lineTo(atConfiguration(place.panel, point));
            }
        }
        p.save();
        p.setClipRect(plot.adjusted(-1, -1, 1, 1));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.restore();
        p.setFont(levelFont());
        textInBox(p, place.box, degrees(place.level), pen.color());
    }
}

// Where the mark of a configuration and its text go in one panel.
struct Mark {
    QPointF dot;
    QString text;
    QRectF box;
};

Mark markOf(QPainter& p, int panel, int spacingCm, int axisAngleDeg, int angle)
{
    Mark mark;
    mark.dot = atConfiguration(panel, {double(spacingCm), double(axisAngleDeg)});
    mark.text = QString::number(spacingCm) + QStringLiteral(" cm, ") + degrees(axisAngleDeg) + QStringLiteral(": ") +
                angleText(angle);
    p.setFont(textFont(13, true));
    const QRectF size = p.fontMetrics().boundingRect(mark.text).toRectF().adjusted(-4, -2, 4, 2);
    const bool right = mark.dot.x() < xOfSpacing(panel, 200);
    const QPointF centre(mark.dot.x() + (right ? 12 + size.width() / 2 : -12 - size.width() / 2),
                         std::clamp(mark.dot.y() - 16, yOfAxisAngle(180) + 12, yOfAxisAngle(0) - 12));
    mark.box = QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size.size());
    return mark;
}

std::vector<QRectF> takenByMark(const std::optional<Mark>& mark)
{
    if (!mark) {
        return {};
    }
    return {mark->box, QRectF(mark->dot - QPointF(8, 8), QSizeF(16, 16))};
}

void paintPatternChart(QPainter& p, int pattern, bool marked, int spacingCm, int axisAngleDeg)
{
    const planning::AngleField field = planning::angleFieldOf(pattern);
    const QString name = QString::fromUtf8(kPatternNames[pattern]);
    QPen dashed(kAngle75Colour, 2, Qt::DashLine);
    dashed.setCapStyle(Qt::FlatCap);
    const QPen solid(kFullAngleColour, 2);
    const size_t at = static_cast<size_t>(spacingCm * planning::AngleField::kAxisAngles + axisAngleDeg);
    const int angle100 = field.angle100[at];
    const int angle75 =
        field.angle75[at] == planning::AngleField::kBeyond ? planning::kNeverReached : field.angle75[at];
    for (int panel = 0; panel < 2; ++panel) {
        const QRectF plot(xOfSpacing(panel, 0), yOfAxisAngle(180), kPlotWidth, kPlotHeight);
        p.setPen(Qt::black);
        p.setFont(textFont(18, true));
        p.drawText(QRectF(plot.left(), 16, plot.width(), 26), Qt::AlignHCenter,
                   (panel == 0 ? QStringLiteral("Aufnahmewinkel 100 %") : QStringLiteral("Aufnahmewinkel 75 %")) +
                       QStringLiteral(" – ") + name);
        p.setFont(textFont(13));
        p.drawText(QRectF(plot.left(), 44, plot.width(), 20), Qt::AlignHCenter,
                   panel == 0 ? QStringLiteral("Linien gleichen Aufnahmewinkels; 180 °: erst bei 90 ° oder nie")
                              : QStringLiteral("Linien gleichen 75-%-Winkels, gestrichelt"));
        drawFrame(p, plot, {0, 300, 50, QString()}, {0, 180, 30, QStringLiteral(" °")}, QStringLiteral("Abstand (cm)"),
                  QStringLiteral("Winkel (°)"), kLabelStrip);
        std::optional<Mark> mark;
        if (marked) {
            mark = markOf(p, panel, spacingCm, axisAngleDeg, panel == 0 ? angle100 : angle75);
        }
        const Levels levels = levelsOf(panel == 0 ? field.angle100 : field.angle75);
        drawLevels(p, levels, placeLabels(QFontMetricsF(levelFont(), p.device()), panel, levels, takenByMark(mark)),
                   panel == 0 ? solid : dashed);
        if (mark) {
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(kMarkColour);
            p.drawEllipse(mark->dot, 6, 6);
            p.setFont(textFont(13, true));
            boxedText(p, mark->box.center(), mark->text, kMarkColour);
        }
    }
    if (marked) {
        p.setPen(kMarkColour);
        p.setFont(textFont(15, true));
        p.drawText(QRectF(0, kPatternChartHeight - 40, kPatternChartWidth, 24), Qt::AlignHCenter,
                   QStringLiteral("Markiert: ") + QString::number(spacingCm) + QStringLiteral(" cm, ") +
                       degrees(axisAngleDeg) + QStringLiteral(", ") + name + QStringLiteral(" – Aufnahmewinkel ") +
                       angleText(angle100) + QStringLiteral(", 75 %: ") + angleText(angle75));
    }
}

constexpr double kCurveWidth = 820;
constexpr double kCurveHeight = 560;
constexpr double kCurveTopShift = 150; // percent at the top of the curve chart; steeper curves leave it

void paintCurveChart(QPainter& p, int spacingCm, int axisAngleDeg, int pattern)
{
    const planning::Curve curve = planning::curveOf(spacingCm, axisAngleDeg, pattern);
    const QRectF plot(90, 80, 630, 360);
    const auto x = [&](double deg) { return plot.left() + deg / model::kLastSourceAngleDeg * plot.width(); };
    const auto y = [&](double percent) { return plot.bottom() - percent / kCurveTopShift * plot.height(); };
    p.setPen(Qt::black);
    p.setFont(textFont(18, true));
    p.drawText(QRectF(0, 16, kCurveWidth, 26), Qt::AlignHCenter,
               QStringLiteral("Lokalisationskurve – ") + QString::number(spacingCm) + QStringLiteral(" cm, ") +
                   degrees(axisAngleDeg) + QStringLiteral(", ") + QString::fromUtf8(kPatternNames[pattern]));
    p.setFont(textFont(13));
    p.drawText(QRectF(0, 44, kCurveWidth, 20), Qt::AlignHCenter,
               QStringLiteral("Auslenkung der Phantomschallquelle: 0 % Mitte, 100 % ganz in einem Lautsprecher"));
    drawFrame(p, plot, {0, 90, 10, QStringLiteral(" °")}, {0, kCurveTopShift, 25, QStringLiteral(" %")},
              QStringLiteral("Winkel der Schallquelle (°)"), QStringLiteral("Auslenkung (%)"));

    p.save();
    p.setClipRect(plot);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kAngle75Colour, 1.5, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y(75)), QPointF(plot.right(), y(75)));
    p.setPen(QPen(kFullAngleColour, 1.5, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y(100)), QPointF(plot.right(), y(100)));
    const auto pathOf = [&](const std::function<double(const planning::CurveRow&)>& value) {
        QPainterPath path;
        for (const auto& row : curve.rows) {
            const QPointF point(x(row.sourceAngleDeg), y(std::isfinite(value(row)) ? value(row) : 0.0));
            row.sourceAngleDeg == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        return path;
    };
    p.setPen(QPen(QColor(120, 160, 120), 1.2, Qt::DotLine));
    p.drawPath(pathOf([](const auto& row) { return row.timeShift; }));
    p.setPen(QPen(QColor(120, 120, 190), 1.2, Qt::DashDotLine));
    p.drawPath(pathOf([](const auto& row) { return double(row.levelShift); }));
    p.setPen(QPen(Qt::black, 2.2));
    p.drawPath(pathOf([](const auto& row) { return double(row.shift); }));
    p.restore();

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
    const double legendY = kCurveHeight - 44;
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
}

// The chart's bytes reach the file through a temporary file in the same folder that replaces it only
// once everything was written and flushed, so a full disk leaves neither a broken chart nor a broken
// old one. A target that is no regular file (a device, a pipe) cannot be replaced and is written
// directly.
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
std::string render(const std::string& file, QSize size, const std::function<void(QPainter&)>& paint)
{
    ensureGuiApplication();
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (QString::fromStdString(file).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&bytes);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Aufnahmewinkel"));
        // The pattern chart fills the width of an A4 page across.
        svg.setResolution(132);
        QPainter p;
        if (!p.begin(&svg)) {
            return "cannot draw the chart '" + file + "'";
        }
        p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        paint(p);
        p.end();
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing);
            paint(p);
        }
        if (!image.save(&bytes, "PNG")) {
            return "cannot draw the chart '" + file + "'";
        }
    }
    return writeWhole(file, bytes.data());
}

} // namespace

std::string writePatternChart(const std::string& file, int pattern, bool marked, int spacingCm, int axisAngleDeg)
{
    return render(file, QSize(int(kPatternChartWidth), int(kPatternChartHeight)),
                  [&](QPainter& p) { paintPatternChart(p, pattern, marked, spacingCm, axisAngleDeg); });
}

std::vector<LabelPlace> patternChartLabels(int pattern, bool marked, int spacingCm, int axisAngleDeg)
{
    ensureGuiApplication();
    const planning::AngleField field = planning::angleFieldOf(pattern);
    QImage image(QSize(int(kPatternChartWidth), int(kPatternChartHeight)), QImage::Format_RGB32);
    QPainter p(&image);
    std::vector<LabelPlace> places;
    const size_t at = static_cast<size_t>(spacingCm * planning::AngleField::kAxisAngles + axisAngleDeg);
    for (int panel = 0; panel < 2; ++panel) {
        std::optional<Mark> mark;
        if (marked) {
            const int angle75 =
                field.angle75[at] == planning::AngleField::kBeyond ? planning::kNeverReached : field.angle75[at];
            mark = markOf(p, panel, spacingCm, axisAngleDeg, panel == 0 ? field.angle100[at] : angle75);
        }
        const Levels levels = levelsOf(panel == 0 ? field.angle100 : field.angle75);
        for (const LabelPlace& place :
             placeLabels(QFontMetricsF(levelFont(), &image), panel, levels, takenByMark(mark))) {
            places.push_back(place);
        }
    }
    return places;
}

std::string writeCurveChart(const std::string& file, int spacingCm, int axisAngleDeg, int pattern)
{
    return render(file, QSize(int(kCurveWidth), int(kCurveHeight)),
                  [&](QPainter& p) { paintCurveChart(p, spacingCm, axisAngleDeg, pattern); });
}

} // namespace chart
