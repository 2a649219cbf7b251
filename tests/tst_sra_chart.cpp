// The charts of sra-table against its own table: the lines of the SVG lie on the configurations of
// their labelled angle, each label sits on its line in a gap that no other line or label enters,
// nothing is drawn outside the plot, the PNG shows a line where the table puts it, anti-aliased at
// print resolution, and the sheet's texts are drawn, in the language the environment asks for.
#include "cli/chart.h"
#include "cli/clipping.h"
#include "planning/wording.h"

#include <QFile>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <locale.h>
#include <map>
#include <set>

namespace {

constexpr int kAxisAngles = 181;

// sra-table run with only the given locale variables of those that choose the charts' language; the
// C locale unless told otherwise, whatever the test runs under.
QByteArray run(const QStringList& arguments, const QStringList& locale = {QStringLiteral("LANG=C")})
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const QString& setting : locale) {
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    }
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(SRA_TABLE_PATH), arguments);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning() << "sra-table" << arguments << "failed:" << tool.readAllStandardError();
        return QByteArray("failed");
    }
    return tool.readAllStandardOutput() + tool.readAllStandardError();
}

// The table of one pattern: full and 75 % angle by [spacing * 181 + axis angle]; -1 where empty.
struct Table {
    std::vector<int> angle100;
    std::vector<int> angle75;
    int at(int column, int ab, int alpha) const
    {
        return (column == 0 ? angle100 : angle75)[static_cast<size_t>(ab * kAxisAngles + alpha)];
    }
};

const Table& tableOf(int pattern)
{
    static std::map<int, Table> tables;
    Table& table = tables[pattern];
    if (!table.angle100.empty()) {
        return table;
    }
    const QList<QByteArray> lines = run({"--pattern", QString::number(pattern)}).split('\n');
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> cells = line.split(',');
        if (cells.size() == 5) {
            table.angle75.push_back(cells[3].isEmpty() ? -1 : cells[3].toInt());
            table.angle100.push_back(cells[4].toInt());
        }
    }
    return table;
}

// Whether a picture point of a panel lies on the line of `level`: within one grid step (1 cm,
// 1 degree) of a configuration whose angle, from the table, is the level, or between a smaller and a
// larger angle where the table steps over it.
bool onLevel(const chart::PatternChart& c, int panel, QPointF point, int level, QString* where)
{
    const chart::View& view = c.views[panel];
    const QRectF plot = chart::plotOf(panel);
    const double ab =
        view.spacingCm.first + (point.x() - plot.left()) / plot.width() * (view.spacingCm.last - view.spacingCm.first);
    const double alpha = view.axisAngleDeg.first + (plot.bottom() - point.y()) / plot.height() *
                                                       (view.axisAngleDeg.last - view.axisAngleDeg.first);
    *where = QStringLiteral("(%1 cm, %2°)").arg(ab).arg(alpha);
    const Table& table = tableOf(c.pattern);
    bool equal = false;
    bool below = false;
    bool above = false;
    for (int a = int(std::ceil(ab - 1)); a <= int(std::floor(ab + 1)); ++a) {
        for (int w = int(std::ceil(alpha - 1)); w <= int(std::floor(alpha + 1)); ++w) {
            if (a < 0 || a > 300 || w < 0 || w > 180) {
                continue;
            }
            // A 75 % angle never reached lies beyond every line.
            const int angle = table.at(panel, a, w) < 0 ? 1000 : table.at(panel, a, w);
            equal = equal || angle == level;
            below = below || angle < level;
            above = above || angle > level;
        }
    }
    return equal || (below && above);
}

// The pieces of one path element.
using Pieces = std::vector<QPolygonF>;

Pieces piecesOf(const QString& d)
{
    Pieces pieces;
    const QRegularExpression token(QStringLiteral("[MLZ]|-?[0-9.]+(e-?[0-9]+)?"));
    QString command;
    std::vector<double> numbers;
    const auto take = [&] {
        for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
            if (command == QLatin1String("M") && i == 0) {
                pieces.emplace_back();
            }
            if (pieces.empty()) {
                pieces.emplace_back();
            }
            pieces.back() << QPointF(numbers[i], numbers[i + 1]);
        }
        numbers.clear();
    };
    for (auto match = token.globalMatch(d); match.hasNext();) {
        const QString t = match.next().captured();
        if (t == QLatin1String("M") || t == QLatin1String("L") || t == QLatin1String("Z")) {
            take();
            command = t;
        } else {
            numbers.push_back(t.toDouble());
        }
    }
    take();
    return pieces;
}

