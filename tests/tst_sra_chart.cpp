// The charts of sra-table against its own table: the lines of the SVG lie on the configurations of
// their labelled angle, the PNG shows one line where the table puts it, the curve chart's text is
// drawn.
#include "tools/srachart.h"

#include <QFile>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace {

constexpr int kAxisAngles = 181;

QByteArray run(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(SRA_TABLE_PATH), arguments);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning() << "sra-table" << arguments << "failed:" << tool.readAllStandardError();
        return {};
    }
    return tool.readAllStandardOutput();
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

Table tableOf(int pattern)
{
    Table table;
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

using Points = std::vector<QPointF>;

// The lines of one SVG file by label and colour: each path drawn before a text "N °" of its colour
// belongs to that label.
std::map<std::pair<QString, QString>, Points> labelledLines(const QString& file)
{
    QFile svg(file);
    if (!svg.open(QIODevice::ReadOnly)) {
        return {};
    }
    std::map<std::pair<QString, QString>, Points> lines;
    std::map<QString, Points> pending; // by stroke colour
    QStringList strokes;               // of the enclosing groups
    QXmlStreamReader xml(&svg);
    const QRegularExpression label(QStringLiteral("^\\d+ °$"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("g")) {
            strokes.push_back(xml.attributes().value("stroke").toString());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            strokes.pop_back();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("path") && !strokes.isEmpty()) {
            Points& points = pending[strokes.back()];
            points.clear();
            const auto numbers =
                xml.attributes().value("d").toString().split(QRegularExpression("[ ,MLZ]+"), Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
                points.emplace_back(numbers[i].toDouble(), numbers[i + 1].toDouble());
            }
        } else if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
            const QString colour = xml.attributes().value("fill").toString();
            const QString text = xml.readElementText();
            if (label.match(text).hasMatch() && !pending[colour].empty()) {
                lines[{text, colour}] = pending[colour];
                pending[colour].clear();
            }
        }
    }
    if (xml.hasError()) {
        qWarning() << "SVG does not read:" << xml.errorString();
        return {};
    }
    return lines;
}

} // namespace

class TestSraChart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;

