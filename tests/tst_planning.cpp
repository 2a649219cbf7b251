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
    std::vector<Angles> angles;
    Oracle()
    {
        angles.resize(
            static_cast<size_t>(model::kPatternCount * (model::kMaxAxisAngleDeg + 1) * (model::kMaxSpacingCm + 1)));
        for (int p = 0; p < model::kPatternCount; ++p) {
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
        return angles[static_cast<size_t>((p * (model::kMaxAxisAngleDeg + 1) + alpha) * (model::kMaxSpacingCm + 1) +
                                          ab)];
    }
};

} // namespace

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
        static Oracle oracle;
        const std::vector<Nearest> answer = nearestConfigurations(wanted, firstPattern, lastPattern);
        QCOMPARE(answer.size(), static_cast<size_t>((lastPattern - firstPattern + 1) * 19));
        size_t row = 0;
        for (int p = firstPattern; p <= lastPattern; ++p) {
            for (int alpha = 0; alpha <= 180; alpha += 10, ++row) {
                int best = 0;
                for (int ab = 1; ab <= model::kMaxSpacingCm; ++ab) {
                    if (std::abs(oracle.at(p, alpha, ab).angle100 - wanted) <
                        std::abs(oracle.at(p, alpha, best).angle100 - wanted)) {
                        best = ab;
                    }
                }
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
        const auto answer = nearestConfigurations(anglesOf(model::searchRecordingAngles(0, 110, 0.5f)).angle100, 2, 2);
        const auto xy =
            std::find_if(answer.begin(), answer.end(), [](const Nearest& n) { return n.axisAngleDeg == 110; });
        QVERIFY(xy != answer.end());
        QCOMPARE(xy->spacingCm, 0);
        QCOMPARE(QString(planning::kPresets[static_cast<size_t>(xy->preset)].caption), QString("XY 110°"));
        int named = 0;
        for (const Nearest& n : answer) {
            named += n.preset >= 0 ? 1 : 0;
        }
        QCOMPARE(named, 1);
    }

    void stageAngle_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("angle");
        QTest::newRow("16 m at 8 m: a right angle") << 16.0 << 8.0 << 90;
        QTest::newRow("10 m at 10 m: 53.13 rounds to 54") << 10.0 << 10.0 << 54;
        QTest::newRow("12 m at 10 m: 61.93 rounds to 62") << 12.0 << 10.0 << 62;
        QTest::newRow("8 m at 10 m: 43.60 rounds to 44") << 8.0 << 10.0 << 44;
        QTest::newRow("20 m at 6 m: 118.07 rounds to 118") << 20.0 << 6.0 << 118;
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
        const Curve curve = curveOf(17, 110, 2);
        for (const CurveRow& row : curve.rows) {
            const auto s = static_cast<float>(row.sourceAngleDeg);
            QCOMPARE(row.timeDifferenceMs, model::timeDifferenceMs(17, s));
            QCOMPARE(row.levelDifference, model::levelDifference(110, 0.5f, s));
            QCOMPARE(row.shift, model::phantomShiftPercent(row.timeDifferenceMs, row.levelDifference));
        }
        const struct {
            float shift;
            double degrees;
        } cases[] = {{0.0f, 0.0}, {50.0f, 15.0}, {75.0f, 22.5}, {100.0f, 30.0}, {150.0f, 30.0}, {99.0f, 29.7}};
        for (const auto& c : cases) {
            const double got = phantomSourceDeg(c.shift);
            QVERIFY2(std::fabs(got - c.degrees) < 1e-9, qPrintable(QString("%1 %: %2").arg(c.shift).arg(got)));
        }
    }
};

QTEST_APPLESS_MAIN(TestPlanning)
#include "tst_planning.moc"
