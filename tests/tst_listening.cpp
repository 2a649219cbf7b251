// The listening render carries the model's numbers: for pairs of every pattern, each source's stretch
// of the loudspeaker render shows the model's time difference as the delay between the channels (by
// cross-correlation, to well under a microsecond) and its level difference as 20 ln of the channels'
// RMS ratio, with the polarity the gains' signs give. The headphone render is the loudspeaker render
// through the stored head responses, and those are what libmysofa reads from the measurements.
#include "audiocheck.h"
#include "model/recordingangle.h"
#include "planning/listening.h"

#include <QTest>

#include <mysofa.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace planning::listening;

namespace {

// One channel of one source's stretch.
std::vector<double> channelOf(const Render& r, size_t source, int channel)
{
    std::vector<double> x(kSegmentFrames);
    for (int n = 0; n < kSegmentFrames; ++n) {
        x[static_cast<size_t>(n)] =
            r.samples[2 * (source * kSegmentFrames + static_cast<size_t>(n)) + static_cast<size_t>(channel)];
    }
    return x;
}

double rms(const std::vector<double>& x)
{
    double sum = 0.0;
    for (const double v : x) {
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(x.size()));
}

} // namespace

class TstListening : public QObject
{
    Q_OBJECT

private slots:
    void carriesTheModelsNumbers_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("pattern");
        QTest::newRow("AB 65 cm, omni") << 65 << 0 << 0;
        QTest::newRow("ORTF") << 17 << 110 << 2;
        QTest::newRow("XY 110, coincident") << 0 << 110 << 2;
        QTest::newRow("wide cardioids 40 cm at 60") << 40 << 60 << 1;
        QTest::newRow("hypercardioids 30 cm at 90") << 30 << 90 << 3;
        QTest::newRow("figure-of-eight at 180, rear lobes") << 0 << 180 << 4;
        QTest::newRow("300 cm, omni") << 300 << 0 << 0;
    }

    void carriesTheModelsNumbers()
    {
        QFETCH(int, spacing);
        QFETCH(int, axis);
        QFETCH(int, pattern);
        const std::vector<double> sources = {-90, -75, -60, -45, -30, -15, 0, 7.5, 15, 30, 52, 60, 75, 90};
        const Render r = render(spacing, axis, pattern, sources, Mode::Loudspeakers);
        QCOMPARE(r.frames(), static_cast<int>(sources.size()) * kSegmentFrames);
        const float a = model::kPatternCoefficients[static_cast<size_t>(pattern)];
        for (size_t i = 0; i < sources.size(); ++i) {
            const double source = sources[i];
            const auto off = static_cast<float>(std::fabs(source));
            const std::vector<double> left = channelOf(r, i, 0);
            const std::vector<double> right = channelOf(r, i, 1);
            const QString where = QString("source %1: ").arg(source);

            // A source on the left reaches the left microphone first: the right channel lags.
            const double modelMs = model::timeDifferenceMs(spacing, off);
            const double wantedLag = (source < 0 ? 1.0 : -1.0) * modelMs * kSampleRate / 1000.0;
            const audiocheck::Match match = audiocheck::crossCorrelate(left, right);
            const double errorUs = std::fabs(match.lagFrames - wantedLag) / kSampleRate * 1e6;
            QVERIFY2(errorUs < 1.0, qPrintable(where + QString("delay %1 frames, the model's %2 (%3 us off)")
                                                           .arg(match.lagFrames, 0, 'f', 5)
                                                           .arg(wantedLag, 0, 'f', 5)
                                                           .arg(errorUs)));

            // The level difference, with the louder channel on the side the source is on.
            const double towards = source < 0 ? rms(left) : rms(right);
            const double away = source < 0 ? rms(right) : rms(left);
            const double measured = 20.0 * std::log(towards / away);
            const double modelLevel = model::levelDifference(axis, a, off);
            QVERIFY2(
                std::fabs(measured - modelLevel) < 0.01,
                qPrintable(where + QString("20 ln of the RMS ratio %1, the model's %2").arg(measured).arg(modelLevel)));

            // Polarity: the two gains of the pattern formula, signs kept.
            const double h = axis / 360.0 * model::kPi / 2.0;
            const double t = off * model::kPi / 180.0;
            const double product = (a + (1.0 - a) * std::cos(h - t)) * (a + (1.0 - a) * std::cos(h + t));
            QVERIFY2(
                match.sign == (product < 0 ? -1.0 : 1.0),
                qPrintable(where + QString("correlation sign %1, gains' product %2").arg(match.sign).arg(product)));
        }
        // One gain for the whole render: its loudest sample at -1 dBFS.
        float peak = 0.0f;
        for (const float v : r.samples) {
            peak = std::max(peak, std::fabs(v));
        }
        QCOMPARE(peak, static_cast<float>(kPeak));
    }

    // The rear lobe is reached: the figure-of-eight pair at 180 degrees gives inverted polarity for
    // sources beyond 45 degrees, so the table above sees both signs.
    void rearLobeInvertsPolarity()
    {
        const Pickup inside = pickupOf(0, 180, 4, 30.0);
        const Pickup behind = pickupOf(0, 180, 4, 60.0);
        QVERIFY(inside.leftGain * inside.rightGain > 0);
        QVERIFY(behind.leftGain * behind.rightGain < 0);
        QVERIFY(pickupOf(65, 0, 0, -30.0).rightDelayMs > 0 && pickupOf(65, 0, 0, -30.0).leftDelayMs == 0);
    }

    void sameSamplesEveryTime()
    {
        const Render a = render(17, 110, 2, defaultSources(), Mode::Headphones);
        const Render b = render(17, 110, 2, defaultSources(), Mode::Headphones);
        QVERIFY(a.samples == b.samples);
        QCOMPARE(a.sourcesDeg.size(), size_t(13));
        QCOMPARE(a.sourcesDeg.front(), -90.0);
        QCOMPARE(a.sourcesDeg.back(), 90.0);
        QVERIFY(a.samples != render(18, 110, 2, defaultSources(), Mode::Headphones).samples);
    }

    // Headphones: each loudspeaker channel through the responses from its loudspeaker to each ear,
    // summed per ear, computed here directly from the loudspeaker render.
    void headphonesAreTheLoudspeakersThroughTheHead()
    {
        const std::vector<double> sources = {-60, 0, 45};
        const Render speakers = render(17, 110, 2, sources, Mode::Loudspeakers);
        const Render ears = render(17, 110, 2, sources, Mode::Headphones);
        const HeadResponses h = headResponses();
        const double scale = ears.gain / speakers.gain;
        double worst = 0.0;
        int worstAt = 0;
        for (int n = 0; n < ears.frames(); ++n) {
            double l = 0.0;
            double r = 0.0;
            for (int k = 0; k < h.taps && k <= n; ++k) {
                const double sl = speakers.samples[2 * static_cast<size_t>(n - k)];
                const double sr = speakers.samples[2 * static_cast<size_t>(n - k) + 1];
                l += sl * h.leftToLeftEar[k] + sr * h.rightToLeftEar[k];
                r += sl * h.leftToRightEar[k] + sr * h.rightToRightEar[k];
            }
            const double e = std::max(std::fabs(l * scale - ears.samples[2 * static_cast<size_t>(n)]),
                                      std::fabs(r * scale - ears.samples[2 * static_cast<size_t>(n) + 1]));
            if (e > worst) {
                worst = e;
                worstAt = n;
            }
        }
        // Float samples on both sides: a few units in the last place of a sample near full scale.
        QVERIFY2(worst < 2e-6, qPrintable(QString("differs by %1 at frame %2").arg(worst).arg(worstAt)));
    }

    void storedResponsesAreTheMeasurements()
    {
        int error = 0;
        MYSOFA_HRTF* sofa = mysofa_load(SAW_SOFA_FILE, &error);
        QVERIFY(sofa != nullptr && error == MYSOFA_OK);
        const HeadResponses h = headResponses();
        QCOMPARE(h.taps, static_cast<int>(sofa->N));
        QCOMPARE(h.sampleRate, static_cast<int>(sofa->DataSamplingRate.values[0]));
        // The file keeps source positions as azimuth, elevation, distance; the left ear is receiver 0.
        QCOMPARE(QString(mysofa_getAttribute(sofa->SourcePosition.attributes, const_cast<char*>("Type"))),
                 QString("spherical"));
        QVERIFY(sofa->ReceiverPosition.values[1] > 0.0f && sofa->ReceiverPosition.values[4] < 0.0f);
        const auto measured = [&](float azimuth, unsigned ear) -> const float* {
            for (unsigned m = 0; m < sofa->M; ++m) {
                const float* p = &sofa->SourcePosition.values[3 * m];
                if (p[0] == azimuth && p[1] == 0.0f) {
                    return &sofa->DataIR.values[(m * 2 + ear) * sofa->N];
                }
            }
            return nullptr;
        };
        const float* wanted[4] = {measured(30, 0), measured(30, 1), measured(330, 0), measured(330, 1)};
        const float* stored[4] = {h.leftToLeftEar, h.leftToRightEar, h.rightToLeftEar, h.rightToRightEar};
        for (int i = 0; i < 4; ++i) {
            QVERIFY(wanted[i] != nullptr);
            QVERIFY2(std::equal(stored[i], stored[i] + h.taps, wanted[i]), qPrintable(QString("response %1").arg(i)));
        }
        mysofa_free(sofa);
    }
};

QTEST_GUILESS_MAIN(TstListening)
#include "tst_listening.moc"
