// Takes through the pair: every take sounds at once, and each one's path to each channel, found from
// the mix by cross-spectra against the takes, carries the model's delay and signed gain for its
// direction (through the head's responses for headphones). Files: several channels are mixed to their
// mean, another rate comes out at the render's rate and length, and each refusal reads word for word.
#include "planning/takes.h"
#include "spectrumcheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>

using namespace planning;
using planning::listening::Mode;

namespace {

using Complex = std::complex<double>;

using spectrumcheck::fft;

// Gaussian samples with a standard deviation of 0.1, the same for the same seed. Different seeds
// give uncorrelated takes, which the per-bin solve in transfers needs to tell the takes apart.
std::vector<float> noise(size_t frames, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> gauss(0.0f, 0.1f);
    std::vector<float> x(frames);
    for (float& v : x) {
        v = gauss(generator);
    }
    return x;
}

// The file is written as 32-bit float WAV. The frame count is the sample count divided by
// channels, so a remainder is dropped. The result is true only if every frame was written and the
// close succeeded. An empty vector writes zero frames and still counts as written.
bool writeFile(const QString& path, const std::vector<float>& interleaved, int channels, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (f == nullptr) {
        return false;
    }
    const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channels));
    const bool ok = sf_writef_float(f, interleaved.data(), frames) == frames;
    return sf_close(f) == 0 && ok;
}

// The take as the render hears it: at the render's rate.
std::vector<double> atRate(const std::vector<float>& x, int from, int to)
{
    // At the same rate the samples are only widened to double.
    if (from == to) {
        return {x.begin(), x.end()};
    }
    // The room needed is ceil(frames * to / from) plus 16 frames of slack. For example, 132300
    // frames from 44100 to 48000 give 144000 + 16.
    std::vector<float> out(static_cast<size_t>(std::ceil(static_cast<double>(x.size()) * to / from)) + 16);
    size_t made = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_LINEAR_PHASE);
    // A single mono call, high quality and linear phase. `made` receives the frames actually
    // produced, and only those are returned.
    soxr_oneshot(from, to, 1, x.data(), x.size(), nullptr, out.data(), out.size(), &made, &io, &quality, nullptr);
    return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(made)};
}

