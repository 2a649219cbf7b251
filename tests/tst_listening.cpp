// The listening render carries the model's numbers: for pairs of every pattern, each source's stretch
// of the loudspeaker render shows the model's time difference as the delay between the channels (by
// cross-correlation, to well under a microsecond) and its level difference as 20 ln of the channels'
// RMS ratio, with the polarity the gains' signs give, at 44.1 and at 48 kHz. The headphone render is
// the loudspeaker render through the stored head responses, and those are the measurements libmysofa
// reads, diffuse-field equalised as computed here again from the whole set. The noise is pink from
// 20 Hz to 20 kHz, nothing below, and every burst fades in and out.
#include "audiocheck.h"
#include "model/recordingangle.h"
#include "planning/listening.h"
#include "spectrumcheck.h"

#include <QTest>

#include <mysofa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

using namespace planning::listening;

namespace {

// One channel of one source's stretch.
std::vector<double> channelOf(const Render& r, size_t source, int channel)
{
    const auto segment = static_cast<size_t>(timingAt(r.sampleRate).segmentFrames);
    std::vector<double> x(segment);
    for (size_t n = 0; n < segment; ++n) {
        x[n] = r.samples[2 * (source * segment + n) + static_cast<size_t>(channel)];
    }
    return x;
}

double rms(const std::vector<double>& x, size_t from = 0, size_t to = 0)
{
    to = to == 0 ? x.size() : to;
    double sum = 0.0;
    for (size_t n = from; n < to; ++n) {
        sum += x[n] * x[n];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

// A source's stretch as power per bin, 2^16 frames: under a hertz per bin at either rate.
constexpr size_t kAnalysisFrames = 65536;

std::vector<double> powerOf(const Render& r, size_t source, int channel)
{
    return spectrumcheck::powerSpectrum(channelOf(r, source, channel), kAnalysisFrames);
}

// The measured set through libmysofa: its file keeps source positions as azimuth, elevation,
// distance, and the left ear is receiver 0.
struct Sofa {
    MYSOFA_HRTF* hrtf = nullptr;
    Sofa()
    {
        int error = 0;
        hrtf = mysofa_load(SAW_SOFA_FILE, &error);
        if (error != MYSOFA_OK) {
            mysofa_free(hrtf);
            hrtf = nullptr;
        }
    }
    ~Sofa() { mysofa_free(hrtf); }
    Sofa(const Sofa&) = delete;
    Sofa& operator=(const Sofa&) = delete;

    std::vector<double> response(unsigned m, unsigned ear) const
    {
        const float* ir = &hrtf->DataIR.values[(m * 2 + ear) * hrtf->N];
        return {ir, ir + hrtf->N};
    }
    int at(float azimuth) const
    {
        for (unsigned m = 0; m < hrtf->M; ++m) {
            const float* p = &hrtf->SourcePosition.values[3 * m];
            if (p[0] == azimuth && p[1] == 0.0f) {
                return static_cast<int>(m);
            }
        }
        return -1;
    }
};

std::vector<double> responseOf(const float* taps, int count)
{
    return {taps, taps + count};
}

// The first frame at which a response reaches a tenth of its largest magnitude.
int onsetOf(const std::vector<double>& x)
{
    double peak = 0.0;
    for (const double v : x) {
        peak = std::max(peak, std::fabs(v));
    }
    int n = 0;
    while (std::fabs(x[static_cast<size_t>(n)]) < 0.1 * peak) {
        ++n;
    }
    return n;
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
        QTest::addColumn<int>("rate");
        for (const int rate : {kSampleRate, kVideoSampleRate}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1 at %2 Hz").arg(name).arg(rate)));
            };
            row("AB 65 cm, omni") << 65 << 0 << 0 << rate;
            row("ORTF") << 17 << 110 << 2 << rate;
            row("XY 110, coincident") << 0 << 110 << 2 << rate;
            row("wide cardioids 40 cm at 60") << 40 << 60 << 1 << rate;
            row("hypercardioids 30 cm at 90") << 30 << 90 << 3 << rate;
            row("figure-of-eight at 180, rear lobes") << 0 << 180 << 4 << rate;
            row("300 cm, omni") << 300 << 0 << 0 << rate;
        }
    }

    void carriesTheModelsNumbers()
    {
        QFETCH(int, spacing);
        QFETCH(int, axis);
        QFETCH(int, pattern);
        QFETCH(int, rate);
        const std::vector<double> sources = {-90, -75, -60, -45, -30, -15, 0, 7.5, 15, 30, 52, 60, 75, 90};
        const Render r = render(spacing, axis, pattern, sources, Mode::Loudspeakers, rate);
        QCOMPARE(r.sampleRate, rate);
        // 0.65 s per source at either rate.
        QCOMPARE(r.frames(), static_cast<int>(sources.size()) * rate * 65 / 100);
        const float a = model::kPatternCoefficients[static_cast<size_t>(pattern)];
        for (size_t i = 0; i < sources.size(); ++i) {
            const double source = sources[i];
            const auto off = static_cast<float>(std::fabs(source));
            const std::vector<double> left = channelOf(r, i, 0);
            const std::vector<double> right = channelOf(r, i, 1);
            const QString where = QString("source %1: ").arg(source);

            // A source on the left reaches the left microphone first: the right channel lags.
            const double modelMs = model::timeDifferenceMs(spacing, off);
            const double wantedLag = (source < 0 ? 1.0 : -1.0) * modelMs * rate / 1000.0;
            const audiocheck::Match match = audiocheck::crossCorrelate(left, right);
            const double errorUs = std::fabs(match.lagFrames - wantedLag) / rate * 1e6;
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
        // At 48 kHz a row of its own, the same seconds; any other rate is refused as 44.1 kHz.
        const Render video = render(17, 110, 2, defaultSources(), Mode::Headphones, kVideoSampleRate);
        QCOMPARE(video.sampleRate, kVideoSampleRate);
        QCOMPARE(video.frames(), 13 * timingAt(kVideoSampleRate).segmentFrames);
        QVERIFY(video.samples == render(17, 110, 2, defaultSources(), Mode::Headphones, kVideoSampleRate).samples);
        QVERIFY(render(17, 110, 2, defaultSources(), Mode::Headphones, 22050).samples == a.samples);
    }

    // Headphones: each loudspeaker channel through the responses from its loudspeaker to each ear,
    // summed per ear, computed here directly from the loudspeaker render.
    void headphonesAreTheLoudspeakersThroughTheHead_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("44100 Hz") << kSampleRate;
        QTest::newRow("48000 Hz") << kVideoSampleRate;
    }

    void headphonesAreTheLoudspeakersThroughTheHead()
    {
        QFETCH(int, rate);
        const std::vector<double> sources = {-60, 0, 45};
        const Render speakers = render(17, 110, 2, sources, Mode::Loudspeakers, rate);
        const Render ears = render(17, 110, 2, sources, Mode::Headphones, rate);
        const HeadResponses h = headResponses(rate);
        QCOMPARE(h.sampleRate, rate);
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

    // The stored responses are the measurements from +-30 degrees through each ear's inverse of the
    // set's diffuse field, computed here again: each direction's power weighted by its share of the
    // sphere (its elevation ring's 10-degree band, split among the ring's directions).
    void storedResponsesAreDiffuseFieldEqualised()
    {
        const Sofa sofa;
        QVERIFY(sofa.hrtf != nullptr);
        MYSOFA_HRTF& set = *sofa.hrtf;
        QCOMPARE(set.M, 710u);
        QCOMPARE(QString(mysofa_getAttribute(set.SourcePosition.attributes, const_cast<char*>("Type"))),
                 QString("spherical"));
        QVERIFY(set.ReceiverPosition.values[1] > 0.0f && set.ReceiverPosition.values[4] < 0.0f);
        const HeadResponses h = headResponses();
        QCOMPARE(h.sampleRate, static_cast<int>(set.DataSamplingRate.values[0]));

        constexpr size_t kFrames = 8192;
        const double binHz = static_cast<double>(h.sampleRate) / kFrames;
        const std::vector<double>& centres = spectrumcheck::thirdOctaves();
        std::map<int, int> ring;
        for (unsigned m = 0; m < set.M; ++m) {
            ++ring[static_cast<int>(std::lround(set.SourcePosition.values[3 * m + 1]))];
        }
        const auto sinDeg = [](double deg) { return std::sin(std::min(deg, 90.0) * M_PI / 180.0); };
        std::array<std::vector<double>, 2> diffuse = {std::vector<double>(centres.size()),
                                                      std::vector<double>(centres.size())};
        for (unsigned m = 0; m < set.M; ++m) {
            const int e = static_cast<int>(std::lround(set.SourcePosition.values[3 * m + 1]));
            const double weight = (sinDeg(e + 5.0) - sinDeg(e - 5.0)) / ring[e];
            for (unsigned ear = 0; ear < 2; ++ear) {
                const std::vector<double> power = spectrumcheck::powerSpectrum(sofa.response(m, ear), kFrames);
                for (size_t b = 0; b < centres.size(); ++b) {
                    diffuse[ear][b] += weight * spectrumcheck::bandPower(power, binHz, centres[b]);
                }
            }
        }
        QString table = "the set's diffuse field, dB re 1 kHz (left, right):";
        const size_t oneKilohertz = 19;
        QCOMPARE(centres[oneKilohertz], 1000.0);
        for (size_t b = 2; b < centres.size(); ++b) {
            table += QString(" %1 %2/%3")
                         .arg(centres[b])
                         .arg(spectrumcheck::dB(diffuse[0][b] / diffuse[0][oneKilohertz]), 0, 'f', 1)
                         .arg(spectrumcheck::dB(diffuse[1][b] / diffuse[1][oneKilohertz]), 0, 'f', 1);
        }
        qInfo("%s", qPrintable(table));

        // Stored over measured, band by band, against the inverse of the ear's diffuse field, up to
        // one gain for all: within 1 dB where the equalisation follows the set (125 Hz to 12.5 kHz),
        // the inverse is smoothed over a third of an octave in the tool and averaged per band here.
        const int left = sofa.at(30.0f);
        const int right = sofa.at(330.0f);
        QVERIFY(left >= 0 && right >= 0);
        const std::array<std::pair<int, unsigned>, 4> measured = {std::pair{left, 0u}, std::pair{left, 1u},
                                                                  std::pair{right, 0u}, std::pair{right, 1u}};
        const std::array<const float*, 4> stored = {h.leftToLeftEar, h.leftToRightEar, h.rightToLeftEar,
                                                    h.rightToRightEar};
        std::vector<double> deviation;
        std::vector<QString> where;
        for (size_t i = 0; i < 4; ++i) {
            const auto [m, ear] = measured[i];
            const std::vector<double> ours = responseOf(stored[i], h.taps);
            const std::vector<double> theirs = sofa.response(static_cast<unsigned>(m), ear);
            const std::vector<double> storedPower = spectrumcheck::powerSpectrum(ours, kFrames);
            const std::vector<double> measuredPower = spectrumcheck::powerSpectrum(theirs, kFrames);
            for (size_t b = 0; b < centres.size(); ++b) {
                if (centres[b] < 125.0 || centres[b] > 12500.0) {
                    continue;
                }
                const double gain = spectrumcheck::dB(spectrumcheck::bandPower(storedPower, binHz, centres[b]) /
                                                      spectrumcheck::bandPower(measuredPower, binHz, centres[b]));
                deviation.push_back(gain + spectrumcheck::dB(diffuse[ear][b]));
                where.push_back(QString("response %1 at %2 Hz").arg(i).arg(centres[b]));
            }
            // Minimum phase: the equalisation adds no delay and no pre-echo to the measurement.
            const int onset = onsetOf(theirs);
            QVERIFY2(std::abs(onsetOf(ours) - onset) <= 1,
                     qPrintable(QString("response %1 starts at %2, measured %3").arg(i).arg(onsetOf(ours)).arg(onset)));
            // Before its onset the measurement holds only its noise floor; a filter that rang ahead of
            // the sound would lift it.
            const double pre = rms(ours, 0, static_cast<size_t>(onset - 2));
            const double measuredPre = rms(theirs, 0, static_cast<size_t>(onset - 2));
            QVERIFY2(
                pre < 2.0 * measuredPre,
                qPrintable(
                    QString("response %1 before its onset: RMS %2, measured %3").arg(i).arg(pre).arg(measuredPre)));
        }
        double mean = 0.0;
        for (const double d : deviation) {
            mean += d / static_cast<double>(deviation.size());
        }
        for (size_t j = 0; j < deviation.size(); ++j) {
            QVERIFY2(std::fabs(deviation[j] - mean) < 1.0,
                     qPrintable(where[j] + QString(": %1 dB off the inverse diffuse field").arg(deviation[j] - mean)));
        }
    }

    // The 48 kHz set is the 44.1 kHz one resampled: as long in seconds, starting at the same time,
    // with the same third-octave levels up to 16 kHz.
    void responsesAt48kHzAreThoseAt44kHz()
    {
        const HeadResponses at44 = headResponses(kSampleRate);
        const HeadResponses at48 = headResponses(kVideoSampleRate);
        QCOMPARE(at48.sampleRate, kVideoSampleRate);
        QVERIFY2(std::abs(at48.taps * kSampleRate - at44.taps * kVideoSampleRate) <= kSampleRate,
                 qPrintable(QString("%1 taps at 48 kHz, %2 at 44.1 kHz").arg(at48.taps).arg(at44.taps)));
        const std::array<std::pair<const float*, const float*>, 4> pairs = {
            std::pair{at44.leftToLeftEar, at48.leftToLeftEar}, std::pair{at44.leftToRightEar, at48.leftToRightEar},
            std::pair{at44.rightToLeftEar, at48.rightToLeftEar}, std::pair{at44.rightToRightEar, at48.rightToRightEar}};
        for (size_t i = 0; i < 4; ++i) {
            const std::vector<double> a = responseOf(pairs[i].first, at44.taps);
            const std::vector<double> b = responseOf(pairs[i].second, at48.taps);
            const double onset44 = onsetOf(a) / static_cast<double>(kSampleRate);
            const double onset48 = onsetOf(b) / static_cast<double>(kVideoSampleRate);
            QVERIFY2(std::fabs(onset44 - onset48) < 2.0 / kSampleRate,
                     qPrintable(QString("response %1 starts at %2 us, at 48 kHz at %3 us")
                                    .arg(i)
                                    .arg(onset44 * 1e6)
                                    .arg(onset48 * 1e6)));
            // Power per bin scales with the rate for the same response in seconds: compare per hertz.
            const std::vector<double> pa = spectrumcheck::powerSpectrum(a, kAnalysisFrames);
            const std::vector<double> pb = spectrumcheck::powerSpectrum(b, kAnalysisFrames);
            for (const double centre : spectrumcheck::thirdOctaves()) {
                if (centre < 31.5) {
                    continue;
                }
                const double la = spectrumcheck::dB(
                    spectrumcheck::bandPower(pa, static_cast<double>(kSampleRate) / kAnalysisFrames, centre));
                const double lb = spectrumcheck::dB(
                    spectrumcheck::bandPower(pb, static_cast<double>(kVideoSampleRate) / kAnalysisFrames, centre) /
                    std::pow(static_cast<double>(kVideoSampleRate) / kSampleRate, 2));
                QVERIFY2(std::fabs(la - lb) < 0.2,
                         qPrintable(QString("response %1 at %2 Hz: %3 dB at 44.1 kHz, %4 at 48")
                                        .arg(i)
                                        .arg(centre)
                                        .arg(la)
                                        .arg(lb)));
            }
        }
    }

    void atEitherRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("44100 Hz") << kSampleRate;
        QTest::newRow("48000 Hz") << kVideoSampleRate;
    }

    // A source straight ahead over headphones, band by band against the same source over
    // loudspeakers (the same noise), relative to 1 kHz: what the head adds to the centre. As measured
    // it spans -17 to +16 dB from 100 Hz to 10 kHz; diffuse-field equalised it stays within 6 dB but
    // for the 4 and 8 kHz bands, which stay within 7 dB: there lie the cues of the loudspeakers' own
    // direction (the concha's lift, the pinna's notch at 30 degrees), added to the two loudspeakers'
    // comb at each ear, which equalising the diffuse field keeps by design.
    void centreOverHeadphonesIsUncoloured_data() { atEitherRate_data(); }
    void centreOverHeadphonesIsUncoloured()
    {
        QFETCH(int, rate);
        const std::vector<double> centre(4, 0.0);
        const Render speakers = render(17, 110, 2, centre, Mode::Loudspeakers, rate);
        const Render ears = render(17, 110, 2, centre, Mode::Headphones, rate);
        const std::vector<double>& centres = spectrumcheck::thirdOctaves();
        const double binHz = static_cast<double>(rate) / kAnalysisFrames;
        for (int channel = 0; channel < 2; ++channel) {
            std::vector<double> byEar(centres.size());
            std::vector<double> bySpeaker(centres.size());
            for (size_t i = 0; i < centre.size(); ++i) {
                const std::vector<double> e = powerOf(ears, i, channel);
                const std::vector<double> s = powerOf(speakers, i, channel);
                for (size_t b = 0; b < centres.size(); ++b) {
                    byEar[b] += spectrumcheck::bandPower(e, binHz, centres[b]);
                    bySpeaker[b] += spectrumcheck::bandPower(s, binHz, centres[b]);
                }
            }
            const size_t oneKilohertz = 19;
            const double reference = spectrumcheck::dB(byEar[oneKilohertz] / bySpeaker[oneKilohertz]);
            QString table = QString("centre source at the %1 ear, %2 Hz, dB re 1 kHz:")
                                .arg(channel == 0 ? "left" : "right")
                                .arg(rate);
            for (size_t b = 0; b < centres.size(); ++b) {
                const double level = spectrumcheck::dB(byEar[b] / bySpeaker[b]) - reference;
                table += QString(" %1 %2").arg(centres[b]).arg(level, 0, 'f', 1);
                if (centres[b] >= 100.0 && centres[b] <= 10000.0) {
                    const bool directional = centres[b] == 4000.0 || centres[b] == 8000.0;
                    QVERIFY2(
                        std::fabs(level) < (directional ? 7.0 : 6.0),
                        qPrintable(
                            QString("%1 Hz at the %2 ear: %3 dB re 1 kHz").arg(centres[b]).arg(channel).arg(level)));
                }
            }
            qInfo("%s", qPrintable(table));
        }
    }

    // The noise of each burst is pink from 20 Hz to 20 kHz: less than 1 % of a burst's energy lies
    // below 20 Hz, the bands below 20 Hz are far down, and from 40 Hz to 16 kHz the row's third-octave
    // levels lie within 1 dB of a line falling 3 dB per octave in power per hertz.
    void noiseIsPinkFrom20Hz_data() { atEitherRate_data(); }
    void noiseIsPinkFrom20Hz()
    {
        QFETCH(int, rate);
        const std::vector<double> centre(13, 0.0);
        const Render r = render(17, 110, 2, centre, Mode::Loudspeakers, rate);
        const std::vector<double>& centres = spectrumcheck::thirdOctaves();
        const double binHz = static_cast<double>(rate) / kAnalysisFrames;
        std::vector<double> bands(centres.size());
        for (size_t i = 0; i < centre.size(); ++i) {
            const std::vector<double> power = powerOf(r, i, 0);
            double below = 0.0;
            double all = 0.0;
            for (size_t k = 1; k < power.size(); ++k) {
                all += power[k];
                below += static_cast<double>(k) * binHz < 20.0 ? power[k] : 0.0;
            }
            QVERIFY2(below < 0.01 * all,
                     qPrintable(QString("burst %1: %2 % of its energy below 20 Hz").arg(i).arg(100.0 * below / all)));
            for (size_t b = 0; b < centres.size(); ++b) {
                // Power per hertz times the frequency: flat where the power falls 3 dB per octave.
                bands[b] += spectrumcheck::bandPower(power, binHz, centres[b]) * centres[b];
            }
        }
        std::vector<double> level(centres.size());
        double line = 0.0;
        int inBand = 0;
        for (size_t b = 0; b < centres.size(); ++b) {
            level[b] = spectrumcheck::dB(bands[b]);
            if (centres[b] >= 40.0 && centres[b] <= 16000.0) {
                line += level[b];
                ++inBand;
            }
        }
        line /= inBand;
        for (size_t b = 0; b < centres.size(); ++b) {
            const QString what = QString("%1 Hz: %2 dB off the pink line").arg(centres[b]).arg(level[b] - line);
            if (centres[b] >= 40.0 && centres[b] <= 16000.0) {
                QVERIFY2(std::fabs(level[b] - line) < 1.0, qPrintable(what));
            } else if (centres[b] <= 16.0) {
                QVERIFY2(level[b] - line < -15.0, qPrintable(what));
            }
        }
    }

    // Each burst fades in and out over 10 ms: no step at either edge, and silence around it.
    void burstsRampInAndOut_data() { atEitherRate_data(); }
    void burstsRampInAndOut()
    {
        QFETCH(int, rate);
        const Timing t = timingAt(rate);
        const std::vector<double> sources = {0.0, 0.0, 0.0};
        const Render r = render(17, 110, 2, sources, Mode::Loudspeakers, rate);
        const auto lead = static_cast<size_t>(t.leadFrames);
        const auto end = lead + static_cast<size_t>(t.burstFrames);
        const auto ramp = static_cast<size_t>(t.rampFrames);
        for (size_t i = 0; i < sources.size(); ++i) {
            for (int channel = 0; channel < 2; ++channel) {
                const std::vector<double> x = channelOf(r, i, channel);
                const double steady = rms(x, lead + ramp, end - ramp);
                const double in = rms(x, lead, lead + ramp / 4);
                const double out = rms(x, end - ramp / 4, end);
                const double before = rms(x, lead - ramp, lead - 8);
                const double after = rms(x, end + 8, end + ramp);
                const QString where = QString("burst %1, channel %2: ").arg(i).arg(channel);
                // A raised cosine's first quarter has about a twentieth of the steady level's RMS.
                QVERIFY2(
                    in < 0.15 * steady && out < 0.15 * steady,
                    qPrintable(where + QString("first 2.5 ms %1, last %2, steady %3").arg(in).arg(out).arg(steady)));
                QVERIFY2(rms(x, lead + ramp / 2, lead + ramp) > in && rms(x, end - ramp, end - ramp / 2) > out,
                         qPrintable(where + "the fades do not rise from the edges"));
                QVERIFY2(
                    before < 1e-3 * steady && after < 1e-3 * steady,
                    qPrintable(where + QString("before %1, after %2, steady %3").arg(before).arg(after).arg(steady)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstListening)
#include "tst_listening.moc"
