/*
 * Checks the planning layer against the recording-angle model. nearestConfigurations is compared,
 * row by row, with a brute-force search over every spacing, which Oracle builds once.
 * distinctAnswers is fed both hand-written rows parsed by rowsOf and rows from the real search,
 * and runsText flattens its runs for comparison. Further cases pin the rounding of the stage
 * angle, the curve's agreement with the model's difference functions, and the mapping of phantom
 * shift to degrees. Rows from nearestConfigurations are expected in pattern order, then by axis
 * angle from 0 to 180 in steps of 10, giving 19 rows per pattern.
 */
#include "model/recordingangle.h"
#include "planning/planning.h"
#include "planning/presets.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace planning;

namespace {

// The full and 75 % angles of every configuration, by the single search of the window (not the
// shared grid the answers use), [pattern][axis angle][spacing].
struct Oracle {
    // A flat table indexed through at(), sized for every whole axis angle even though only
    // multiples of 10 are filled; the other entries keep their default Angles.
    std::vector<Angles> angles;
    Oracle()
    {
        angles.resize(
            static_cast<size_t>(model::kPatternCount * (model::kMaxAxisAngleDeg + 1) * (model::kMaxSpacingCm + 1)));
        for (int p = 0; p < model::kPatternCount; ++p) {
            // Steps by 10 to match the 19 axis angles the answers report (0, 10, ..., 180).
            for (int alpha = 0; alpha <= model::kMaxAxisAngleDeg; alpha += 10) {
                for (int ab = 0; ab <= model::kMaxSpacingCm; ++ab) {
                    const auto result =
                        model::searchRecordingAngles(ab, alpha, model::kPatternCoefficients[static_cast<size_t>(p)]);
                    at(p, alpha, ab) = anglesOf(result);
                }
            }
        }
    }
    Angles& at(int p, int alpha, int ab)
    {
        // Row-major index with pattern outermost, then axis angle, then spacing, so moving alpha
        // by one moves kMaxSpacingCm + 1 entries.
        return angles[static_cast<size_t>((p * (model::kMaxAxisAngleDeg + 1) + alpha) * (model::kMaxSpacingCm + 1) +
                                          ab)];
    }
};

// Rows of nearest configurations written as "spacing,axis,pattern,angle75,angle100,preset;...".
std::vector<Nearest> rowsOf(const QString& text)
{
    std::vector<Nearest> rows;
    for (const QString& row : text.split(';', Qt::SkipEmptyParts)) {
        const QStringList v = row.split(',');
        // Values go into Nearest in the text's order, with the two angles forming the inner Angles
        // pair as angle75 then angle100.
        rows.push_back({v[0].toInt(), v[1].toInt(), v[2].toInt(), {v[3].toInt(), v[4].toInt()}, v[5].toInt()});
    }
    return rows;
}

// Runs as a row shows them: "spacing,first-last,pattern,angle100,preset,taken axis angle[,any]".
QString runsText(const std::vector<NearestRun>& runs)
{
    QStringList out;
    for (const NearestRun& r : runs) {
        // %8 is empty unless the run covers any axis angle, so only such runs end in ",any".
        out << QString("%1,%2-%3,%4,%5,%6,%7%8")
                   .arg(r.pair.spacingCm)
                   .arg(r.firstAxisAngleDeg)
                   .arg(r.lastAxisAngleDeg)
                   .arg(r.pair.pattern)
                   .arg(r.pair.angles.angle100)
                   .arg(r.pair.preset)
                   .arg(r.pair.axisAngleDeg)
                   .arg(r.anyAxisAngle ? ",any" : "");
    }
    return out.join(';');
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows that the slot of the
// same name reads with QFETCH.
class TestPlanning : public QObject
{
    Q_OBJECT

private slots:
    void nearestConfigurationsAgainstEverySpacing_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("firstPattern");
        QTest::addColumn<int>("lastPattern");
        QTest::newRow("100, all patterns") << 100 << 0 << 4;
        QTest::newRow("94, cardioid (ORTF's angle)") << 94 << 2 << 2;
        QTest::newRow("106, omni (the default's angle)") << 106 << 0 << 0;
        QTest::newRow("odd 61, between two steps") << 61 << 0 << 4;
        QTest::newRow("0, below every angle") << 0 << 0 << 4;
        QTest::newRow("180, never reached") << 180 << 1 << 3;
        QTest::newRow("40, figure-of-eight") << 40 << 4 << 4;
    }
    void nearestConfigurationsAgainstEverySpacing()
    {
        QFETCH(int, wanted);
        QFETCH(int, firstPattern);
        QFETCH(int, lastPattern);
        // Static, so the full search is built on the first data row and reused by the rows after
        // it.
        static Oracle oracle;
        const std::vector<Nearest> answer = nearestConfigurations(wanted, firstPattern, lastPattern);
        // 19 rows per pattern, one for each axis angle from 0 to 180 in steps of 10; for patterns
        // 0 to 4 that is 95 rows.
        QCOMPARE(answer.size(), static_cast<size_t>((lastPattern - firstPattern + 1) * 19));
        size_t row = 0;
        for (int p = firstPattern; p <= lastPattern; ++p) {
            for (int alpha = 0; alpha <= 180; alpha += 10, ++row) {
                // Starts at spacing 0 and moves only on a strictly smaller distance, so ties go to
                // the smallest spacing: if spacings 0 and 5 both hit wanted exactly, 0 is
                // expected.
                int best = 0;
                for (int ab = 1; ab <= model::kMaxSpacingCm; ++ab) {
                    if (std::abs(oracle.at(p, alpha, ab).angle100 - wanted) <
                        std::abs(oracle.at(p, alpha, best).angle100 - wanted)) {
                        best = ab;
                    }
                }
                // Stays -1 when no preset shares this spacing, axis angle and pattern; if several
                // did, the last index would be expected.
                int preset = -1;
                for (size_t i = 0; i < planning::kPresets.size(); ++i) {
                    if (planning::kPresets[i].spacingCm == best && planning::kPresets[i].axisAngleDeg == alpha &&
                        planning::kPresets[i].pattern == p) {
                        preset = static_cast<int>(i);
                    }
                }
                const Nearest& got = answer[row];
                const QString where = QString("pattern %1, axis %2").arg(p).arg(alpha);
                QVERIFY2(got.pattern == p && got.axisAngleDeg == alpha, qPrintable(where));
                QVERIFY2(got.spacingCm == best,
                         qPrintable(where + QString(": spacing %1, expected %2").arg(got.spacingCm).arg(best)));
                // Both angles must be the ones the best spacing's own search gives, not just a
                // full angle equally close.
                QVERIFY2(got.angles.angle100 == oracle.at(p, alpha, best).angle100 &&
                             got.angles.angle75 == oracle.at(p, alpha, best).angle75,
                         qPrintable(where));
                QVERIFY2(got.preset == preset, qPrintable(where + QString(": preset %1").arg(got.preset)));
            }
        }
    }

    // The presets are found where the answer lands on them: ORTF's 94 degrees on cardioid at 110
    // degrees is reached first at a smaller spacing, XY 110 at 0 cm is the smallest there is.
    void nearestNamesThePresetItLandsOn()
    {
        // The wanted angle is the full angle of XY 110 itself: spacing 0, axis 110, coefficient
        // 0.5, the coefficient curveInRealUnits uses with pattern 2.
        const auto answer = nearestConfigurations(anglesOf(model::searchRecordingAngles(0, 110, 0.5f)).angle100, 2, 2);
        const auto xy =
            std::find_if(answer.begin(), answer.end(), [](const Nearest& n) { return n.axisAngleDeg == 110; });
        QVERIFY(xy != answer.end());
        // Spacing 0 hits the wanted angle exactly and ties go to the smallest spacing, so no
        // larger spacing can be chosen at axis 110.
        QCOMPARE(xy->spacingCm, 0);
        QCOMPARE(QString(planning::kPresets[static_cast<size_t>(xy->preset)].caption), QString("XY 110°"));
        int named = 0;
        for (const Nearest& n : answer) {
            named += n.preset >= 0 ? 1 : 0;
        }
        // Across all 19 rows, only the XY row lands on a preset.
        QCOMPARE(named, 1);
    }

    // Neighbouring axis angles with the same answer are said once; a preset inside a run is the pair
    // the row takes; a run is broken by a different spacing, either angle, a pattern, or a gap in the
    // axis angles looked at.
    void distinctAnswersCollapse_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("runs");
        // Rows at 10, 20 and 30 share spacing 14 and both angles, so they merge into run 10-30,
        // which takes axis 10. Rows 0 and 40 differ in spacing and stand alone.
        QTest::newRow("a middle run, first axis angle taken")
            << "20,0,2,60,100,-1;14,10,2,70,100,-1;14,20,2,70,100,-1;14,30,2,70,100,-1;9,40,2,70,100,-1"
            << "20,0-0,2,100,-1,0;14,10-30,2,100,-1,10;9,40-40,2,100,-1,40";
        // The middle row carries preset 4, so the merged run reports axis 110 and preset 4 rather
        // than its first axis angle.
        QTest::newRow("a preset inside a run is taken") << "17,100,2,72,96,-1;17,110,2,72,96,4;17,120,2,72,96,-1"
                                                        << "17,100-120,2,96,4,110";
        QTest::newRow("same spacing, another 75 % angle") << "0,0,1,-1,180,-1;0,10,1,120,180,-1"
                                                          << "0,0-0,1,180,-1,0;0,10-10,1,180,-1,10";
        QTest::newRow("same spacing, another full angle") << "5,0,3,60,100,-1;5,10,3,60,102,-1"
                                                          << "5,0-0,3,100,-1,0;5,10-10,3,102,-1,10";
        QTest::newRow("a gap in the axis angles ends a run") << "30,50,2,70,98,-1;30,70,2,70,98,-1"
                                                             << "30,50-50,2,98,-1,50;30,70-70,2,98,-1,70";
        QTest::newRow("the next pattern starts anew") << "40,180,0,60,110,-1;40,0,1,60,110,-1"
                                                      << "40,180-180,0,110,-1,180;40,0-0,1,110,-1,0";
    }
    void distinctAnswersCollapse()
    {
        QFETCH(QString, rows);
        QFETCH(QString, runs);
        // The runs are compared as one joined string, so order, ranges and taken pairs must all
        // match.
        QCOMPARE(runsText(distinctAnswers(rowsOf(rows))), runs);
    }

