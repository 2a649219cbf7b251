#include "planning/listening.h"

#include "planning/compare.h"
#include "planning/listeningcore.h"

#include "model/recordingangle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>

namespace planning::listening {

namespace {

#include "headresponses.inc"

using Complex = std::complex<double>;

// A product written out, without the C library's checks for infinities, so that every platform
// computes it the same way.
Complex mul(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

using core::kBlockFrames;
using core::kBlockLeadFrames;
using core::kTransformFrames;

// The longest delay of the widest pair, in frames at 48 kHz (300 cm at 90 degrees is 8.8 ms), rounded up.
constexpr int kLongestDelayFrames = 440;

// Every burst, delayed and heard through the head, fits into one transform.
static_assert(kLeadFrames + kVideoSampleRate / 2 + 440 + 2 * kHeadResponseTaps48000 < kTransformFrames &&
                  kLeadFrames + kSampleRate / 2 + 440 + 2 * kHeadResponseTaps44100 < kTransformFrames,
              "a burst, its longest delay and the head's responses fit into one transform at either rate");
// So does every block of a long source, with the band's ringing behind it as much room as ahead.
static_assert(kBlockLeadFrames + kBlockFrames + kLongestDelayFrames + 2 * kHeadResponseTaps48000 + kBlockLeadFrames <=
                      kTransformFrames &&
                  kBlockLeadFrames + kBlockFrames + kLongestDelayFrames + 2 * kHeadResponseTaps44100 +
                          kBlockLeadFrames <=
                      kTransformFrames,
              "a block, its longest delay, the head's responses and the ringing on both sides fit into one transform");

constexpr double kTwoPi = 6.283185307179586477;

// Sine and cosine from a fixed polynomial, for |x| <= pi / 4, so that every platform computes the same
// bits (the C libraries' own functions differ in their last bits).
void sinCosNear0(double x, double& s, double& c)
{
    const double x2 = x * x;
    s = x * (1.0 + x2 * (-1.0 / 6 +
                         x2 * (1.0 / 120 + x2 * (-1.0 / 5040 +
                                                 x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800 +
                                                                            x2 * (1.0 / 6227020800.0 +
                                                                                  x2 * (-1.0 / 1307674368000.0))))))));
    c = 1.0 +
        x2 * (-0.5 +
              x2 * (1.0 / 24 +
                    x2 * (-1.0 / 720 +
                          x2 * (1.0 / 40320 + x2 * (-1.0 / 3628800 +
                                                    x2 * (1.0 / 479001600 + x2 * (-1.0 / 87178291200.0 +
                                                                                  x2 * (1.0 / 20922789888000.0))))))));
}

// Sine and cosine of 2 pi * turns, for any turns.
void sinCosTurns(double turns, double& s, double& c)
{
    // Whole turns drop out exactly; eighths of a turn pick the octant.
    double r = turns - std::floor(turns);
    const double eighths = std::floor(r * 8.0 + 0.5);
    r -= eighths / 8.0; // -1/16 .. 1/16 of a turn: |x| <= pi / 8
    double sr = 0.0;
    double cr = 0.0;
    sinCosNear0(r * kTwoPi, sr, cr);
    // Rotate by eighths * 45 degrees.
    constexpr double h = 0.70710678118654752440;
    const int octant = static_cast<int>(eighths) % 8;
    const double rot[8][2] = {{1, 0}, {h, h}, {0, 1}, {-h, h}, {-1, 0}, {-h, -h}, {0, -1}, {h, -h}};
    c = cr * rot[octant][0] - sr * rot[octant][1];
    s = sr * rot[octant][0] + cr * rot[octant][1];
}

double cosOf(double radians)
{
    double s = 0.0;
    double c = 0.0;
    sinCosTurns(radians / kTwoPi, s, c);
    return c;
}

// An in-place radix-2 transform of kTransformFrames points; inverse without the 1/N.
class Transform
{
public:
    Transform()
    {
        for (int k = 0; k < kTransformFrames / 2; ++k) {
            double s = 0.0;
            double c = 0.0;
            sinCosTurns(static_cast<double>(k) / kTransformFrames, s, c);
            twiddles_[static_cast<size_t>(k)] = {c, -s};
            inverseTwiddles_[static_cast<size_t>(k)] = {c, s};
        }
    }