private slots:
    // Every point of a labelled line lies within one grid step (1 cm, 1 degree) of a configuration
    // whose angle, from the table, is the line's value; where the table steps over that value between
    // two neighbours, the point lies between a smaller and a larger angle.
    void svgLinesLieOnTheirAngle_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("panel"); // 0 full angle, 1 the 75 % angle
        QTest::addColumn<int>("level");
        QTest::newRow("cardioid 60") << 2 << 0 << 60;
        QTest::newRow("cardioid 100") << 2 << 0 << 100;
        QTest::newRow("cardioid 140") << 2 << 0 << 140;
        QTest::newRow("cardioid 180") << 2 << 0 << 180;
        QTest::newRow("cardioid 75 %, 80") << 2 << 1 << 80;
        QTest::newRow("omni 100") << 0 << 0 << 100;
        QTest::newRow("omni 75 %, 120") << 0 << 1 << 120;
        QTest::newRow("figure-of-eight 90") << 4 << 0 << 90;
    }
    void svgLinesLieOnTheirAngle()
    {
        QFETCH(int, pattern);
        QFETCH(int, panel);
        QFETCH(int, level);
        QVERIFY(dir_.isValid());
        const QString file = dir_.filePath(QStringLiteral("chart%1.svg").arg(pattern));
        QCOMPARE(run({"--chart", file, "--pattern", QString::number(pattern)}), QByteArray());
        const Table table = tableOf(pattern);
        QCOMPARE(table.angle100.size(), size_t(301 * kAxisAngles));
        const auto lines = labelledLines(file);
        const QString colour = panel == 0 ? QStringLiteral("#343434") : QStringLiteral("#ff3434");
        const auto line = lines.find({QString::number(level) + QStringLiteral(" °"), colour});
        QVERIFY2(line != lines.end(), "no line with that label");
        const Points& points = line->second;
        QVERIFY2(points.size() > 50, qPrintable(QString::number(points.size())));
        for (const QPointF& point : points) {
            const double ab = (point.x() - chart::xOfSpacing(panel, 0)) / chart::kPixelsPerCm;
            const double alpha = (chart::yOfAxisAngle(0) - point.y()) / chart::kPixelsPerDeg;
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
            QVERIFY2(equal || (below && above),
                     qPrintable(QStringLiteral("point (%1 cm, %2°) of the %3° line").arg(ab).arg(alpha).arg(level)));
        }
    }

    // Every line keeps a label of its own that no other label covers: on the line, hiding no point of
    // another line, or below the plot, joined by a leader to a point of its line.
    void labelsReadable_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<bool>("marked");
        QTest::newRow("omni") << 0 << false;
        QTest::newRow("wide cardioid") << 1 << false;
        QTest::newRow("cardioid") << 2 << false;
        QTest::newRow("cardioid, ORTF marked") << 2 << true;
        QTest::newRow("hypercardioid") << 3 << false;
        QTest::newRow("figure-of-eight") << 4 << false;
    }
    void labelsReadable()
    {
        QFETCH(int, pattern);
        QFETCH(bool, marked);
        QVERIFY(dir_.isValid());
        const QString file = dir_.filePath(QStringLiteral("labels%1.svg").arg(pattern));
        QStringList arguments{"--chart", file, "--pattern", QString::number(pattern)};
        if (marked) {
            arguments << "--micab"
                      << "17"
                      << "--micalpha"
                      << "110";
        }
        QCOMPARE(run(arguments), QByteArray());
        const auto lines = labelledLines(file);
        const std::vector<chart::LabelPlace> places = chart::patternChartLabels(pattern, marked, 17, 110);

        QCOMPARE(places.size(), lines.size());
        for (size_t i = 0; i < places.size(); ++i) {
            const chart::LabelPlace& place = places[i];
            const QString what = QStringLiteral("label %1 ° in panel %2").arg(place.level).arg(place.panel);
            for (size_t j = 0; j < i; ++j) {
                QVERIFY2(!places[j].box.intersects(place.box),
                         qPrintable(what + QStringLiteral(" overlaps %1 °").arg(places[j].level)));
            }
            const QString colour = place.panel == 0 ? QStringLiteral("#343434") : QStringLiteral("#ff3434");
            const auto own = lines.find({QString::number(place.level) + QStringLiteral(" °"), colour});
            QVERIFY2(own != lines.end(), qPrintable(what + QStringLiteral(" has no line")));
            const QRectF plot(chart::xOfSpacing(place.panel, 0), chart::yOfAxisAngle(180), chart::kPlotWidth,
                              chart::kPlotHeight);
            if (place.outside) {
                QVERIFY2(place.box.top() >= plot.bottom() && place.box.bottom() <= plot.bottom() + chart::kLabelStrip &&
                             place.box.left() >= plot.left() && place.box.right() <= plot.right(),
                         qPrintable(what + QStringLiteral(" is not in the strip below the plot")));
                QVERIFY2(std::any_of(own->second.begin(), own->second.end(),
                                     [&](const QPointF& point) { return QLineF(point, place.anchor).length() < 0.5; }),
                         qPrintable(what + QStringLiteral(": its leader does not start on its line")));
                continue;
            }
            QVERIFY2(plot.contains(place.box), qPrintable(what + QStringLiteral(" leaves the plot")));
            QVERIFY2(
                std::any_of(own->second.begin(), own->second.end(),
                            [&](const QPointF& point) { return QLineF(point, place.box.center()).length() < 0.5; }),
                qPrintable(what + QStringLiteral(" is not on its line")));
            for (const auto& [key, points] : lines) {
                if (key.second != colour || key.first == own->first.first) {
                    continue;
                }
                for (const QPointF& point : points) {
                    QVERIFY2(!place.box.contains(point),
                             qPrintable(what + QStringLiteral(" hides the line ") + key.first));
                }
            }
        }
    }

    // The 100 ° line of the cardioid chart in the PNG: on each row of axis angle, the table's last
    // spacing with a full angle of 100 ° or more is where the line's pixels are.
    void pngLineWhereTheTableIs()
    {
        QVERIFY(dir_.isValid());
        const QString file = dir_.filePath(QStringLiteral("chart.png"));
        QCOMPARE(run({"--chart", file, "--pattern", "2"}), QByteArray());
        const QImage image(file);
        QCOMPARE(image.size(), QSize(int(chart::kPatternChartWidth), int(chart::kPatternChartHeight)));
        const Table table = tableOf(2);
        const QRgb line = qRgb(52, 52, 52);
        int rows = 0;
        int found = 0;
        for (int alpha = 0; alpha <= 180; ++alpha) {
            int last = -1;
            for (int ab = 0; ab <= 300 && table.at(0, ab, alpha) >= 100; ++ab) {
                last = ab;
            }
            if (last < 0 || last == 300) {
                continue;
            }
            ++rows;
            const int x = int(std::lround(chart::xOfSpacing(0, last)));
            const int y = int(std::lround(chart::yOfAxisAngle(alpha)));
            bool dark = false;
            for (int dx = -2; dx <= 2; ++dx) {
                dark = dark || image.pixel(x + dx, y) == line;
            }
            found += dark ? 1 : 0;
        }
        qInfo() << found << "of" << rows << "rows show the 100 ° line where the table has it";
        QVERIFY(rows > 150);
        // Where the lines crowd, the white boxes of labels cover some rows of the line.
        QVERIFY2(found * 4 > rows * 3, qPrintable(QStringLiteral("%1 of %2").arg(found).arg(rows)));
    }

    // Text is really drawn without a display: the titles hold dark pixels, in both outputs.
    void textIsDrawn()
    {
        QVERIFY(dir_.isValid());
        const QString png = dir_.filePath(QStringLiteral("curve.png"));
        QCOMPARE(run({"--chart", png, "--curve", "--micab", "17", "--micalpha", "110", "--pattern", "2"}),
                 QByteArray());
        const QImage image(png);
        QVERIFY(!image.isNull());
        int dark = 0;
        for (int y = 16; y < 42; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        QVERIFY2(dark > 300, qPrintable(QString::number(dark)));
        const QString svg = dir_.filePath(QStringLiteral("curve.svg"));
        QCOMPARE(run({"--chart", svg, "--curve", "--micab", "17", "--micalpha", "110", "--pattern", "2"}),
                 QByteArray());
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral(">Lokalisationskurve – 17 cm, 110 °, Niere<")));
        QVERIFY(text.contains(QStringLiteral(">34 ° → 68 °<")));
        QVERIFY(text.contains(QStringLiteral(">47 ° → 94 °<")));
    }
};

QTEST_MAIN(TestSraChart)
#include "tst_sra_chart.moc"
