// Makes the four head-related impulse responses the listening render needs out of the dummy-head
// measurements that Debian ships with libmysofa (MIT Media Lab's KEMAR, Bill Gardner and Keith Martin,
// 1994): from a loudspeaker at +30 and at -30 degrees azimuth, level with the ears, to each ear.
// Writes them as C++ arrays at 44.1 and at 48 kHz, so that the program and the page need neither the
// libraries nor the 1.2 MB file, and the render never resamples.
//
// As measured, the responses carry what every direction has in common: KEMAR's ear canal, its
// microphones and the measuring loudspeaker. A source straight ahead then reaches the ears some 15 dB
// too loud at 2.5-4 kHz and 16 dB too weak at 50 Hz, and headphones, which bring their own ear canal,
// sound harsh and thin. So the set is diffuse-field equalised, as binaural renders do:
//
// - the diffuse-field response of each ear is the power average of its responses from all 710
//   directions. The directions lie on rings of equal elevation, -40 to 90 degrees in 10-degree steps,
//   72 on the rings near the ears' level and fewer above and below (one at the top); each ring stands
//   for the band of the sphere halfway to its neighbours (the lowest ring down to -45, the top one a
//   cap), and each direction of a ring carries an equal share of that band's solid angle. The set is
//   close to even already: against a plain mean the weights move no third-octave band by more than
//   0.1 dB. The sphere below -45 degrees was not measured and is left out rather than guessed.
// - its power is smoothed over a third of an octave, so that no narrow notch of one ear turns into a
//   sharp peak, and inverted.
// - at the edges of the band the inverse is held: below 100 Hz, where the measuring loudspeaker
//   rolled off, and above 15 kHz, where the pinna's notches shift with every millimetre, it keeps the
//   value it has at the edge instead of following the measurement.
// - the inverse is made minimum-phase (folded real cepstrum) so that it adds no delay and no
//   pre-echo, is scaled so that 1 kHz keeps its level (the mean of both ears), and is applied to the
//   four responses.
// - the equalised responses are cut to kTaps with a short fade and resampled to 48 kHz by libsoxr.
//
//   make-head-responses SOFA_FILE OUT.inc
#include <mysofa.h>
#include <soxr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;

constexpr int kMeasuredRate = 44100;
constexpr int kVideoRate = 48000;
// The transform the equalisation is computed in: 5.4 Hz per bin.
constexpr int kBins = 8192;
// Taps kept of each equalised response at 44.1 kHz: the measurement's 512 and the inverse's decay
// below 200 Hz; the last kFade taps fade out.
constexpr int kTaps = 1024;
constexpr int kFade = 128;
constexpr double kLowEdgeHz = 100.0;
constexpr double kHighEdgeHz = 15000.0;
constexpr double kSmoothingOctaves = 1.0 / 3.0;

int fail(const std::string& message)
{
    std::fprintf(stderr, "make-head-responses: %s\n", message.c_str());
    return 1;
}

void fft(std::vector<Complex>& x, bool inverse)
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
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = (inverse ? 2.0 : -2.0) * M_PI / static_cast<double>(length);
        for (size_t k = 0; k < length / 2; ++k) {
            const Complex w = std::polar(1.0, angle * static_cast<double>(k));
            for (size_t at = k; at < n; at += length) {
                const Complex a = x[at];
                const Complex b = x[at + length / 2] * w;
                x[at] = a + b;
                x[at + length / 2] = a - b;
            }
        }
    }
    if (inverse) {
        for (Complex& v : x) {
            v /= static_cast<double>(n);
        }
    }
}

std::vector<Complex> spectrumOf(const float* taps, unsigned count)
{
    std::vector<Complex> x(kBins);
    for (unsigned n = 0; n < count; ++n) {
        x[n] = taps[n];
    }
    fft(x, false);
    return x;
}

double hzOf(int bin)
{
    return static_cast<double>(bin) * kMeasuredRate / kBins;
}