    void operator()(std::vector<Complex>& x, bool inverse) const
    {
        const size_t n = x.size();
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) {
                j ^= bit;
            }
            j ^= bit;
            if (i < j) {
                std::swap(x[i], x[j]);
            }
        }
        const std::array<Complex, kTransformFrames / 2>& twiddles = inverse ? inverseTwiddles_ : twiddles_;
        for (size_t length = 2; length <= n; length <<= 1) {
            const size_t half = length / 2;
            const size_t step = n / length;
            for (size_t k = 0; k < half; ++k) {
                const Complex w = twiddles[k * step];
                for (size_t at = k; at < n; at += length) {
                    const Complex a = x[at];
                    const Complex b = mul(x[at + half], w);
                    x[at] = a + b;
                    x[at + half] = a - b;
                }
            }
        }
    }

private:
    std::array<Complex, kTransformFrames / 2> twiddles_{};
    std::array<Complex, kTransformFrames / 2> inverseTwiddles_{};
};

const Transform& transform()
{
    static const Transform t;
    return t;
}

// How much of each frequency the bursts carry: all of it up to 18 kHz, then faded out towards 20 kHz.
// A delay by a fraction of a frame rings for long near the highest frequency; with the fade it dies
// away within a few frames of the burst.
double bandAt(int k, int sampleRate)
{
    const int bin = k <= kTransformFrames / 2 ? k : kTransformFrames - k;
    const double hz = static_cast<double>(bin) * sampleRate / kTransformFrames;
    if (hz >= 20000.0) {
        return 0.0;
    }
    if (hz <= 18000.0) {
        return 1.0;
    }
    double s = 0.0;
    double c = 0.0;
    sinCosTurns(0.5 * (hz - 18000.0) / 2000.0, s, c);
    return 0.5 + 0.5 * c;
}

// Pink noise from 20 Hz to 20 kHz, made in the frequency domain: every bin of a transform with the
// magnitude of pink noise (power falling 3 dB per octave) and a phase drawn from a seeded generator.
// Nothing lies below 20 Hz, where loudspeakers only pump and use up headroom; from 20 to 32 Hz it
// fades in, and from 32 Hz to 18 kHz it is pink.
class PinkNoise
{
public:
    explicit PinkNoise(int sampleRate) : magnitude_(kTransformFrames / 2)
    {
        for (int k = 1; k < kTransformFrames / 2; ++k) {
            const double hz = static_cast<double>(k) * sampleRate / kTransformFrames;
            double rise = 0.0;
            if (hz >= 32.0) {
                rise = 1.0;
            } else if (hz > 20.0) {
                double s = 0.0;
                double c = 0.0;
                sinCosTurns(0.5 * (hz - 20.0) / 12.0, s, c);
                rise = 0.5 - 0.5 * c;
            }
            // The square root is correctly rounded on every platform.
            magnitude_[static_cast<size_t>(k)] = rise * bandAt(k, sampleRate) * std::sqrt(1000.0 / hz);
        }
    }

    // The next burst's noise, kTransformFrames frames of it (the caller takes what it needs). Two
    // bursts come out of one transform: one as its real part, the next as its imaginary part.
    const std::vector<double>& next()
    {
        if (spare_) {
            spare_ = false;
            return second_;
        }
        std::vector<Complex> x(kTransformFrames);
        const std::array<Complex, kPhases>& phases = phaseTable();
        for (int k = 1; k < kTransformFrames / 2; ++k) {
            const double m = magnitude_[static_cast<size_t>(k)];
            const Complex a = phases[draw()] * m;
            const Complex b = phases[draw()] * m;
            // a + i b, and at the negative frequency their conjugates: both parts stay real.
            x[static_cast<size_t>(k)] = {a.real() - b.imag(), a.imag() + b.real()};
            x[static_cast<size_t>(kTransformFrames - k)] = {a.real() + b.imag(), b.real() - a.imag()};
        }
        transform()(x, true);
        first_.resize(kTransformFrames);
        second_.resize(kTransformFrames);
        for (size_t n = 0; n < x.size(); ++n) {
            first_[n] = x[n].real();
            second_[n] = x[n].imag();
        }
        spare_ = true;
        return first_;
    }

private:
    // The phases a bin can take: 4096 steps of a turn are finer than any ear or measurement needs.
    static constexpr int kPhases = 4096;
    static const std::array<Complex, kPhases>& phaseTable()
    {
        static const std::array<Complex, kPhases> table = [] {
            std::array<Complex, kPhases> t{};
            for (int i = 0; i < kPhases; ++i) {
                double s = 0.0;
                double c = 0.0;
                sinCosTurns(static_cast<double>(i) / kPhases, s, c);
                t[static_cast<size_t>(i)] = {c, s};
            }
            return t;
        }();
        return table;
    }

