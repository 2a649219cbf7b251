// Measuring the spectrum of a render or a response as an engineer would: power per bin from a plain
// transform, and its mean over third-octave bands.
#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace spectrumcheck {

using Complex = std::complex<double>;

// The nominal third-octave centres from 12.5 Hz to 16 kHz.
inline const std::vector<double>& thirdOctaves()
{
    static const std::vector<double> centres = {12.5, 16,   20,   25,   31.5, 40,   50,   63,    80,    100,  125,
                                                160,  200,  250,  315,  400,  500,  630,  800,   1000,  1250, 1600,
                                                2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000};
    return centres;
}

// A plain radix-2 transform in place (the size a power of two), written apart from the render's own.
inline void fft(std::vector<Complex>& y)
{
    const size_t n = y.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(y[i], y[j]);
        }
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        for (size_t k = 0; k < length / 2; ++k) {
            const Complex w = std::polar(1.0, -2.0 * M_PI * static_cast<double>(k) / static_cast<double>(length));
            for (size_t at = k; at < n; at += length) {
                const Complex a = y[at];
                const Complex b = y[at + length / 2] * w;
                y[at] = a + b;
                y[at + length / 2] = a - b;
            }
        }
    }
}

// Power per bin (0 .. n / 2) of `x` zero-padded to n frames (a power of two).
inline std::vector<double> powerSpectrum(const std::vector<double>& x, size_t n)
{
    std::vector<Complex> y(n);
    for (size_t i = 0; i < x.size() && i < n; ++i) {
        y[i] = x[i];
    }
    fft(y);
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k) {
        power[k] = std::norm(y[k]);
    }
    return power;
}

// The mean power per bin over the third-octave band around centreHz (its edges a sixth of an octave
// either side), the bins `binHz` apart.
inline double bandPower(const std::vector<double>& power, double binHz, double centreHz)
{
    const double lo = centreHz / std::exp2(1.0 / 6.0);
    const double hi = centreHz * std::exp2(1.0 / 6.0);
    double sum = 0.0;
    int count = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        if (hz >= lo && hz < hi) {
            sum += power[k];
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

inline double dB(double powerRatio)
{
    return 10.0 * std::log10(powerRatio);
}

} // namespace spectrumcheck