// Each take's transfer to one channel, bin by bin (kSegment / 2 + 1 bins): from Hann-windowed
// segments of the takes and of the channel (the channel's kLeadFrames later), the takes' cross-spectral
// matrix and their cross-spectra with the channel, solved per bin, so that the other takes drop out.
constexpr size_t kSegment = 16384;
// Segments hop by kSegment / 4, so each overlaps the next by three quarters. sxx holds conj(X_a)
// X_b row-major as a count x count matrix per bin, and sxy holds conj(X_a) Y. The result is
// indexed h[take][bin].
std::vector<std::vector<Complex>> transfers(const std::vector<std::vector<double>>& takes,
                                            const std::vector<float>& stereo, int channel)
{
    const size_t count = takes.size();
    const size_t bins = kSegment / 2 + 1;
    std::vector<std::vector<Complex>> sxx(bins, std::vector<Complex>(count * count));
    std::vector<std::vector<Complex>> sxy(bins, std::vector<Complex>(count));
    // Segments stop at the shortest take, so no take is read past its end. The channel is read
    // kLeadFrames further on, so the render must hold at least that many frames more than the
    // takes.
    size_t shortest = takes[0].size();
    for (const auto& t : takes) {
        shortest = std::min(shortest, t.size());
    }
    std::vector<double> window(kSegment);
    for (size_t n = 0; n < kSegment; ++n) {
        // Periodic Hann: it divides by kSegment rather than kSegment - 1.
        window[n] = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(n) / kSegment);
    }
    // The render places the takes kLeadFrames into its output. Reading the channel that much later
    // lines each segment up, so the solved transfer holds only the pickup's own delay.
    const auto lead = static_cast<size_t>(listening::kLeadFrames);
    // For example, 144000 frames give starts 0, 4096, … up to 126976, which is 32 segments, since
    // 131072 + 16384 would pass the end.
    for (size_t start = 0; start + kSegment <= shortest; start += kSegment / 4) {
        std::vector<std::vector<Complex>> x(count, std::vector<Complex>(kSegment));
        std::vector<Complex> y(kSegment);
        for (size_t n = 0; n < kSegment; ++n) {
            for (size_t t = 0; t < count; ++t) {
                x[t][n] = takes[t][start + n] * window[n];
            }
            // The render is interleaved: frame f of channel c sits at 2f + c.
            y[n] = stereo[2 * (start + lead + n) + static_cast<size_t>(channel)] * window[n];
        }
        for (auto& v : x) {
            fft(v);
        }
        fft(y);
        // Only bins 0 to kSegment / 2 are kept; for real input the rest mirror them as conjugates.
        for (size_t k = 0; k < bins; ++k) {
            for (size_t a = 0; a < count; ++a) {
                sxy[k][a] += std::conj(x[a][k]) * y[k];
                for (size_t b = 0; b < count; ++b) {
                    sxx[k][a * count + b] += std::conj(x[a][k]) * x[b][k];
                }
            }
        }
    }
    // Per bin: sxx h = sxy, by Gaussian elimination (the matrix is Hermitian and well conditioned).
    std::vector<std::vector<Complex>> h(count, std::vector<Complex>(bins));
    for (size_t k = 0; k < bins; ++k) {
        std::vector<Complex> m = sxx[k];
        std::vector<Complex> v = sxy[k];
        // Forward elimination without row swaps. Row r loses f times row c from column c on, and
        // the right-hand side v is reduced with the same factor.
        for (size_t c = 0; c < count; ++c) {
            for (size_t r = c + 1; r < count; ++r) {
                const Complex f = m[r * count + c] / m[c * count + c];
                for (size_t j = c; j < count; ++j) {
                    m[r * count + j] -= f * m[c * count + j];
                }
                v[r] -= f * v[c];
            }
        }
        // Back substitution from the last row up. `c-- > 0` counts the unsigned index down to 0
        // without wrapping.
        for (size_t c = count; c-- > 0;) {
            Complex s = v[c];
            for (size_t j = c + 1; j < count; ++j) {
                s -= m[c * count + j] * h[j][k];
            }
            h[c][k] = s / m[c * count + c];
        }
    }
    return h;
}

// The transfer of a head response at a bin of the segment's transform.
Complex headAt(const float* taps, int count, size_t k)
{
    // Sum of taps[n] * e^(-2πikn / kSegment): the head response's transfer at bin k of a
    // kSegment-point transform, with the taps starting at frame 0.
    Complex sum;
    for (int n = 0; n < count; ++n) {
        sum += static_cast<double>(taps[n]) * std::polar(1.0, -2.0 * M_PI * double(k) * n / kSegment);
    }
    return sum;
}

} // namespace