    // xorshift32: the same numbers on every platform, for every build; its top bits pick a phase.
    size_t draw()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ >> 20;
    }

    std::vector<double> magnitude_;
    std::vector<double> first_;
    std::vector<double> second_;
    bool spare_ = false;
    std::uint32_t state_ = 0x5eed1234u;
};

// The spectrum of one head response in a transform's frame.
std::vector<Complex> spectrumOf(const float* taps, int count)
{
    std::vector<Complex> x(kTransformFrames);
    for (int n = 0; n < count; ++n) {
        x[static_cast<size_t>(n)] = static_cast<double>(taps[n]);
    }
    transform()(x, false);
    return x;
}

// exp(-i w d) for every bin of the transform: a delay of d frames, exact for a signal within the band.
// Every 32nd bin is computed from its phase, the bins between by steps from it.
void delayOf(double frames, std::vector<Complex>& phase)
{
    phase.assign(kTransformFrames, Complex(1.0, 0.0));
    if (frames == 0.0) {
        return;
    }
    const auto exact = [&](int k) {
        // Turns of the phase: bin * delay / N, taken modulo whole turns exactly.
        const double turns =
            std::fmod(static_cast<double>(k) * frames, static_cast<double>(kTransformFrames)) / kTransformFrames;
        double s = 0.0;
        double c = 0.0;
        sinCosTurns(turns, s, c);
        return Complex(c, -s);
    };
    const Complex step = exact(1);
    for (int k = 0; k < kTransformFrames / 2; ++k) {
        phase[static_cast<size_t>(k)] = k % 32 == 0 ? exact(k) : mul(phase[static_cast<size_t>(k - 1)], step);
    }
    // The highest frequency must stay real for the signal to stay real.
    phase[kTransformFrames / 2] = {cosOf(frames * kTwoPi / 2.0), 0.0};
    // Negative frequencies turn the other way.
    for (int k = kTransformFrames / 2 + 1; k < kTransformFrames; ++k) {
        phase[static_cast<size_t>(k)] = std::conj(phase[static_cast<size_t>(kTransformFrames - k)]);
    }
}

} // namespace

