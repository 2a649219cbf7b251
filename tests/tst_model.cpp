/*
 * Checks the stereo recording-angle model against reference values: the single-precision pattern
 * coefficients, the time and level differences between the two microphones, the phantom-source
 * shift that combines them, and the search that steps the half-angle up to find where 75 % and 100
 * % shift are reached. Table-driven slots feed each row through QFETCH into COMPARE_REFERENCE,
 * which matches a float against a printed decimal or an exact hex bit pattern. Later slots check
 * that the search evaluates each step once, that SearchGrid agrees bit for bit with single
 * searches, and that whole() rounds and clamps.
 */
#include "exactfloat.h"
#include "model/recordingangle.h"
#include "model/searchgrid.h"
#include "planning/wording.h"

#include <QTest>

#include <cmath>

using namespace model;

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void patternCoefficientsAreSinglePrecision()
    {
        // Widened to double, these entries are not the decimals 0.667 and 0.334, so the table must
        // really hold floats.
        QCOMPARE(static_cast<double>(kPatternCoefficients[1]), 0.66699999570846558);
        QCOMPARE(static_cast<double>(kPatternCoefficients[3]), 0.33399999141693115);
        // The other entries are exact in float, so a plain float comparison is enough.
        QCOMPARE(kPatternCoefficients[0], 1.0f);
        QCOMPARE(kPatternCoefficients[2], 0.5f);
        QCOMPARE(kPatternCoefficients[4], 0.0f);
    }

    void timeDifference_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<float>("angle");
        QTest::addColumn<QString>("expected"); // as printed, or the bits where the print fits two floats
        QTest::newRow("65cm 30deg") << 65 << 30.0f << "0x1.e5217ep-1"; // printed 0.9475212
        QTest::newRow("65cm 90deg") << 65 << 90.0f << "1.8950437";
        QTest::newRow("100cm 30deg") << 100 << 30.0f << "1.4577248";
        QTest::newRow("300cm 90deg") << 300 << 90.0f << "8.746356";
        // A zero spacing or a zero angle must give exactly zero, not merely a small value.
        QTest::newRow("0cm 47deg") << 0 << 47.0f << "0.0";
        QTest::newRow("120cm 0deg") << 120 << 0.0f << "0.0";
    }
    void timeDifference()
    {
        QFETCH(int, spacing);
        QFETCH(float, angle);
        QFETCH(QString, expected);
        COMPARE_REFERENCE(timeDifferenceMs(spacing, angle), qPrintable(expected));
    }

    void levelDifference_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<float>("a");
        QTest::addColumn<float>("angle");
        QTest::addColumn<QString>("expected"); // as printed, or the bits where the print fits two floats
        QTest::newRow("110 cardioid 30") << 110 << 0.5f << 30.0f << "0x1.502ef8p+2"; // printed 5.252867
        QTest::newRow("110 cardioid 47") << 110 << 0.5f << 47.0f << "8.544157";
        QTest::newRow("110 cardioid 90") << 110 << 0.5f << 90.0f << "19.981213";
        QTest::newRow("90 cardioid 39") << 90 << 0.5f << 39.0f << "0x1.693e38p+2"; // printed 5.644423
        QTest::newRow("90 eight 33") << 90 << 0.0f << 33.0f << "11.031114";
        QTest::newRow("90 eight 46") << 90 << 0.0f << 46.0f << "18.343374";
        // The coefficient is taken from the table rather than written as a literal, so the stored
        // float is what gets tested.
        QTest::newRow("180 hyper 80, behind the null") << 180 << kPatternCoefficients[3] << 80.0f << "58.163933";
        QTest::newRow("180 eight 45, largest") << 180 << 0.0f << 45.0f << "270.65488";
        QTest::newRow("any angle 0") << 137 << kPatternCoefficients[1] << 0.0f << "0.0";
        // An axis angle of 0 gives no level difference whatever the pattern and angle; a = 1 does
        // the same for any axis.
        QTest::newRow("parallel axes") << 0 << 0.0f << 61.0f << "0.0";
        QTest::newRow("omni") << 150 << 1.0f << 61.0f << "0.0";
    }
    void levelDifference()
    {
        QFETCH(int, axis);
        QFETCH(float, a);
        QFETCH(float, angle);
        QFETCH(QString, expected);
        COMPARE_REFERENCE(model::levelDifference(axis, a, angle), qPrintable(expected));
    }

    void phantomShift_data()
    {
        QTest::addColumn<float>("dt");
        QTest::addColumn<float>("dL");
        QTest::addColumn<QString>("expected"); // as printed, or the bits where the print fits two floats
        QTest::newRow("centre") << 0.0f << 0.0f << "0.0";
        QTest::newRow("1.5 ms reaches 100 exactly") << 1.5f << 0.0f << "0x1.9p+6"; // printed 100.0
        QTest::newRow("1.0 ms") << 1.0f << 0.0f << "84.644646";
        QTest::newRow("1.1 ms") << 1.1f << 0.0f << "88.510185";
        QTest::newRow("0.5 ms") << 0.5f << 0.0f << "51.805584";
        // 18 dB alone stays below 100, while 1.5 ms alone reaches it exactly.
        QTest::newRow("18 dB just below 100") << 0.0f << 18.0f << "99.999992";
        QTest::newRow("10 dB") << 0.0f << 10.0f << "70.130508";
        QTest::newRow("5 dB") << 0.0f << 5.0f << "0x1.3ef8eap+5"; // printed 39.87154
        // The two shifts add: 51.805584 for 0.5 ms plus 39.87154 for 5 dB gives 91.677124.
        QTest::newRow("both add") << 0.5f << 5.0f << "91.677124";
        // These rows take their inputs from the model at the ends of its range, 180° with an eight
        // at 45° and 300 cm at 90°; the results far above 100 show the shift is not clamped.
        QTest::newRow("largest level") << 0.0f << model::levelDifference(180, 0.0f, 45.0f)
                                       << "0x1.913924p+19"; // printed 821705.1
        QTest::newRow("largest time") << timeDifferenceMs(300, 90.0f) << 0.0f << "84660.51";
    }
    void phantomShift()
    {
        QFETCH(float, dt);
        QFETCH(float, dL);
        QFETCH(QString, expected);
        COMPARE_REFERENCE(phantomShiftPercent(dt, dL), qPrintable(expected));
    }

    void polynomialReferencePoints()
    {
        // The fitted polynomials pass 75 and 100 at these published differences.
        const double tolerance = 0.05;
        // The tolerance allows for the fitted polynomials passing near, not exactly through, the
        // reference points.
        QVERIFY(std::fabs(levelShiftPercent(11.0f) - 75.0) < tolerance);
        QVERIFY(std::fabs(levelShiftPercent(18.0f) - 100.0) < tolerance);
        QVERIFY(std::fabs(timeShiftPercent(0.81f) - 75.0) < tolerance);
        QVERIFY(std::fabs(timeShiftPercent(1.5f) - 100.0) < tolerance);
        // 1.5 ms alone reaches the full shift exactly; 18 dB alone stays just below it.
        COMPARE_FLOAT_EXACT(phantomShiftPercent(1.5f, 0.0f), 100.0f);
        QVERIFY(phantomShiftPercent(0.0f, 18.0f) < 100.0f);
    }

    void recordingAngles_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("pattern");
        // With angle75 at 0 the search records only the 100 % call, so count is 1.
        QTest::addColumn<int>("angle75"); // 0: never reached
        QTest::addColumn<int>("angle100");
        QTest::addColumn<QString>("label100");
        // Labels are twice the step: 100 % reached at step 53 shows as 106.
        QTest::newRow("defaults") << 65 << 0 << 2 << 52 << 106 << "SRA 100% = 106 °";
        QTest::newRow("ab 35 cm") << 35 << 0 << 0 << 106 << 180 << "SRA 100% ≥ 180 °";
        QTest::newRow("ab 65 cm") << 65 << 0 << 0 << 52 << 106 << "SRA 100% = 106 °";
        QTest::newRow("XY 110") << 0 << 110 << 2 << 118 << 170 << "SRA 100% = 170 °";
        QTest::newRow("Blumlein") << 0 << 90 << 4 << 66 << 92 << "SRA 100% = 92 °";
        QTest::newRow("ORTF") << 17 << 110 << 2 << 68 << 94 << "SRA 100% = 94 °";
        QTest::newRow("NOS") << 30 << 90 << 2 << 56 << 78 << "SRA 100% = 78 °";
        QTest::newRow("300 omni") << 300 << 0 << 0 << 12 << 20 << "SRA 100% = 20 °";
        QTest::newRow("0 180 eight") << 0 << 180 << 4 << 32 << 46 << "SRA 100% = 46 °";
        QTest::newRow("0 180 hyper") << 0 << 180 << 3 << 52 << 78 << "SRA 100% = 78 °";
        QTest::newRow("0 2 eight, one step") << 0 << 2 << 4 << 178 << 178 << "SRA 100% = 178 °";
        QTest::newRow("nothing at all") << 0 << 0 << 1 << 0 << 180 << "SRA 100% ≥ 180 °";
        // Here 75 % is reached only at step 90, and 100 % never, so both labels read 180.
        QTest::newRow("0 63 cardioid, last step 75") << 0 << 63 << 2 << 180 << 180 << "SRA 100% ≥ 180 °";
        QTest::newRow("0 100 cardioid, last step 100") << 0 << 100 << 2 << 128 << 180 << "SRA 100% ≥ 180 °";
    }
    void recordingAngles()
    {
        QFETCH(int, spacing);
        QFETCH(int, axis);
        QFETCH(int, pattern);
        QFETCH(int, angle75);
        QFETCH(int, angle100);
        QFETCH(QString, label100);
        const SearchResult r = searchRecordingAngles(spacing, axis, kPatternCoefficients[static_cast<size_t>(pattern)]);
        // When 75 % is reached its call (kind 1) comes first; the 100 % call or the fallback (kind
        // 0) is always last.
        QCOMPARE(r.count, angle75 ? 2 : 1);
        if (angle75) {
            QCOMPARE(r.calls[0].kind, 1);
            QCOMPARE(labelValue(r.calls[0].halfAngle), angle75);
        }
        const AngleCall full = r.calls[static_cast<size_t>(r.count - 1)];
        QCOMPARE(full.kind, 0);
        const int n = labelValue(full.halfAngle);
        QCOMPARE(n, angle100);
        // In these rows a value of 180 comes with "≥" and every smaller one with "=".
        QCOMPARE(QString::fromStdString(planning::sceneLabel(100, n)), label100);
    }

    void tracesOfTheSearch()
    {
        // ORTF: 75 % crossed between 33 and 34, 100 % between 46 and 47.
        auto shift = [](int ab, int alpha, float a, int s) {
            const auto angle = static_cast<float>(s);
            // Step s stands for a half-angle of s degrees. For ORTF, 75 % is crossed between 33
            // and 34, so step 34 (label 68) is recorded; 100 % between 46 and 47 gives step 47
            // (label 94).
            return phantomShiftPercent(timeDifferenceMs(ab, angle), model::levelDifference(alpha, a, angle));
        };
        COMPARE_PRINTED(shift(17, 110, 0.5f, 33), "74.682037");
        COMPARE_PRINTED(shift(17, 110, 0.5f, 34), "76.693512");
        COMPARE_PRINTED(shift(17, 110, 0.5f, 46), "99.340721");
        COMPARE_FLOAT_EXACT(shift(17, 110, 0.5f, 47), 0x1.946478p+6f); // printed 101.09811
        const SearchResult ortf = searchRecordingAngles(17, 110, 0.5f);
        // 0.59341145 and 0.82030404 are 34° and 47° in radians, the steps found above.
        COMPARE_PRINTED(ortf.calls[0].halfAngle, "0.59341145");
        COMPARE_PRINTED(ortf.calls[1].halfAngle, "0.82030404");

        // The defaults, given to four decimals.
        const double tolerance = 5e-5;
        // The defaults cross 75 % at step 26 and 100 % at step 53, which gives the labels 52 and
        // 106.
        QVERIFY(std::fabs(shift(65, 0, 0.5f, 25) - 74.4520) < tolerance);
        QVERIFY(std::fabs(shift(65, 0, 0.5f, 26) - 76.2155) < tolerance);
        QVERIFY(std::fabs(shift(65, 0, 0.5f, 52) - 99.8003) < tolerance);
        COMPARE_PRINTED(shift(65, 0, 0.5f, 53), "100.40876");

        // 35 cm omni never gets to 100.
        COMPARE_PRINTED(shift(35, 0, 1.0f, 90), "85.49395");

        // Thresholds reached only at the last step.
        COMPARE_PRINTED(shift(0, 63, 0.5f, 89), "74.725861");
        COMPARE_PRINTED(shift(0, 63, 0.5f, 90), "75.636475");
        const SearchResult lastFor75 = searchRecordingAngles(0, 63, 0.5f);
        QCOMPARE(lastFor75.count, 2);
        // Step 90 reached 75 %, so its half-angle is recorded; 100 % was never reached, so the
        // second call is the fallback and step100 stays 0.
        COMPARE_PRINTED(lastFor75.calls[0].halfAngle, "1.5707951");
        COMPARE_FLOAT_EXACT(lastFor75.calls[1].halfAngle, kFallbackHalfAngle);
        QCOMPARE(lastFor75.step100, 0);

        COMPARE_PRINTED(shift(0, 100, 0.5f, 89), "99.213852");
        COMPARE_PRINTED(shift(0, 100, 0.5f, 90), "100.09472");
        const SearchResult lastFor100 = searchRecordingAngles(0, 100, 0.5f);
        // Step 90 is the first step at or above 100 %.
        QCOMPARE(lastFor100.step75, 64);
        QCOMPARE(lastFor100.step100, 90);
        COMPARE_PRINTED(lastFor100.calls[1].halfAngle, "1.5707951");
    }

    void fallbackIsNotStepNinety()
    {
        QCOMPARE(static_cast<double>(kFallbackHalfAngle), 1.5707999467849731);
        // Both map to the label 180, so only the bits tell the fallback from a step 90 that was
        // reached.
        QVERIFY(kFallbackHalfAngle != halfAngleOfStep(90));
        QCOMPARE(labelValue(kFallbackHalfAngle), 180);
    }

    void searchEvaluatesEachStepOnce()
    {
        int evaluations = 0;
        // searchWith takes the shift for each step, so counting its calls shows how many steps the
        // search evaluates.
        const SearchResult r = searchWith([&](int) {
            ++evaluations;
            return 0.0f;
        });
        QCOMPARE(evaluations, 90); // the first loop ends at 91, the second does not run
        QCOMPARE(r.count, 1);

        evaluations = 0;
        searchWith([&](int s) {
            ++evaluations;
            return s >= 1 ? 80.0f : 0.0f; // 75 at the first step, 100 never
        });
        // Still 90 evaluations when 75 % is reached at step 1: the search for 100 % goes on from
        // the next step without evaluating step 1 again.
        QCOMPARE(evaluations, 90); // the step that reached 75 % is not evaluated again
    }

    void labelValuesAreTwiceTheStep()
    {
        for (int s = 1; s <= 90; ++s) {
            // For example step 53 gives 106, step 90 gives 180.
            QCOMPARE(labelValue(halfAngleOfStep(s)), 2 * s);
        }
    }

    void sharedGridMatchesSingleSearches()
    {
        // Every configuration of the whole range, bit for bit.
        const SearchGrid grid({0, kMaxSpacingCm}, {0, kMaxAxisAngleDeg}, {0, kPatternCount - 1});
        int mismatches = 0;
        grid.forEach([&](int ab, int alpha, int p, const SearchResult& shared) {
            const SearchResult single = searchRecordingAngles(ab, alpha, kPatternCoefficients[static_cast<size_t>(p)]);
            const bool same = shared.count == single.count && shared.step75 == single.step75 &&
                              shared.step100 == single.step100 &&
                              shared.calls[0].halfAngle == single.calls[0].halfAngle &&
                              shared.calls[1].halfAngle == single.calls[1].halfAngle;
            // Every mismatch is counted, but only the first four are logged.
            if (!same && ++mismatches < 5) {
                qWarning("grid differs at %d cm, %d deg, pattern %d", ab, alpha, p);
            }
        });
        QCOMPARE(mismatches, 0);
    }

    void wholeRoundsAndClamps_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("down") << 362.44 << 362;
        // Halves round away from zero: 65.5 gives 66 and -2.5 gives -3.
        QTest::newRow("half away from zero") << 65.5 << 66;
        QTest::newRow("negative") << -2.5 << -3;
        // Values beyond the int range, infinities included, clamp to its ends; NaN gives 0.
        QTest::newRow("huge") << 1e300 << std::numeric_limits<int>::max();
        QTest::newRow("huge negative") << -1e300 << std::numeric_limits<int>::min();
        QTest::newRow("infinity") << double(INFINITY) << std::numeric_limits<int>::max();
        QTest::newRow("nan") << double(NAN) << 0;
    }
    void wholeRoundsAndClamps()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(whole(value), expected);
    }
};

// No QApplication is created, since no slot here needs widgets or an event loop.
QTEST_APPLESS_MAIN(TestModel)
#include "tst_model.moc"