// The measurement from the given azimuth (degrees, counter-clockwise from the front, so +30 is to
// the left) at elevation 0, or -1.
int measurementAt(const MYSOFA_HRTF& hrtf, double azimuthDeg)
{
    for (unsigned m = 0; m < hrtf.M; ++m) {
        const float* p = &hrtf.SourcePosition.values[m * hrtf.C];
        const double azimuth = std::fmod(p[0] + 360.0, 360.0);
        if (std::fabs(azimuth - std::fmod(azimuthDeg + 360.0, 360.0)) < 1e-3 && std::fabs(p[1]) < 1e-3) {
            return static_cast<int>(m);
        }
    }
    return -1;
}

// Each direction's share of the sphere: its elevation ring's band, halfway to the neighbouring rings
// (the lowest ring as far down as up, the highest up to the pole), split evenly among the ring's
// directions. The shares add up to 1.
std::vector<double> solidAngleWeights(const MYSOFA_HRTF& hrtf)
{
    const auto elevationOf = [&](unsigned m) { return std::lround(hrtf.SourcePosition.values[m * hrtf.C + 1]); };
    std::map<long, int> rings; // elevation in degrees: directions on it
    for (unsigned m = 0; m < hrtf.M; ++m) {
        ++rings[elevationOf(m)];
    }
    std::vector<double> elevations;
    for (const auto& ring : rings) {
        elevations.push_back(static_cast<double>(ring.first));
    }
    const auto sinDeg = [](double deg) { return std::sin(std::clamp(deg, -90.0, 90.0) * M_PI / 180.0); };
    std::map<long, double> perDirection;
    for (size_t i = 0; i < elevations.size(); ++i) {
        const double e = elevations[i];
        const double lower = i > 0                   ? (elevations[i - 1] + e) / 2.0
                             : elevations.size() > 1 ? e - (elevations[1] - e) / 2.0
                                                     : -90.0;
        const double upper = i + 1 < elevations.size() ? (e + elevations[i + 1]) / 2.0 : 90.0;
        const long key = std::lround(e);
        perDirection[key] = (sinDeg(upper) - sinDeg(lower)) / rings[key];
    }
    std::vector<double> weights(hrtf.M);
    double sum = 0.0;
    for (unsigned m = 0; m < hrtf.M; ++m) {
        weights[m] = perDirection[elevationOf(m)];
        sum += weights[m];
    }
    for (double& w : weights) {
        w /= sum;
    }
    return weights;
}

// The diffuse-field equalisation of one ear as a magnitude per bin (0 .. kBins / 2), before its scale.
std::vector<double> inverseOfDiffuseField(const MYSOFA_HRTF& hrtf, const std::vector<double>& weights, unsigned ear)
{
    std::vector<double> power(kBins / 2 + 1);
    for (unsigned m = 0; m < hrtf.M; ++m) {
        const std::vector<Complex> h = spectrumOf(&hrtf.DataIR.values[(m * hrtf.R + ear) * hrtf.N], hrtf.N);
        for (int k = 0; k <= kBins / 2; ++k) {
            power[static_cast<size_t>(k)] += weights[m] * std::norm(h[static_cast<size_t>(k)]);
        }
    }
    const int lowBin = static_cast<int>(std::lround(kLowEdgeHz * kBins / kMeasuredRate));
    const int highBin = static_cast<int>(std::lround(kHighEdgeHz * kBins / kMeasuredRate));
    std::vector<double> inverse(kBins / 2 + 1);
    for (int k = lowBin; k <= highBin; ++k) {
        // Power averaged over the third of an octave around the bin.
        const double spread = std::exp2(kSmoothingOctaves / 2.0);
        const int from = std::max(1, static_cast<int>(std::ceil(k / spread)));
        const int to = std::min(kBins / 2, static_cast<int>(std::floor(k * spread)));
        double sum = 0.0;
        for (int j = from; j <= to; ++j) {
            sum += power[static_cast<size_t>(j)];
        }
        inverse[static_cast<size_t>(k)] = 1.0 / std::sqrt(sum / (to - from + 1));
    }
    for (int k = 0; k < lowBin; ++k) {
        inverse[static_cast<size_t>(k)] = inverse[static_cast<size_t>(lowBin)];
    }
    for (int k = highBin + 1; k <= kBins / 2; ++k) {
        inverse[static_cast<size_t>(k)] = inverse[static_cast<size_t>(highBin)];
    }
    return inverse;
}