struct Svg {
    // Stroked paths by stroke colour, in the order drawn, and whether each is dashed.
    std::vector<std::pair<QString, Pieces>> paths;
    std::vector<bool> dashed;
    // The line of each label "N°" by colour: the path of its colour drawn just before it.
    std::map<std::pair<QString, QString>, Pieces> labelled;
    QStringList texts;
};

Svg readSvg(const QString& file)
{
    Svg svg;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        return svg;
    }
    std::map<QString, Pieces> pending;
    struct Group {
        QString stroke;
        QString fill;
        QString transform;
        bool dashed = false;
    };
    std::vector<Group> groups;
    QXmlStreamReader xml(&input);
    const QRegularExpression label(QStringLiteral("^\\d+°$"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("g")) {
            groups.push_back({xml.attributes().value("stroke").toString(), xml.attributes().value("fill").toString(),
                              xml.attributes().value("transform").toString(),
                              xml.attributes().hasAttribute("stroke-dasharray")});
        } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            groups.pop_back();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("path") && !groups.empty() &&
                   groups.back().fill == QLatin1String("none")) {
            const QString stroke = groups.back().stroke;
            // Only paths in the sheet's own coordinates count; the generator writes no transform for them.
            const bool plain = std::all_of(groups.begin(), groups.end(), [](const Group& g) {
                return g.transform.isEmpty() || g.transform == QLatin1String("matrix(1,0,0,1,0,0)");
            });
            if (!plain) {
                continue;
            }
            Pieces pieces = piecesOf(xml.attributes().value("d").toString());
            svg.paths.emplace_back(stroke, pieces);
            svg.dashed.push_back(groups.back().dashed);
            pending[stroke] = pieces;
        } else if (xml.isStartElement() &&
                   (xml.name() == QLatin1String("title") || xml.name() == QLatin1String("desc"))) {
            svg.texts << xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
            const QString colour = xml.attributes().value("fill").toString();
            const QString text = xml.readElementText();
            svg.texts << text;
            if (label.match(text).hasMatch() && !pending[colour].empty()) {
                svg.labelled[{text, colour}] = pending[colour];
                pending[colour].clear();
            }
        }
    }
    if (xml.hasError()) {
        qWarning() << "SVG does not read:" << xml.errorString();
        return {};
    }
    return svg;
}

QString colourOf(int panel)
{
    return panel == 0 ? QStringLiteral("#343434") : QStringLiteral("#ff3434");
}

// Whether a segment runs into the inside of a box.
bool entersBox(QPointF a, QPointF b, const QRectF& box)
{
    const chart::clipping::Line segment{{a.x(), a.y()}, {b.x(), b.y()}};
    return !chart::clipping::clippedTo(segment, {box.left(), box.top(), box.right(), box.bottom()}).empty();
}

} // namespace

class TestSraChart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;

    // The chart sra-table draws for these options, and its file.
    QString chartFile(const QStringList& options, const QString& name,
                      const QStringList& locale = {QStringLiteral("LANG=C")})
    {
        const QString file = dir_.filePath(name);
        const QByteArray said = run(QStringList{"--chart", file} + options, locale);
        return said.isEmpty() ? file : QString();
    }

    static chart::PatternChart chartOf(int pattern, const QString& spacing, const QString& axis)
    {
        const auto range = [](const QString& text) -> std::optional<model::Range> {
            if (text.isEmpty()) {
                return std::nullopt;
            }
            return model::Range{text.section('-', 0, 0).toInt(), text.section('-', 1, 1).toInt()};
        };
        if (!spacing.isEmpty() && !spacing.contains('-')) {
            return chart::markedPatternChartOf(pattern, spacing.toInt(), axis.toInt());
        }
        return chart::patternChartOf(pattern, range(spacing), range(axis));
    }

    static QStringList optionsOf(int pattern, const QString& spacing, const QString& axis)
    {
        QStringList options{"--pattern", QString::number(pattern)};
        if (!spacing.isEmpty()) {
            options << "--micab" << spacing;
        }
        if (!axis.isEmpty()) {
            options << "--micalpha" << axis;
        }
        return options;
    }

    static void addCharts()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("spacing"); // a range zooms, a single value marks
        QTest::addColumn<QString>("axis");
        QTest::addColumn<bool>("all"); // every line labelled; where lines crowd or barely enter, most
        QTest::newRow("omni") << 0 << QString() << QString() << true;
        QTest::newRow("wide cardioid") << 1 << QString() << QString() << true;
        QTest::newRow("cardioid") << 2 << QString() << QString() << true;
        QTest::newRow("cardioid, ORTF marked") << 2 << "17"
                                               << "110" << true;
        QTest::newRow("cardioid, 120 cm marked, beyond the lines") << 2 << "120"
                                                                   << "20" << true;
        QTest::newRow("cardioid, zoomed into the corner") << 2 << "0-40"
                                                          << "60-180" << false;
        for (int pattern = 0; pattern < 5; ++pattern) {
            QTest::addRow("pattern %d, whole range", pattern) << pattern << "0-300"
                                                              << "0-180" << false;
        }
        QTest::newRow("hypercardioid") << 3 << QString() << QString() << true;
        QTest::newRow("figure-of-eight") << 4 << QString() << QString() << true;
        QTest::newRow("figure-of-eight, narrow spacings") << 4 << "0-20" << QString() << false;
    }