    // From the search itself: omnis, whose axis angle changes nothing, give one row for every wanted
    // angle (the presets ab 35 cm and ab 65 cm kept), while the other patterns' rows stay whole where
    // they differ.
    void distinctAnswersOfTheSearch_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("runs");
        // For omni, wanting 74 degrees expects spacing 86 and a single run over every axis angle,
        // marked any.
        QTest::newRow("omni 74") << 74 << 0 << "86,0-180,0,74,-1,0,any";
        QTest::newRow("omni 106, ab 65 cm") << 106 << 0 << "65,0-180,0,106,1,0,any";
        QTest::newRow("omni 180, ab 35 cm's angle") << 180 << 0 << "0,0-180,0,180,-1,0,any";
        QTest::newRow("wide cardioid 180: a run of some axis angles") << 180 << 1 << "0,0-130,1,180,-1,0";
    }
    void distinctAnswersOfTheSearch()
    {
        QFETCH(int, wanted);
        QFETCH(int, pattern);
        QFETCH(QString, runs);
        const std::vector<NearestRun> got = distinctAnswers(nearestConfigurations(wanted, pattern, pattern));
        // Only the first run is compared; for omni it must also be the only run, which is checked
        // below.
        QCOMPARE(runsText(got).section(';', 0, 0), runs);
        if (pattern == 0) {
            QCOMPARE(got.size(), size_t(1));
        }
    }

    // Where every axis angle gives another answer, nothing collapses: each of the 19 rows stays.
    void distinctAnswersKeepRowsThatDiffer_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("pattern");
        QTest::newRow("cardioid 100") << 100 << 2;
        QTest::newRow("cardioid 94, ORTF's angle") << 94 << 2;
        QTest::newRow("figure-of-eight 90") << 90 << 4;
        QTest::newRow("hypercardioid 120") << 120 << 3;
    }
    void distinctAnswersKeepRowsThatDiffer()
    {
        QFETCH(int, wanted);
        QFETCH(int, pattern);
        const std::vector<Nearest> rows = nearestConfigurations(wanted, pattern, pattern);
        const std::vector<NearestRun> runs = distinctAnswers(rows);
        // No two neighbouring rows share an answer here, so each row becomes its own run.
        QCOMPARE(runs.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(runs[i].pair.spacingCm, rows[i].spacingCm);
            QCOMPARE(runs[i].pair.axisAngleDeg, rows[i].axisAngleDeg);
            QCOMPARE(runs[i].pair.preset, rows[i].preset);
            // Each run covers a single axis angle and keeps that row's pair unchanged.
            QCOMPARE(runs[i].firstAxisAngleDeg, runs[i].lastAxisAngleDeg);
            QVERIFY(!runs[i].anyAxisAngle);
        }
    }

    void stageAngle_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("angle");
        // The named exact values equal 2·atan(width / (2·distance)), for example 2·atan(8/8) = 90.
        // Each expected result is the nearest even degree: 53.13 gives 54 because it is nearer 54
        // than 52, and 118.07 gives 118.
        QTest::newRow("16 m at 8 m: a right angle") << 16.0 << 8.0 << 90;
        QTest::newRow("10 m at 10 m: 53.13 rounds to 54") << 10.0 << 10.0 << 54;
        QTest::newRow("12 m at 10 m: 61.93 rounds to 62") << 12.0 << 10.0 << 62;
        QTest::newRow("8 m at 10 m: 43.60 rounds to 44") << 8.0 << 10.0 << 44;
        QTest::newRow("20 m at 6 m: 118.07 rounds to 118") << 20.0 << 6.0 << 118;
        // 0.01 m at 100 m is about 0.006 degrees and must give 0; 1000 m at 1 mm is just under 180
        // and must give 180.
        QTest::newRow("a point far away") << 0.01 << 100.0 << 0;
        QTest::newRow("wide and close: 180") << 1000.0 << 0.001 << 180;
    }
    void stageAngle()
    {
        QFETCH(double, width);
        QFETCH(double, distance);
        QFETCH(int, angle);
        QCOMPARE(stageAngleDeg(width, distance), angle);
    }

    // The curve's differences are the model's own, and the position on the loudspeaker base follows
    // the shift up to the loudspeaker.
    void curveInRealUnits()
    {
        // Spacing 17 cm, axis angle 110 and pattern 2, checked against the model with coefficient
        // 0.5.
        const Curve curve = curveOf(17, 110, 2);
        for (const CurveRow& row : curve.rows) {
            const auto s = static_cast<float>(row.sourceAngleDeg);
            // QCOMPARE on floats uses Qt's fuzzy comparison, so these must agree only to float
            // precision.
            QCOMPARE(row.timeDifferenceMs, model::timeDifferenceMs(17, s));
            QCOMPARE(row.levelDifference, model::levelDifference(110, 0.5f, s));
            // The shift is recomputed from the row's own two differences, so it must match them,
            // not fresh model values.
            QCOMPARE(row.shift, model::phantomShiftPercent(row.timeDifferenceMs, row.levelDifference));
        }
        const struct {
            float shift;
            double degrees;
        } cases[] = {{0.0f, 0.0}, {50.0f, 15.0}, {75.0f, 22.5}, {100.0f, 30.0}, {150.0f, 30.0}, {99.0f, 29.7}};
        for (const auto& c : cases) {
            const double got = phantomSourceDeg(c.shift);
            // The tolerance of 1e-9 absorbs floating-point error, for example in 99 × 0.3.
            QVERIFY2(std::fabs(got - c.degrees) < 1e-9, qPrintable(QString("%1 %: %2").arg(c.shift).arg(got)));
        }
    }
};

// QTEST_APPLESS_MAIN builds main without creating a QApplication.
QTEST_APPLESS_MAIN(TestPlanning)
#include "tst_planning.moc"