// The minimum-phase spectrum with the given magnitude (0 .. kBins / 2), from the folded real cepstrum.
std::vector<Complex> minimumPhase(const std::vector<double>& magnitude)
{
    std::vector<Complex> x(kBins);
    for (int k = 0; k < kBins; ++k) {
        x[static_cast<size_t>(k)] = std::log(magnitude[static_cast<size_t>(k <= kBins / 2 ? k : kBins - k)]);
    }
    fft(x, true);
    for (int n = 1; n < kBins / 2; ++n) {
        x[static_cast<size_t>(n)] *= 2.0;
        x[static_cast<size_t>(kBins - n)] = 0.0;
    }
    fft(x, false);
    for (Complex& v : x) {
        v = std::exp(v);
    }
    return x;
}

// The equalised response: the measurement through the filter, cut to kTaps with a fade.
std::vector<double> equalised(const float* measured, unsigned count, const std::vector<Complex>& filter)
{
    std::vector<Complex> x = spectrumOf(measured, count);
    for (size_t k = 0; k < x.size(); ++k) {
        x[k] *= filter[k];
    }
    fft(x, true);
    std::vector<double> out(kTaps);
    for (int n = 0; n < kTaps; ++n) {
        const int intoFade = n - (kTaps - kFade);
        const double fade = intoFade < 0 ? 1.0 : 0.5 + 0.5 * std::cos(M_PI * (intoFade + 1) / (kFade + 1));
        out[static_cast<size_t>(n)] = x[static_cast<size_t>(n)].real() * fade;
    }
    return out;
}

// The response at 48 kHz, the same length in seconds.
bool resampled(const std::vector<double>& in, std::vector<double>& out)
{
    out.assign(static_cast<size_t>((in.size() * kVideoRate + kMeasuredRate - 1) / kMeasuredRate), 0.0);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, SOXR_LINEAR_PHASE);
    size_t done = 0;
    const soxr_error_t error = soxr_oneshot(kMeasuredRate, kVideoRate, 1, in.data(), in.size(), nullptr, out.data(),
                                            out.size(), &done, &io, &quality, nullptr);
    return error == nullptr && done == out.size();
}