class TstTakes : public QObject
{
    Q_OBJECT

private slots:
    // Each row names spacing, axis, pattern and mode. All four pairs run once on loudspeakers and
    // once on headphones, eight rows in all.
    void eachTakeCarriesTheModel_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("mode");
        for (const int mode : {int(Mode::Loudspeakers), int(Mode::Headphones)}) {
            const char* m = mode == int(Mode::Loudspeakers) ? "loudspeakers" : "headphones";
            QTest::addRow("spaced omnis 60 cm, %s", m) << 60 << 0 << 0 << mode;
            QTest::addRow("ORTF, %s", m) << 17 << 110 << 2 << mode;
            QTest::addRow("coincident cardioids 90, %s", m) << 0 << 90 << 2 << mode;
            QTest::addRow("Blumlein figures-of-eight, %s", m) << 0 << 180 << 4 << mode;
        }
    }

    void eachTakeCarriesTheModel()
    {
        QFETCH(int, spacing);
        QFETCH(int, axis);
        QFETCH(int, pattern);
        QFETCH(int, mode);
        constexpr int kRate = listening::kVideoSampleRate;
        // Three takes of independent noise, one at 44.1 kHz, at three directions.
        const std::array<double, 3> directions = {-55.0, 12.5, 70.0};
        const std::array<int, 3> rates = {48000, 44100, 48000};
        QTemporaryDir dir;
        std::vector<takes::Take> list;
        std::vector<std::vector<double>> heard;
        for (size_t t = 0; t < 3; ++t) {
            // Three seconds at each file's own rate. Seeds 7, 8 and 9 keep the takes independent.
            const std::vector<float> x = noise(static_cast<size_t>(rates[t]) * 3, 7u + unsigned(t));
            const QString path = dir.filePath(QString("take%1.wav").arg(t));
            QVERIFY(writeFile(path, x, 1, rates[t]));
            list.push_back({path.toStdString(), directions[t]});
            // What the render should hear is resampled here as well. The -40 dB check below needs
            // this resampling to match the render's closely.
            heard.push_back(atRate(x, rates[t], kRate));
        }
        takes::Failure failure;
        const listening::Render r =
            takes::render(spacing, axis, pattern, list, static_cast<Mode>(mode), kRate, failure);
        QCOMPARE(int(failure.problem), int(takes::Problem::None));
        QCOMPARE(r.sampleRate, kRate);
        // The render lasts the three seconds at kRate, plus takes::addedFrames().
        QCOMPARE(r.frames(), kRate * 3 + takes::addedFrames());

        // h[channel][take][bin], for the left channel (0) and the right (1).
        const std::array<std::vector<std::vector<Complex>>, 2> h = {transfers(heard, r.samples, 0),
                                                                    transfers(heard, r.samples, 1)};
        const listening::HeadResponses head = listening::headResponses(kRate);
        const double binHz = double(kRate) / kSegment;
        // The compared band runs from bin ceil(200 / binHz) to bin floor(16000 / binHz). At 48000
        // Hz, binHz is about 2.93, giving bins 69 to 5461.
        const auto k0 = static_cast<size_t>(std::ceil(200.0 / binHz));
        const auto k1 = static_cast<size_t>(16000.0 / binHz);
        for (size_t t = 0; t < 3; ++t) {
            const listening::Pickup p = listening::pickupOf(spacing, axis, pattern, directions[t]);
            // The model's delays are converted from milliseconds to frames at the render's rate.
            const double dl = p.leftDelayMs * kRate / 1000.0;
            const double dr = p.rightDelayMs * kRate / 1000.0;
            // The whole transfer of each path, against the model's: the pickup, and for headphones the
            // head's responses to the two loudspeakers.
            double error = 0.0;
            double energy = 0.0;
            for (size_t k = k0; k <= k1; ++k) {
                // Angular frequency of bin k in radians per frame. A delay of d frames turns its
                // phase by -w * d.
                const double w = 2.0 * M_PI * double(k) / kSegment;
                // The render's overall gain scales both channels alike.
                const Complex l = r.gain * p.leftGain * std::polar(1.0, -w * dl);
                const Complex rr = r.gain * p.rightGain * std::polar(1.0, -w * dr);
                std::array<Complex, 2> expected = {l, rr};
                // On headphones each ear hears both loudspeaker feeds, each through its own head
                // response.
                if (mode == int(Mode::Headphones)) {
                    expected = {l * headAt(head.leftToLeftEar, head.taps, k) +
                                    rr * headAt(head.rightToLeftEar, head.taps, k),
                                l * headAt(head.leftToRightEar, head.taps, k) +
                                    rr * headAt(head.rightToRightEar, head.taps, k)};
                }
                for (int c = 0; c < 2; ++c) {
                    error += std::norm(h[size_t(c)][t][k] - expected[size_t(c)]);
                    energy += std::norm(expected[size_t(c)]);
                }
            }
            // Error energy relative to expected energy. -40 dB means the error holds less than a
            // ten-thousandth of the expected energy.
            const double errorDb = 10.0 * std::log10(error / energy);
            QVERIFY2(errorDb < -40.0, qPrintable(QString("take %1 at %2 degrees: its paths differ from the model's "
                                                         "by %3 dB of their energy")
                                                     .arg(t)
                                                     .arg(directions[t])
                                                     .arg(errorDb)));
            // The delay and level checks run only on loudspeakers, where each channel is the
            // pickup alone; on headphones the head responses mix the channels.
            if (mode != int(Mode::Loudspeakers)) {
                continue;
            }
            // The numbers a listener hears on loudspeakers: the delay between the channels, found as
            // the delay that lines the right channel's transfer up with the left's, and their level
            // difference with its sign.
            const auto lined = [&](double delay) {
                Complex sum;
                for (size_t k = k0; k <= k1; ++k) {
                    sum +=
                        h[1][t][k] * std::conj(h[0][t][k]) * std::polar(1.0, 2.0 * M_PI * double(k) / kSegment * delay);
                }
                return sum;
            };
            double best = 0.0;
            // A coarse search over whole frames from -450 to 450. The strict comparison keeps the
            // first of equal maxima.
            for (double d = -450.0; d <= 450.0; d += 1.0) {
                if (std::abs(lined(d)) > std::abs(lined(best))) {
                    best = d;
                }
            }
            double lo = best - 1.0;
            double hi = best + 1.0;
            // A ternary search on best ± 1. Each step drops the third on the side with the lower
            // magnitude, so 40 steps leave (2/3)^40, about 1e-7, of the 2 frames.
            for (int i = 0; i < 40; ++i) {
                const double a = lo + (hi - lo) / 3.0;
                const double b = hi - (hi - lo) / 3.0;
                (std::abs(lined(a)) > std::abs(lined(b)) ? hi : lo) = std::abs(lined(a)) > std::abs(lined(b)) ? b : a;
            }
            const double delay = (lo + hi) / 2.0;
            // Once the delay is lined up, each term is gR * gL times a positive energy, so the sum
            // is real with the sign of gR * gL.
            const double sign = lined(delay).real() < 0.0 ? -1.0 : 1.0;
            double left = 0.0;
            double right = 0.0;
            for (size_t k = k0; k <= k1; ++k) {
                left += std::norm(h[0][t][k]);
                right += std::norm(h[1][t][k]);
            }
            // The measured level difference is the ratio of summed energies across the band. The
            // model's is 20 log10 |gR / gL|; for example, gains 1 and 0.5 give -6.02 dB.
            const double levelDb = 10.0 * std::log10(right / left);
            const double modelDb = 20.0 * std::log10(std::fabs(p.rightGain / p.leftGain));
            const double modelSign = p.rightGain * p.leftGain < 0.0 ? -1.0 : 1.0;
            QVERIFY2(
                std::fabs(delay - (dr - dl)) < 0.001,
                qPrintable(
                    QString("take %1: %2 frames between the channels, the model %3").arg(t).arg(delay).arg(dr - dl)));
            QVERIFY2(
                std::fabs(levelDb - modelDb) < 0.01,
                qPrintable(
                    QString("take %1: %2 dB between the channels, the model %3 dB").arg(t).arg(levelDb).arg(modelDb)));
            QCOMPARE(sign, modelSign);
        }
    }
    void severalChannelsAreMixedToTheirMean()
    {
        // A stereo take sounds as the mono take of its channels' mean, at 44.1 kHz as at 48 kHz.
        QTemporaryDir dir;
        // Two independent noises of 30000 frames become the two channels.
        const std::vector<float> a = noise(30000, 1);
        const std::vector<float> b = noise(30000, 2);
        std::vector<float> stereo;
        std::vector<float> mean;
        for (size_t n = 0; n < a.size(); ++n) {
            stereo.push_back(a[n]);
            stereo.push_back(b[n]);
            // The mean is taken in double and then rounded to float, like the mono file.
            mean.push_back(static_cast<float>((double(a[n]) + double(b[n])) / 2.0));
        }
        QVERIFY(writeFile(dir.filePath("stereo.wav"), stereo, 2, 44100));
        QVERIFY(writeFile(dir.filePath("mono.wav"), mean, 1, 44100));
        // The stereo file is rendered at both of the listening code's named rates, so any
        // resampling is covered too.
        for (const int rate : {listening::kSampleRate, listening::kVideoSampleRate}) {
            takes::Failure failure;
            const listening::Render fromStereo = takes::render(
                17, 110, 2, {{dir.filePath("stereo.wav").toStdString(), -20.0}}, Mode::Headphones, rate, failure);
            QCOMPARE(int(failure.problem), int(takes::Problem::None));
            const listening::Render fromMono = takes::render(
                17, 110, 2, {{dir.filePath("mono.wav").toStdString(), -20.0}}, Mode::Headphones, rate, failure);
            // Both renders must match in length and agree within 1e-6 on every sample.
            QCOMPARE(fromStereo.samples.size(), fromMono.samples.size());
            double worst = 0.0;
            for (size_t i = 0; i < fromStereo.samples.size(); ++i) {
                worst = std::max(worst, std::fabs(double(fromStereo.samples[i]) - double(fromMono.samples[i])));
            }
            QVERIFY2(worst < 1e-6, qPrintable(QString("the stereo take differs by %1").arg(worst)));
        }
    }

    void readsTheCommonFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("lossless");
        // Columns: file name, libsndfile's major format OR'd with its encoding, and whether
        // decoding returns the exact samples.
        QTest::newRow("FLAC") << "take.flac" << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << true;
        QTest::newRow("AIFF") << "take.aiff" << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << true;
        QTest::newRow("Ogg Vorbis") << "take.ogg" << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << false;
    }

    void readsTheCommonFormats()
    {
        // The same 16-bit samples as FLAC or AIFF render as they do from WAV; Ogg Vorbis, lossy, lasts as long.
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(bool, lossless);
        QTemporaryDir dir;
        // One second of 16-bit samples from a linear congruential generator. state >> 20 keeps 12
        // bits (0 to 4095), so the samples span -2048 to 2047.
        std::vector<short> x(44100);
        std::uint32_t state = 99u;
        for (short& v : x) {
            state = state * 1664525u + 1013904223u;
            v = static_cast<short>(static_cast<int>(state >> 20) - 2048);
        }
        // Writes the same samples x in the given format, with the same checks as writeFile.
        const auto write = [&](const QString& file, int fileFormat) {
            SF_INFO info{};
            info.samplerate = 44100;
            info.channels = 1;
            info.format = fileFormat;
            SNDFILE* f = sf_open(dir.filePath(file).toLocal8Bit().constData(), SFM_WRITE, &info);
            if (f == nullptr) {
                return false;
            }
            const bool ok =
                sf_writef_short(f, x.data(), static_cast<sf_count_t>(x.size())) == static_cast<sf_count_t>(x.size());
            return sf_close(f) == 0 && ok;
        };
        QVERIFY(write("take.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        QVERIFY(write(name, format));
        takes::Failure failure;
        const listening::Render wav = takes::render(17, 110, 2, {{dir.filePath("take.wav").toStdString(), 20.0}},
                                                    Mode::Loudspeakers, 44100, failure);
        const listening::Render other =
            takes::render(17, 110, 2, {{dir.filePath(name).toStdString(), 20.0}}, Mode::Loudspeakers, 44100, failure);
        QCOMPARE(int(failure.problem), int(takes::Problem::None));
        // Even the lossy file must last exactly as long as the WAV.
        QCOMPARE(other.frames(), wav.frames());
        QVERIFY(other.gain > 0.0);
        if (lossless) {
            // Lossless files decode to the same samples, so the renders must be equal bit for bit.
            QVERIFY(other.samples == wav.samples);
        }
    }

    void anotherRateComesOutAtTheRenders_data()
    {
        QTest::addColumn<int>("fileRate");
        QTest::addColumn<int>("renderRate");
        QTest::addColumn<int>("frames");
        // Columns: file rate, render rate and frame count. The expected lengths round frames *
        // render / file: 70001 gives 76192 and 64313, 100000 gives 50000, and 40000 gives 80000.
        QTest::newRow("44.1 kHz into 48 kHz") << 44100 << 48000 << 70001;
        QTest::newRow("48 kHz into 44.1 kHz") << 48000 << 44100 << 70001;
        QTest::newRow("96 kHz into 48 kHz") << 96000 << 48000 << 100000;
        QTest::newRow("22.05 kHz into 44.1 kHz, longer than a block") << 22050 << 44100 << 40000;
    }

    void anotherRateComesOutAtTheRenders()
    {
        // A sine at 1 kHz in the file is a sine at 1 kHz in the render, as long as the file lasts.
        QFETCH(int, fileRate);
        QFETCH(int, renderRate);
        QFETCH(int, frames);
        QTemporaryDir dir;
        std::vector<float> sine(static_cast<size_t>(frames));
        for (size_t n = 0; n < sine.size(); ++n) {
            // A 1 kHz sine of amplitude 0.5, at the file's own rate.
            sine[n] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * double(n) / fileRate));
        }
        const QString path = dir.filePath("sine.wav");
        QVERIFY(writeFile(path, sine, 1, fileRate));
        takes::Failure failure;
        const listening::Render r =
            takes::render(0, 90, 2, {{path.toStdString(), 0.0}}, Mode::Loudspeakers, renderRate, failure);
        QCOMPARE(int(failure.problem), int(takes::Problem::None));
        QCOMPARE(r.sampleRate, renderRate);
        const auto expected = static_cast<int>(std::lround(double(frames) * renderRate / fileRate));
        QCOMPARE(r.frames(), expected + takes::addedFrames());
        // Within the take (its edges left aside), the left channel is the sine at the render's rate.
        Complex at1k;
        double power = 0.0;
        // Skips a tenth of a second at each end of the take, past kLeadFrames, so the edges of the
        // resampled take stay out of the measurement.
        const int first = listening::kLeadFrames + renderRate / 10;
        const int last = listening::kLeadFrames + expected - renderRate / 10;
        for (int n = first; n < last; ++n) {
            // Even indices hold the left channel.
            const double v = r.samples[2 * size_t(n)];
            at1k += v * std::polar(1.0, -2.0 * M_PI * 1000.0 * n / renderRate);
            power += v * v;
        }
        // For v = A sin, the sum has a magnitude of about A * N / 2. So 2 |sum|² / N is about A² N
        // / 2, which equals the summed power, and the share is about 1.
        const double share = 2.0 * std::norm(at1k) / double(last - first) / power;
        QVERIFY2(share > 0.9999, qPrintable(QString("%1 of the power lies at 1 kHz").arg(share)));
    }

    void refusesWordForWord_data()
    {
        // Columns: what to break, and the exact English and German wording. '%1' is replaced by
        // the temporary folder's path.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("missing") << "missing"
                                 << "'%1/none.wav' cannot be read: No such file or directory"
                                 << "'%1/none.wav' lässt sich nicht lesen: No such file or directory";
        QTest::newRow("not sound") << "text"
                                   << "'%1/notes.wav' is not a sound file that can be read (WAV, FLAC, Ogg "
                                      "Vorbis, AIFF, ...)"
                                   << "'%1/notes.wav' ist keine lesbare Audiodatei (WAV, FLAC, Ogg Vorbis, AIFF …)";
        QTest::newRow("empty") << "empty"
                               << "'%1/empty.wav' is empty: it holds no sound"
                               << "'%1/empty.wav' ist leer: sie enthält keinen Klang";
        QTest::newRow("too long") << "long"
                                  << "'%1/long.wav' lasts 600.1 s: a take may last at most 10 minutes"
                                  << "'%1/long.wav' dauert 600,1 s: eine Aufnahme darf höchstens 10 Minuten dauern";
        QTest::newRow("direction") << "direction"
                                   << "'%1/ok.wav': the direction 90.5 lies outside -90 to 90 degrees"
                                   << "'%1/ok.wav': die Richtung 90,5 liegt außerhalb von -90 bis 90 Grad";
        QTest::newRow("17 takes") << "many"
                                  << "17 takes: at most 16 sound at once"
                                  << "17 Aufnahmen: höchstens 16 klingen zugleich";
        QTest::newRow("none") << "none"
                              << "no take to place"
                              << "keine Aufnahme zum Platzieren";
    }

    void refusesWordForWord()
    {
        QFETCH(QString, what);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QTemporaryDir dir;
        const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
        // ok.wav is always the first take, a valid 1000 frames at 48 kHz at 30 degrees, so any
        // refusal comes from what each case changes.
        QVERIFY(writeFile(dir.filePath("ok.wav"), noise(1000, 3), 1, 48000));
        std::vector<takes::Take> list{{path("ok.wav"), 30.0}};
        if (what == "missing") {
            list.push_back({path("none.wav"), 0.0});
        } else if (what == "text") {
            QFile text(dir.filePath("notes.wav"));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("Geige links, Celli rechts\n");
            text.close();
            list.push_back({path("notes.wav"), 0.0});
        } else if (what == "empty") {
            // An empty vector writes a WAV with zero frames.
            QVERIFY(writeFile(dir.filePath("empty.wav"), {}, 1, 48000));
            list.push_back({path("empty.wav"), 0.0});
        } else if (what == "long") {
            // Ten minutes and a tenth of a second at 8 kHz, in 8 bits: small, and too long.
            SF_INFO info{};
            info.samplerate = 8000;
            info.channels = 1;
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
            SNDFILE* f = sf_open(dir.filePath("long.wav").toLocal8Bit().constData(), SFM_WRITE, &info);
            QVERIFY(f != nullptr);
            // 8000 * 600 + 800 frames at 8000 Hz is 600.1 s, just past ten minutes.
            const std::vector<short> silence(8000 * 600 + 800);
            sf_writef_short(f, silence.data(), static_cast<sf_count_t>(silence.size()));
            sf_close(f);
            list.push_back({path("long.wav"), 0.0});
        } else if (what == "direction") {
            // Just outside the ±90 degree range.
            list[0].directionDeg = 90.5;
        } else if (what == "many") {
            // Seventeen copies of the valid take, one more than the stated limit of 16.
            list.assign(17, list[0]);
        } else {
            // An empty list: there is no take to place.
            list.clear();
        }
        takes::Failure failure;
        const listening::Render r = takes::render(60, 0, 0, list, Mode::Loudspeakers, 48000, failure);
        // Any refusal leaves the render without samples.
        QVERIFY(failure.problem != takes::Problem::None);
        QVERIFY(r.samples.empty());
        // wordingOf is given the list as well, so it can name the file the failure concerns.
        QCOMPARE(QString::fromStdString(takes::wordingOf(failure, list, Language::English)),
                 english.contains("%1") ? english.arg(dir.path()) : english);
        QCOMPARE(QString::fromStdString(takes::wordingOf(failure, list, Language::German)),
                 german.contains("%1") ? german.arg(dir.path()) : german);
    }

    void aTakeOfTenMinutesIsTaken()
    {
        // Exactly ten minutes is within the limit.
        QTemporaryDir dir;
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
        SNDFILE* f = sf_open(dir.filePath("ten.wav").toLocal8Bit().constData(), SFM_WRITE, &info);
        QVERIFY(f != nullptr);
        // 8000 * 600 frames at 8000 Hz: exactly 600 s.
        const std::vector<short> silence(8000 * 600);
        sf_writef_short(f, silence.data(), static_cast<sf_count_t>(silence.size()));
        sf_close(f);
        takes::Failure failure;
        std::vector<double> seen;
        std::atomic<bool> cancel{false};
        // A Watch pairs a progress callback, which records every reported share, with a pointer to
        // a cancel flag.
        takes::Watch watch{[&](double share) { seen.push_back(share); }, &cancel};
        const listening::Render r = takes::render(60, 0, 0, {{dir.filePath("ten.wav").toStdString(), 0.0}},
                                                  Mode::Loudspeakers, 44100, failure, watch);
        QCOMPARE(int(failure.problem), int(takes::Problem::None));
        // 600 s of the file, rendered at 44100 Hz.
        QCOMPARE(r.frames(), 44100 * 600 + takes::addedFrames());
        // Progress rises to the whole, step by step.
        QVERIFY(seen.size() > 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(seen.back(), 1.0);
    }

    void aCancelStopsTheRender()
    {
        QTemporaryDir dir;
        // Five seconds of noise at 48 kHz.
        QVERIFY(writeFile(dir.filePath("take.wav"), noise(48000 * 5, 4), 1, 48000));
        std::atomic<bool> cancel{false};
        int blocks = 0;
        // The second progress call sets the flag. A count of exactly 2 below shows the render made
        // no further progress call after the flag was set, and it reports Cancelled with no
        // samples.
        takes::Watch watch{[&](double) { cancel = ++blocks == 2; }, &cancel};
        takes::Failure failure;
        const listening::Render r = takes::render(60, 0, 0, {{dir.filePath("take.wav").toStdString(), 0.0}},
                                                  Mode::Loudspeakers, 48000, failure, watch);
        QCOMPARE(int(failure.problem), int(takes::Problem::Cancelled));
        QCOMPARE(blocks, 2);
        QVERIFY(r.samples.empty());
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TstTakes)
#include "tst_takes.moc"