namespace core {

void forward(std::vector<Complex>& x)
{
    transform()(x, false);
}

void inverse(std::vector<Complex>& x)
{
    transform()(x, true);
}

namespace {

// The head's responses at a rate, each transformed once.
const std::array<std::vector<Complex>, 4>& headSpectra(int sampleRate)
{
    const auto spectraOf = [](int rate) {
        const HeadResponses h = headResponses(rate);
        return std::array<std::vector<Complex>, 4>{
            spectrumOf(h.leftToLeftEar, h.taps), spectrumOf(h.leftToRightEar, h.taps),
            spectrumOf(h.rightToLeftEar, h.taps), spectrumOf(h.rightToRightEar, h.taps)};
    };
    static const std::array<std::vector<Complex>, 4> head44100 = spectraOf(kSampleRate);
    static const std::array<std::vector<Complex>, 4> head48000 = spectraOf(kVideoSampleRate);
    return sampleRate == kVideoSampleRate ? head48000 : head44100;
}

const std::vector<double>& bandOf(int sampleRate)
{
    const auto make = [](int rate) {
        std::vector<double> band(kTransformFrames);
        for (int k = 0; k < kTransformFrames; ++k) {
            band[static_cast<size_t>(k)] = bandAt(k, rate);
        }
        return band;
    };
    static const std::vector<double> band44100 = make(kSampleRate);
    static const std::vector<double> band48000 = make(kVideoSampleRate);
    return sampleRate == kVideoSampleRate ? band48000 : band44100;
}

} // namespace

SourcePath::SourcePath(int spacingCm, int axisAngleDeg, int pattern, double sourceDeg, Mode mode, int sampleRate)
    : pickup_(pickupOf(spacingCm, axisAngleDeg, pattern, sourceDeg)), mode_(mode),
      sampleRate_(sampleRate == kVideoSampleRate ? kVideoSampleRate : kSampleRate)
{
    delayOf(pickup_.leftDelayMs * sampleRate_ / 1000.0, leftPhase_);
    delayOf(pickup_.rightDelayMs * sampleRate_ / 1000.0, rightPhase_);
}

void SourcePath::addTo(const std::vector<Complex>& spectrum, std::vector<Complex>& channels) const
{
    const std::array<std::vector<Complex>, 4>& head = headSpectra(sampleRate_);
    const std::vector<double>& band = bandOf(sampleRate_);
    const Pickup& p = pickup_;
    for (int k = 0; k < kTransformFrames; ++k) {
        const auto bin = static_cast<size_t>(k);
        const Complex x = spectrum[bin] * band[bin];
        const Complex l = mul(x * p.leftGain, leftPhase_[bin]);
        const Complex r = mul(x * p.rightGain, rightPhase_[bin]);
        const Complex leftOut = mode_ == Mode::Loudspeakers ? l : mul(l, head[0][bin]) + mul(r, head[2][bin]);
        const Complex rightOut = mode_ == Mode::Loudspeakers ? r : mul(l, head[1][bin]) + mul(r, head[3][bin]);
        // Both channels in one inverse transform: the left as the real part, the right as the imaginary.
        channels[bin] += leftOut + Complex(-rightOut.imag(), rightOut.real());
    }
}

} // namespace core

Timing timingAt(int sampleRate)
{
    if (sampleRate != kVideoSampleRate) {
        return {};
    }
    Timing t;
    t.sampleRate = sampleRate;
    t.burstFrames = sampleRate / 2;
    t.rampFrames = sampleRate / 100;
    t.pauseFrames = sampleRate * 15 / 100;
    t.segmentFrames = t.burstFrames + t.pauseFrames;
    return t;
}

std::vector<double> defaultSources()
{
    std::vector<double> row;
    for (int deg = -90; deg <= 90; deg += 15) {
        row.push_back(deg);
    }
    return row;
}

Pickup pickupOf(int spacingCm, int axisAngleDeg, int pattern, double sourceDeg)
{
    spacingCm = std::clamp(spacingCm, 0, model::kMaxSpacingCm);
    axisAngleDeg = std::clamp(axisAngleDeg, 0, model::kMaxAxisAngleDeg);
    pattern = std::clamp(pattern, 0, model::kPatternCount - 1);
    sourceDeg = std::clamp(sourceDeg, -90.0, 90.0);
    const auto off = static_cast<float>(std::fabs(sourceDeg));
    // The model's formula: coefficient A, each microphone turned a quarter of the axis angle away from
    // the centre line; the microphone on the source's side is turned towards it.
    const double a = model::kPatternCoefficients[static_cast<size_t>(pattern)];
    const double b = 1.0 - a;
    const double h = axisAngleDeg / 360.0 * model::kPi / 2.0;
    const double t = static_cast<double>(off) * model::kPi / 180.0;
    const double towards = a + b * cosOf(h - t);
    const double away = a + b * cosOf(h + t);
    const double delay = model::timeDifferenceMs(spacingCm, off);
    Pickup p;
    const bool left = sourceDeg < 0.0;
    p.leftGain = left ? towards : away;
    p.rightGain = left ? away : towards;
    p.leftDelayMs = left ? 0.0 : delay;
    p.rightDelayMs = left ? delay : 0.0;
    return p;
}