private slots:
    // Every point of a labelled line lies on a configuration of its angle.
    void svgLinesLieOnTheirAngle_data() { addCharts(); }
    void svgLinesLieOnTheirAngle()
    {
        QFETCH(int, pattern);
        QFETCH(QString, spacing);
        QFETCH(QString, axis);
        QVERIFY(dir_.isValid());
        const QString file = chartFile(optionsOf(pattern, spacing, axis), QStringLiteral("lines.svg"));
        QVERIFY(!file.isEmpty());
        const chart::PatternChart c = chartOf(pattern, spacing, axis);
        const Svg svg = readSvg(file);
        QVERIFY(svg.labelled.size() > 3);
        for (const auto& [key, pieces] : svg.labelled) {
            const int panel = key.second == colourOf(0) ? 0 : 1;
            const int level = key.first.chopped(1).toInt();
            for (const QPolygonF& piece : pieces) {
                for (const QPointF& point : piece) {
                    QString where;
                    QVERIFY2(
                        onLevel(c, panel, point, level, &where),
                        qPrintable(
                            QStringLiteral("point %1 of the %2° line in panel %3").arg(where).arg(level).arg(panel)));
                }
            }
        }
    }

    // Every line keeps a label of its own: on the line, in a gap that no line enters, clear of every
    // other label and of the mark, within the plot.
    void labelsOnTheirLines_data() { addCharts(); }
    void labelsOnTheirLines()
    {
        QFETCH(int, pattern);
        QFETCH(QString, spacing);
        QFETCH(QString, axis);
        QVERIFY(dir_.isValid());
        const QString file = chartFile(optionsOf(pattern, spacing, axis), QStringLiteral("labels.svg"));
        QVERIFY(!file.isEmpty());
        const chart::PatternChart c = chartOf(pattern, spacing, axis);
        const Svg svg = readSvg(file);
        const std::vector<chart::LabelPlace> places = chart::patternChartLabels(c);

        // A label for every line drawn, or for all but a few where lines crowd or barely enter the view.
        QFETCH(bool, all);
        int lines = 0;
        for (const auto& [stroke, pieces] : svg.paths) {
            lines += stroke == colourOf(0) || stroke == colourOf(1) ? 1 : 0;
        }
        QCOMPARE(places.size(), svg.labelled.size());
        QVERIFY2(all ? int(places.size()) == lines : places.size() * 10 >= size_t(lines) * 8,
                 qPrintable(QStringLiteral("%1 labels for %2 lines").arg(places.size()).arg(lines)));
        for (size_t i = 0; i < places.size(); ++i) {
            const chart::LabelPlace& place = places[i];
            const QString what = QStringLiteral("label %1 ° in panel %2").arg(place.level).arg(place.panel);
            QVERIFY2(chart::plotOf(place.panel).contains(place.box), qPrintable(what + " leaves the plot"));
            for (size_t j = 0; j < i; ++j) {
                QVERIFY2(!places[j].box.intersects(place.box),
                         qPrintable(what + QStringLiteral(" overlaps %1 °").arg(places[j].level)));
            }
            const auto own =
                svg.labelled.find({QString::number(place.level) + QStringLiteral("°"), colourOf(place.panel)});
            QVERIFY2(own != svg.labelled.end(), qPrintable(what + " has no line"));
            // On its line, in a gap: its own line ends at the label's edge (and the line's points lie on
            // its angle, as svgLinesLieOnTheirAngle holds).
            bool ends = false;
            for (const QPolygonF& piece : own->second) {
                for (const QPointF& end : {piece.first(), piece.last()}) {
                    ends = ends || (place.box.adjusted(-0.6, -0.6, 0.6, 0.6).contains(end) &&
                                    !place.box.adjusted(0.6, 0.6, -0.6, -0.6).contains(end));
                }
            }
            QVERIFY2(ends, qPrintable(what + " is not in a gap of its line"));
            // No line of the panel runs into it.
            const QRectF inner = place.box.adjusted(0.5, 0.5, -0.5, -0.5);
            for (const auto& [stroke, pieces] : svg.paths) {
                if (stroke != colourOf(place.panel)) {
                    continue;
                }
                for (const QPolygonF& piece : pieces) {
                    for (qsizetype k = 0; k + 1 < piece.size(); ++k) {
                        QVERIFY2(
                            !entersBox(piece[k], piece[k + 1], inner),
                            qPrintable(what +
                                       QStringLiteral(" is crossed at (%1, %2)").arg(piece[k].x()).arg(piece[k].y())));
                    }
                }
            }
            if (c.marked) {
                const QPointF dot = chart::pointOf(c, place.panel, c.spacingCm, c.axisAngleDeg);
                QVERIFY2(QLineF(dot, place.box.center()).length() > 10, qPrintable(what + " covers the mark"));
            }
        }
    }

    // The default range of each pattern holds all its lines: as many as over the whole range. It is
    // narrower than the whole range, and the mark is always in view.
    void defaultRangeHoldsTheLines_data()
    {
        QTest::addColumn<int>("pattern");
        for (int pattern = 0; pattern < 5; ++pattern) {
            QTest::addRow("pattern %d", pattern) << pattern;
        }
    }
    void defaultRangeHoldsTheLines()
    {
        QFETCH(int, pattern);
        const QString whole =
            chartFile({"--pattern", QString::number(pattern), "--micab", "0-300", "--micalpha", "0-180"},
                      QStringLiteral("whole.svg"));
        const QString usual = chartFile({"--pattern", QString::number(pattern)}, QStringLiteral("usual.svg"));
        QVERIFY(!whole.isEmpty() && !usual.isEmpty());
        const auto linesOf = [](const QString& file) {
            std::map<QString, int> lines; // by colour
            for (const auto& [stroke, pieces] : readSvg(file).paths) {
                lines[stroke] += 1;
            }
            return std::make_pair(lines[colourOf(0)], lines[colourOf(1)]);
        };
        const auto wholeLines = linesOf(whole);
        QVERIFY(wholeLines.first > 10 && wholeLines.second > 10);
        QCOMPARE(linesOf(usual), wholeLines);
        const chart::PatternChart c = chart::patternChartOf(pattern, std::nullopt, std::nullopt);
        QVERIFY2(c.views[0].spacingCm.last <= 160, qPrintable(QString::number(c.views[0].spacingCm.last)));
        const chart::PatternChart marked = chart::markedPatternChartOf(pattern, 250, 170);
        for (const chart::View& view : marked.views) {
            QVERIFY(view.spacingCm.first <= 250 && view.spacingCm.last >= 250);
            QVERIFY(view.axisAngleDeg.first <= 170 && view.axisAngleDeg.last >= 170);
        }
    }

    // Nothing is drawn outside the plot: every point of every stroked path of the sheet's lines and
    // curves lies within the frame, the steep curve of a wide omni pair too.
    void svgStaysInTheFrame_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QRectF>("plot");
        QTest::addColumn<int>("paths"); // at least
        const QRectF curve = chart::curvePlot();
        QTest::newRow("curve, 300 cm omni")
            << QStringList{"--curve", "--micab", "300", "--micalpha", "0", "--pattern", "0"} << curve << 3;
        QTest::newRow("curve, Blumlein") << QStringList{"--curve", "--micab", "0", "--micalpha", "90", "--pattern", "4"}
                                         << curve << 3;
        QTest::newRow("curve, ORTF") << QStringList{"--curve", "--micab", "17", "--micalpha", "110", "--pattern", "2"}
                                     << curve << 3;
        QTest::newRow("cardioid zoomed, full angle")
            << QStringList{"--pattern", "2", "--micab", "10-50", "--micalpha", "40-120"} << chart::plotOf(0) << 5;
        QTest::newRow("omni, default range") << QStringList{"--pattern", "0"} << chart::plotOf(0) << 5;
    }
    void svgStaysInTheFrame()
    {
        QFETCH(QStringList, options);
        QFETCH(QRectF, plot);
        QFETCH(int, paths);
        const QString file = chartFile(options, QStringLiteral("frame.svg"));
        QVERIFY(!file.isEmpty());
        const Svg svg = readSvg(file);
        const QRectF frame = plot.adjusted(-0.01, -0.01, 0.01, 0.01);
        int inPlot = 0;
        int points = 0;
        for (const auto& [stroke, pieces] : svg.paths) {
            // The frame of the other panel and the grid are drawn as lines of their own; the paths
            // that start in this plot are its curves and lines.
            if (pieces.empty() || pieces.front().isEmpty() || !frame.contains(pieces.front().first())) {
                continue;
            }
            ++inPlot;
            for (const QPolygonF& piece : pieces) {
                for (const QPointF& point : piece) {
                    ++points;
                    QVERIFY2(frame.contains(point), qPrintable(QStringLiteral("(%1, %2) of a path in %3 is outside")
                                                                   .arg(point.x())
                                                                   .arg(point.y())
                                                                   .arg(stroke)));
                }
            }
        }
        QVERIFY2(inPlot >= paths, qPrintable(QString::number(inPlot)));
        QVERIFY(points > 90);
        // And no path begins outside the plot and comes into it: all of the sheet's stroked paths are
        // either in the plot or elsewhere entirely.
        for (const auto& [stroke, pieces] : svg.paths) {
            for (const QPolygonF& piece : pieces) {
                if (piece.isEmpty() || frame.contains(piece.first())) {
                    continue;
                }
                for (const QPointF& point : piece) {
                    QVERIFY2(!plot.adjusted(1, 1, -1, -1).contains(point), qPrintable("a path reaches into the plot"));
                }
            }
        }
    }

    // Two pairs' curves in one chart: B's total solid in black, A's dashed in blue, each through its own
    // curve's points (from the planning answers), and the legend names each pair with its angles.
    void comparedCurvesInOneChart_data()
    {
        QTest::addColumn<QList<int>>("b");
        QTest::addColumn<QList<int>>("a");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("legend");
        QTest::newRow("ORTF and omnis 40 cm") << QList<int>{17, 110, 2} << QList<int>{40, 0, 0} << "C"
                                              << QStringList{"B: ORTF – Aufnahmewinkel 94°, 75 %: 68°",
                                                             "A: Kugel 40 cm 0° – Aufnahmewinkel ≥ 180°, 75 %: 88°"};
        QTest::newRow("Blumlein and ORTF, English")
            << QList<int>{0, 90, 4} << QList<int>{17, 110, 2} << "en_GB.UTF-8"
            << QStringList{"B: Blumlein – Recording angle 92°, 75 %: 66°", "A: ORTF – Recording angle 94°, 75 %: 68°"};
    }
    void comparedCurvesInOneChart()
    {
        QFETCH(QList<int>, b);
        QFETCH(QList<int>, a);
        QFETCH(QString, language);
        QFETCH(QStringList, legend);
        const QString file =
            chartFile({"--curve", "--micab", QString::number(b[0]), "--micalpha", QString::number(b[1]), "--pattern",
                       QString::number(b[2]), "--compare", QStringLiteral("%1,%2,%3").arg(a[0]).arg(a[1]).arg(a[2])},
                      QStringLiteral("compared.svg"), {QStringLiteral("LANG=") + language});
        QVERIFY(!file.isEmpty());
        const Svg svg = readSvg(file);
        const QRectF plot = chart::curvePlot();
        // The points of a curve within the plot, where the chart puts them.
        const auto pointsOf = [&](const QList<int>& pair) {
            std::vector<QPointF> points;
            for (const planning::CurveRow& row : planning::curveOf(pair[0], pair[1], pair[2]).rows) {
                const QPointF point(plot.left() + row.sourceAngleDeg / 90.0 * plot.width(),
                                    plot.bottom() - row.shift / 150.0 * plot.height());
                if (point.y() >= plot.top()) {
                    points.push_back(point);
                }
            }
            return points;
        };
        // The one stroked path of a colour that runs through every point of the curve.
        const auto drawnThrough = [&](const std::vector<QPointF>& points, const QString& stroke, bool dashed) {
            for (size_t i = 0; i < svg.paths.size(); ++i) {
                if (svg.paths[i].first != stroke || svg.dashed[i] != dashed) {
                    continue;
                }
                const bool all = std::all_of(points.begin(), points.end(), [&](const QPointF& point) {
                    return std::any_of(svg.paths[i].second.begin(), svg.paths[i].second.end(), [&](const QPolygonF& p) {
                        return std::any_of(p.begin(), p.end(),
                                           [&](const QPointF& drawn) { return QLineF(drawn, point).length() < 0.01; });
                    });
                });
                if (all) {
                    return true;
                }
            }
            return false;
        };
        const std::vector<QPointF> curveB = pointsOf(b);
        const std::vector<QPointF> curveA = pointsOf(a);
        QVERIFY(curveB.size() > 40 && curveA.size() > 40);
        QVERIFY2(drawnThrough(curveB, QStringLiteral("#000000"), false), "B's curve is not drawn solid in black");
        QVERIFY2(drawnThrough(curveA, QStringLiteral("#1e5ac8"), true), "A's curve is not drawn dashed in blue");
        QVERIFY2(!drawnThrough(curveA, QStringLiteral("#000000"), false), "A's curve is drawn as B's");
        for (const QString& text : legend) {
            QVERIFY2(svg.texts.contains(text), qPrintable(text + QStringLiteral(" among ") + svg.texts.join(" | ")));
        }
    }

    // The 100 ° line of the cardioid chart in the PNG: on each row of axis angle, the table's last
    // spacing with a full angle of 100 ° or more is where the line's pixels are. The PNG is drawn at
    // 300 dpi for the sheet's size, anti-aliased, and says so.
    void pngLineWhereTheTableIs()
    {
        QVERIFY(dir_.isValid());
        const QString file = chartFile({"--pattern", "2"}, QStringLiteral("chart.png"));
        QVERIFY(!file.isEmpty());
        const QImage image(file);
        QCOMPARE(image.size(), chart::pngSize(chart::kPatternChartWidth, chart::kPatternChartHeight));
        QVERIFY2(image.width() >= 3200, qPrintable(QString::number(image.width())));
        QCOMPARE(image.dotsPerMeterX(), 11811);
        QCOMPARE(image.dotsPerMeterY(), 11811);
        const chart::PatternChart c = chart::patternChartOf(2, std::nullopt, std::nullopt);
        const Table& table = tableOf(2);
        int rows = 0;
        int found = 0;
        int soft = 0;
        for (int alpha = c.views[0].axisAngleDeg.first; alpha <= c.views[0].axisAngleDeg.last; ++alpha) {
            int last = -1;
            for (int ab = 0; ab <= 300 && table.at(0, ab, alpha) >= 100; ++ab) {
                last = ab;
            }
            if (last < 0 || last >= c.views[0].spacingCm.last) {
                continue;
            }
            ++rows;
            const QPointF at = chart::pointOf(c, 0, last, alpha) * chart::kPngScale;
            const int x = int(std::lround(at.x()));
            const int y = int(std::lround(at.y()));
            bool dark = false;
            bool partial = false;
            for (int dx = -6; dx <= 6; ++dx) {
                const int grey = qGray(image.pixel(x + dx, y));
                dark = dark || grey < 80;
                partial = partial || (grey > 90 && grey < 200);
            }
            found += dark ? 1 : 0;
            soft += dark && partial ? 1 : 0;
        }
        qInfo() << found << "of" << rows << "rows show the 100 ° line where the table has it," << soft
                << "with soft edges";
        QVERIFY(rows > 100);
        // The label's gap takes a few rows of the line.
        QVERIFY2(found * 10 > rows * 9, qPrintable(QStringLiteral("%1 of %2").arg(found).arg(rows)));
        QVERIFY2(soft * 10 > found * 7, qPrintable(QStringLiteral("%1 of %2").arg(soft).arg(found)));
    }

    // The sheet's texts are drawn without a display: the titles hold dark pixels in the PNG, and the
    // SVG holds the texts, the axis titles and the line about the model.
    void textIsDrawn()
    {
        QVERIFY(dir_.isValid());
        const QStringList curve{"--curve", "--micab", "17", "--micalpha", "110", "--pattern", "2"};
        const QString png = chartFile(curve, QStringLiteral("curve.png"));
        QVERIFY(!png.isEmpty());
        const QImage image(png);
        QVERIFY(!image.isNull());
        int dark = 0;
        for (int y = int(16 * chart::kPngScale); y < int(42 * chart::kPngScale); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        QVERIFY2(dark > 1500, qPrintable(QString::number(dark)));
        const QString assumptions = QStringLiteral("Modell, keine Messung: ebene Welle (343 m/s), Mikrofone erster "
                                                   "Ordnung, feste Polynome für Laufzeit- und Pegelanteil; Raum, "
                                                   "Entfernung und reale Kapseln fehlen.");
        const QStringList curveTexts = readSvg(chartFile(curve, QStringLiteral("curve.svg"))).texts;
        for (const QString& text : {QStringLiteral("Lokalisationskurve – 17 cm, 110°, Niere"),
                                    QStringLiteral("34° → 68°"), QStringLiteral("47° → 94°"), assumptions}) {
            QVERIFY2(curveTexts.contains(text), qPrintable(text));
        }
        const QStringList patternTexts =
            readSvg(chartFile({"--pattern", "2", "--micab", "17", "--micalpha", "110"}, QStringLiteral("ortf.svg")))
                .texts;
        for (const QString& text :
             {QStringLiteral("Achsenwinkel (°)"), QStringLiteral("Abstand (cm)"), QStringLiteral("17 cm, 110°: 94°"),
              QStringLiteral("Markiert: 17 cm, 110°, Niere – Aufnahmewinkel 94°, 75 %: 68°"), assumptions}) {
            QVERIFY2(patternTexts.contains(text), qPrintable(text));
        }
        QVERIFY(!patternTexts.contains(QStringLiteral("Winkel (°)")));
    }

    // A pair that never reaches full localisation, 35 cm omni: its full angle is written as the
    // wording writes the widest angle, in the curve sheet's line of results, in the mark and in the
    // "Markiert:" line, and the pattern is named as the wording names it, in the titles too.
    void widestAngleAsWorded()
    {
        QVERIFY(dir_.isValid());
        const Table& table = tableOf(0);
        const planning::Angles angles{table.at(1, 35, 0), table.at(0, 35, 0)};
        QVERIFY2(planning::atLeast(angles.angle100), qPrintable(QString::number(angles.angle100)));
        QVERIFY(angles.angle75 > 0);
        const auto worded = [](int degrees) { return QString::fromStdString(planning::chartAngle(degrees)); };
        const QString omni =
            QString::fromUtf8(planning::patternName(0).data(), qsizetype(planning::patternName(0).size()));

        const QStringList curveTexts =
            readSvg(chartFile({"--curve", "--micab", "35", "--micalpha", "0", "--pattern", "0"},
                              QStringLiteral("omni35.curve.svg")))
                .texts;
        for (const QString& text : {QStringLiteral("Lokalisationskurve – 35 cm, 0°, ") + omni,
                                    QStringLiteral("Aufnahmewinkel ") + worded(angles.angle100) +
                                        QStringLiteral(", 75 %: ") + worded(angles.angle75)}) {
            QVERIFY2(curveTexts.contains(text), qPrintable(text + QStringLiteral(" among ") + curveTexts.join(" | ")));
        }

        const QStringList patternTexts =
            readSvg(chartFile({"--pattern", "0", "--micab", "35", "--micalpha", "0"}, QStringLiteral("omni35.svg")))
                .texts;
        for (const QString& text :
             {QStringLiteral("SRA 100 % – ") + omni, QStringLiteral("SRA 75 % – ") + omni,
              QStringLiteral("35 cm, 0°: ") + worded(angles.angle100),
              QStringLiteral("35 cm, 0°: ") + worded(angles.angle75),
              QStringLiteral("Markiert: 35 cm, 0°, ") + omni + QStringLiteral(" – Aufnahmewinkel ") +
                  worded(angles.angle100) + QStringLiteral(", 75 %: ") + worded(angles.angle75)}) {
            QVERIFY2(patternTexts.contains(text),
                     qPrintable(text + QStringLiteral(" among ") + patternTexts.join(" | ")));
        }
    }

    // The charts speak the language the environment asks for (LANGUAGE, then LC_ALL, LC_MESSAGES and
    // LANG): English where English comes before German, German otherwise, the C locale too. Each sheet's
    // texts, its SVG title and description among them, are in that language: an English sheet shares no
    // word with the German one but the units and words spelled alike.
    void languageFollowsTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<bool>("english");
        QTest::newRow("LANGUAGE=en, LANG=en_GB") << QStringList{"LANGUAGE=en", "LANG=en_GB.UTF-8"} << true;
        QTest::newRow("LANGUAGE=en:de over LANG=de_DE") << QStringList{"LANGUAGE=en:de", "LANG=de_DE.UTF-8"} << true;
        QTest::newRow("LANGUAGE=de:en over LANG=en_GB") << QStringList{"LANGUAGE=de:en", "LANG=en_GB.UTF-8"} << false;
        QTest::newRow("LC_MESSAGES=en_US over LANG=de_DE")
            << QStringList{"LC_MESSAGES=en_US.UTF-8", "LANG=de_DE.UTF-8"} << true;
        QTest::newRow("LC_ALL=fr_FR") << QStringList{"LC_ALL=fr_FR.UTF-8"} << false;
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << false;
    }
    void languageFollowsTheEnvironment()
    {
        QFETCH(QStringList, locale);
        QFETCH(bool, english);
        QVERIFY(dir_.isValid());
        // A locale missing on the machine would prove nothing: the run fails instead.
        for (const QString& setting : locale) {
            const QByteArray name = setting.section('=', 1).toLatin1();
            if (setting.startsWith(QLatin1String("LANGUAGE=")) || name == "C") {
                continue;
            }
            const locale_t installed = newlocale(LC_ALL_MASK, name.constData(), locale_t(nullptr));
            QVERIFY2(installed != locale_t(nullptr),
                     qPrintable(QStringLiteral("the locale %1 is not installed").arg(QString::fromLatin1(name))));
            freelocale(installed);
        }
        // A pair whose 75 % angle is never reached, and ORTF's curve.
        const QStringList pattern{"--pattern", "3", "--micab", "0", "--micalpha", "0"};
        const QStringList curve{"--curve", "--micab", "17", "--micalpha", "110", "--pattern", "2"};
        const auto textsOf = [&](const QStringList& asked) {
            return readSvg(chartFile(pattern, QStringLiteral("language.svg"), asked)).texts +
                   readSvg(chartFile(curve, QStringLiteral("language.curve.svg"), asked)).texts;
        };
        const QStringList texts = textsOf(locale);
        QVERIFY(texts.size() > 20);
        const std::pair<const char*, const char*> expected[] = {
            {"Aufnahmewinkel – Hyperniere", "Stereo recording angle (SRA) – Hypercardioid"},
            {"Abstand (cm)", "Spacing (cm)"},
            {"Achsenwinkel (°)", "Axis angle (°)"},
            {"0 cm, 0°: nicht erreicht", "0 cm, 0°: not reached"},
            {"Lokalisationskurve – 17 cm, 110°, Niere", "Localisation curve – 17 cm, 110°, Cardioid"},
            {"Aufnahmewinkel 94°, 75 %: 68°", "Recording angle 94°, 75 %: 68°"},
            {"Quellenwinkel (°)", "Source angle (°)"},
            {"Auslenkung (%)", "Phantom source shift (%)"},
            {"Laufzeitanteil", "time-difference share"},
            {"Pegelanteil", "level-difference share"},
        };
        for (const auto& [german, inEnglish] : expected) {
            const QString text = QString::fromUtf8(english ? inEnglish : german);
            QVERIFY2(texts.contains(text), qPrintable(text + QStringLiteral(" among ") + texts.join(" | ")));
        }
        if (!english) {
            return;
        }
        const auto wordsOf = [](const QStringList& list) {
            std::set<QString> words;
            const QRegularExpression word(QStringLiteral("\\p{L}+"));
            for (const QString& text : list) {
                for (auto match = word.globalMatch(text); match.hasNext();) {
                    words.insert(match.next().captured().toLower());
                }
            }
            return words;
        };
        const std::set<QString> germanWords = wordsOf(textsOf({QStringLiteral("LANG=C")}));
        // The units, and "in" that both languages spell alike.
        const std::set<QString> shared{"cm", "m", "s", "in", "sra"};
        for (const QString& word : wordsOf(texts)) {
            QVERIFY2(!germanWords.count(word) || shared.count(word), qPrintable(word + " is German"));
        }
    }

    // The longer words of either language stay on the sheet: nothing is drawn in its right margin, where
    // a text too long for its row would run out, nor in its bottom margin, nor in its left margin,
    // where the up axis's title stands nearest to the edge. The curve of a pair whose 75 % angle is
    // never reached has the longest row under its plot.
    void textStaysOnTheSheet_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("sheet");
        const QStringList curve{"--curve", "--micab", "0", "--micalpha", "0", "--pattern", "3"};
        const QStringList pattern{"--pattern", "1", "--micab", "250", "--micalpha", "170"};
        const QSizeF curveSheet(chart::kCurveChartWidth, chart::kCurveChartHeight);
        const QSizeF patternSheet(chart::kPatternChartWidth, chart::kPatternChartHeight);
        for (const QString& language : {QStringLiteral("C"), QStringLiteral("en_GB.UTF-8")}) {
            QTest::addRow("curve, LANG=%s", qPrintable(language)) << curve << language << curveSheet;
            QTest::addRow("wide cardioid marked, LANG=%s", qPrintable(language)) << pattern << language << patternSheet;
            QTest::addRow("two curves compared, LANG=%s", qPrintable(language))
                << (curve + QStringList{"--compare", "300,180,1"}) << language << curveSheet;
        }
    }
    void textStaysOnTheSheet()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, language);
        QFETCH(QSizeF, sheet);
        QVERIFY(dir_.isValid());
        const QImage image(chartFile(options, QStringLiteral("margin.png"), {QStringLiteral("LANG=") + language}));
        QCOMPARE(image.size(), chart::pngSize(sheet.width(), sheet.height()));
        const int left = int(8 * chart::kPngScale);
        const int right = int((sheet.width() - 16) * chart::kPngScale);
        const int bottom = int((sheet.height() - 8) * chart::kPngScale);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (y < bottom && x >= left && x < right) {
                    continue;
                }
                QVERIFY2(qGray(image.pixel(x, y)) > 250,
                         qPrintable(QStringLiteral("drawn at (%1, %2) of %3 × %4 pixels")
                                        .arg(x)
                                        .arg(y)
                                        .arg(image.width())
                                        .arg(image.height())));
            }
        }
    }
};

QTEST_MAIN(TestSraChart)
#include "tst_sra_chart.moc"