std::string arrayOf(const char* name, const std::vector<double>& taps)
{
    std::string out = std::string("constexpr float ") + name + "[] = {";
    for (size_t n = 0; n < taps.size(); ++n) {
        // Nine significant digits read back as the same float.
        char number[32];
        std::snprintf(number, sizeof number, "%.9e", static_cast<double>(static_cast<float>(taps[n])));
        out += (n % 6 == 0 ? "\n    " : " ") + std::string(number) + "f,";
    }
    return out + "\n};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return fail("usage: make-head-responses SOFA_FILE OUT.inc");
    }
    int error = 0;
    MYSOFA_HRTF* hrtf = mysofa_load(argv[1], &error);
    if (hrtf == nullptr || error != MYSOFA_OK) {
        return fail(std::string("cannot read ") + argv[1] + " (libmysofa error " + std::to_string(error) + ")");
    }
    // The receiver on the left of the head lies at positive y.
    mysofa_tocartesian(hrtf);
    const bool firstIsLeft = hrtf->ReceiverPosition.elements >= 2 && hrtf->ReceiverPosition.values[1] > 0.0f;
    // Source positions in degrees and metres.
    mysofa_tospherical(hrtf);
    const int left = measurementAt(*hrtf, 30.0);
    const int right = measurementAt(*hrtf, -30.0);
    if (hrtf->R != 2 || left < 0 || right < 0 || hrtf->DataSamplingRate.elements < 1 || hrtf->N > kTaps / 2 ||
        std::lround(hrtf->DataSamplingRate.values[0]) != kMeasuredRate) {
        mysofa_free(hrtf);
        return fail("no measurements of at most 512 taps at 44.1 kHz from +-30 degrees level with two ears");
    }
    for (unsigned i = 0; i < hrtf->DataDelay.elements; ++i) {
        if (hrtf->DataDelay.values[i] != 0.0f) {
            mysofa_free(hrtf);
            return fail("the responses carry separate delays, which the render does not apply");
        }
    }
    const unsigned leftEar = firstIsLeft ? 0 : 1;
    const unsigned rightEar = 1 - leftEar;

    const std::vector<double> weights = solidAngleWeights(*hrtf);
    std::array<std::vector<double>, 2> inverse = {inverseOfDiffuseField(*hrtf, weights, leftEar),
                                                  inverseOfDiffuseField(*hrtf, weights, rightEar)};
    // 1 kHz keeps its level: the mean power of both ears' inverses over the third of an octave there.
    double atOneKilohertz = 0.0;
    int bins = 0;
    for (int k = 0; k <= kBins / 2; ++k) {
        if (hzOf(k) >= 1000.0 / std::exp2(1.0 / 6.0) && hzOf(k) < 1000.0 * std::exp2(1.0 / 6.0)) {
            atOneKilohertz +=
                std::norm(inverse[0][static_cast<size_t>(k)]) + std::norm(inverse[1][static_cast<size_t>(k)]);
            bins += 2;
        }
    }
    const double scale = 1.0 / std::sqrt(atOneKilohertz / bins);
    std::array<std::vector<Complex>, 2> filter;
    for (size_t e = 0; e < 2; ++e) {
        for (double& v : inverse[e]) {
            v *= scale;
        }
        filter[e] = minimumPhase(inverse[e]);
    }

    const unsigned taps = hrtf->N;
    const auto measured = [&](int measurement, unsigned ear) {
        return &hrtf->DataIR.values[(static_cast<unsigned>(measurement) * hrtf->R + ear) * taps];
    };
    const std::array<std::vector<double>, 4> at44100 = {
        equalised(measured(left, leftEar), taps, filter[0]), equalised(measured(left, rightEar), taps, filter[1]),
        equalised(measured(right, leftEar), taps, filter[0]), equalised(measured(right, rightEar), taps, filter[1])};
    mysofa_free(hrtf);
    std::array<std::vector<double>, 4> at48000;
    for (size_t i = 0; i < 4; ++i) {
        if (!resampled(at44100[i], at48000[i])) {
            return fail("libsoxr could not resample the responses to 48 kHz");
        }
    }

    std::ostringstream text;
    text << "// Made by make-head-responses from " << argv[1] << ": diffuse-field equalised.\n"
         << "// MIT Media Lab KEMAR measurements, Bill Gardner and Keith Martin, 1994: free for any use provided\n"
         << "// the authors are cited.\n";
    const char* names[4] = {"LeftToLeftEar", "LeftToRightEar", "RightToLeftEar", "RightToRightEar"};
    const std::array<std::pair<int, const std::array<std::vector<double>, 4>*>, 2> sets = {
        std::pair{kMeasuredRate, &at44100}, std::pair{kVideoRate, &at48000}};
    for (const auto& [rate, set] : sets) {
        const std::string suffix = std::to_string(rate);
        text << "constexpr int kHeadResponseTaps" << suffix << " = " << (*set)[0].size() << ";\n";
        for (size_t i = 0; i < 4; ++i) {
            text << arrayOf(("k" + std::string(names[i]) + suffix).c_str(), (*set)[i]);
        }
    }

    // Written whole or not at all.
    const std::string out = argv[2];
    const std::string temporary = out + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << text.str();
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return fail("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail("cannot write " + out);
    }
    return 0;
}