HeadResponses headResponses(int sampleRate)
{
    if (sampleRate == kVideoSampleRate) {
        return {kLeftToLeftEar48000,   kLeftToRightEar48000,   kRightToLeftEar48000,
                kRightToRightEar48000, kHeadResponseTaps48000, kVideoSampleRate};
    }
    return {kLeftToLeftEar44100,   kLeftToRightEar44100,   kRightToLeftEar44100,
            kRightToRightEar44100, kHeadResponseTaps44100, kSampleRate};
}

namespace {

// The row through one or more pairs: each source's burst is drawn once and heard by every pair in
// turn, one segment each, so that compared pairs hear the same noise.
Render renderRow(const std::vector<PairSetting>& pairs, const std::vector<double>& sourcesDeg, Mode mode,
                 int sampleRate)
{
    const Timing timing = timingAt(sampleRate);
    Render out;
    out.sourcesDeg = sourcesDeg;
    out.sampleRate = timing.sampleRate;
    const size_t frames = sourcesDeg.size() * pairs.size() * static_cast<size_t>(timing.segmentFrames);
    std::vector<double> left(frames + kTransformFrames);
    std::vector<double> right(frames + kTransformFrames);

    PinkNoise noise(timing.sampleRate);
    std::vector<Complex> burst(kTransformFrames);
    std::vector<Complex> channels(kTransformFrames);
    for (size_t i = 0; i < sourcesDeg.size(); ++i) {
        const std::vector<double>& pink = noise.next();
        std::fill(burst.begin(), burst.end(), Complex());
        // Faded in and out, so that neither edge of the burst clicks.
        for (int n = 0; n < timing.burstFrames; ++n) {
            const int fromEdge = std::min(n, timing.burstFrames - 1 - n);
            double ramp = 1.0;
            if (fromEdge < timing.rampFrames) {
                double s = 0.0;
                double c = 0.0;
                sinCosTurns(0.5 * fromEdge / timing.rampFrames, s, c);
                ramp = 0.5 - 0.5 * c;
            }
            burst[static_cast<size_t>(timing.leadFrames + n)] = pink[static_cast<size_t>(n)] * ramp;
        }
        core::forward(burst);
        for (size_t p = 0; p < pairs.size(); ++p) {
            std::fill(channels.begin(), channels.end(), Complex());
            core::SourcePath(pairs[p].spacingCm, pairs[p].axisAngleDeg, pairs[p].pattern, sourcesDeg[i], mode,
                             timing.sampleRate)
                .addTo(burst, channels);
            core::inverse(channels);
            const size_t start = (i * pairs.size() + p) * static_cast<size_t>(timing.segmentFrames);
            for (size_t n = 0; n < channels.size(); ++n) {
                left[start + n] += channels[n].real() / kTransformFrames;
                right[start + n] += channels[n].imag() / kTransformFrames;
            }
        }
    }

    // One gain for the whole render and both channels: the level difference stays as it is.
    double peak = 0.0;
    for (size_t n = 0; n < frames; ++n) {
        peak = std::max({peak, std::fabs(left[n]), std::fabs(right[n])});
    }
    out.gain = peak > 0.0 ? kPeak / peak : 0.0;
    out.samples.resize(2 * frames);
    for (size_t n = 0; n < frames; ++n) {
        out.samples[2 * n] = static_cast<float>(left[n] * out.gain);
        out.samples[2 * n + 1] = static_cast<float>(right[n] * out.gain);
    }
    return out;
}

} // namespace

Render render(int spacingCm, int axisAngleDeg, int pattern, const std::vector<double>& sourcesDeg, Mode mode,
              int sampleRate)
{
    return renderRow({{spacingCm, axisAngleDeg, pattern}}, sourcesDeg, mode, sampleRate);
}

Render renderInTurn(const PairSetting& b, const PairSetting& a, const std::vector<double>& sourcesDeg, Mode mode,
                    int sampleRate)
{
    return renderRow({b, a}, sourcesDeg, mode, sampleRate);
}

} // namespace planning::listening
