// The charts' clipping in plain numbers, on the box 10..20 by 10..20: the pieces of a line within it
// (a line cut at the plot's frame) and outside it (the gap a label cuts into its line). Lines are
// written "x,y x,y ...", pieces separated by " | ".
#include "cli/clipping.h"

#include <QTest>

using chart::clipping::Box;
using chart::clipping::Line;

namespace {

// The four values span 10..20 in x and in y, as the rows below require: the line at y 15 from 0 to
// 30 is cut at x 10 and 20.
constexpr Box kBox{10, 10, 20, 20};

// Points are split at spaces with empty parts skipped, so an empty text gives an empty line; in
// each point the text before the comma is x and the text after it is y.
Line lineOf(const QString& text)
{
    Line line;
    for (const QString& point : text.split(' ', Qt::SkipEmptyParts)) {
        line.push_back({point.section(',', 0, 0).toDouble(), point.section(',', 1, 1).toDouble()});
    }
    return line;
}

// Ten significant digits: the parameters along a segment are quotients, exact only to rounding.
QString textOf(const std::vector<Line>& pieces)
{
    QStringList texts;
    for (const Line& piece : pieces) {
        QStringList points;
        for (const auto& point : piece) {
            // 'g' with ten digits drops trailing zeros, so 10.0 prints as "10", as in the expected
            // texts.
            points << QString::number(point.x, 'g', 10) + ',' + QString::number(point.y, 'g', 10);
        }
        texts << points.join(' ');
    }
    // No pieces give an empty string, which the empty expectations match.
    return texts.join(QStringLiteral(" | "));
}

} // namespace

class TestChartClipping : public QObject
{
    Q_OBJECT

private slots:
    void pieces_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("within");  // clippedTo
        QTest::addColumn<QString>("outside"); // cutOut
        QTest::newRow("straight through") << "0,15 30,15"
                                          << "10,15 20,15"
                                          << "0,15 10,15 | 20,15 30,15";
        QTest::newRow("diagonal, corner to corner") << "5,5 25,25"
                                                    << "10,10 20,20"
                                                    << "5,5 10,10 | 20,20 25,25";
        QTest::newRow("wholly inside") << "12,12 18,12 18,18"
                                       << "12,12 18,12 18,18"
                                       << "";
        QTest::newRow("wholly outside") << "0,0 30,0 30,30"
                                        << ""
                                        << "0,0 30,0 30,30";
        // The line leaves through y 20 at x 12 and returns at x 18, so the part within is two
        // pieces and the part outside is one, keeping both vertices at y 25.
        QTest::newRow("leaves and comes back") << "12,15 12,25 18,25 18,15"
                                               << "12,15 12,20 | 18,20 18,15"
                                               << "12,20 12,25 18,25 18,20";
        QTest::newRow("comes in and ends inside") << "0,15 15,15 15,12"
                                                  << "10,15 15,15 15,12"
                                                  << "0,15 10,15";
        // The vertex 20,15 lies on the frame: touching it neither splits the piece within nor
        // yields a piece outside.
        QTest::newRow("a corner on the frame keeps one piece") << "15,15 20,15 15,12"
                                                               << "15,15 20,15 15,12"
                                                               << "";
        // The first two segments lie wholly outside, so the outside piece runs on unbroken until
        // the last segment enters at 20,15; pieces keep the line's direction, right to left.
        QTest::newRow("passes by, then through") << "0,5 30,5 30,15 0,15"
                                                 << "20,15 10,15"
                                                 << "0,5 30,5 30,15 20,15 | 10,15 0,15";
        // A lone point has no segment, so both results are empty although the point lies inside.
        QTest::newRow("one point") << "15,15"
                                   << ""
                                   << "";
    }
    void pieces()
    {
        QFETCH(QString, line);
        QFETCH(QString, within);
        QFETCH(QString, outside);
        QCOMPARE(textOf(chart::clipping::clippedTo(lineOf(line), kBox)), within);
        QCOMPARE(textOf(chart::clipping::cutOut(lineOf(line), kBox)), outside);
    }
};

QTEST_GUILESS_MAIN(TestChartClipping)
#include "tst_chart_clipping.moc"
