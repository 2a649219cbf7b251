// Measuring a stereo recording of the listening render as an engineer would: the delay between the
// channels by cross-correlation, to a fraction of a frame.
#pragma once

#include "planning/listening.h"

#include <cmath>
#include <vector>

namespace audiocheck {

using planning::listening::kLeadFrames;

// The lag (frames, right after left positive) at which the right channel matches the left best, and
// the sign of the match: the cross-correlation over every lag a pair can give, then band-limited
// interpolation around its largest magnitude.
struct Match {
    double lagFrames = 0.0;
    double sign = 0.0;
};

// left and right are one source's stretch (its burst kLeadFrames in).
inline Match crossCorrelate(const std::vector<double>& left, const std::vector<double>& right)
{
    constexpr int kMaxLag = 440; // 300 cm at 343 m/s is 386 frames at 44.1 kHz, 420 at 48 kHz
    constexpr int kFirst = kLeadFrames + 4000;
    constexpr int kLength = 12000;
    const auto at = [&](int lag) {
        double sum = 0.0;
        for (int n = kFirst; n < kFirst + kLength; ++n) {
            sum += left[static_cast<size_t>(n)] * right[static_cast<size_t>(n + lag)];
        }
        return sum;
    };
    std::vector<double> r(2 * kMaxLag + 1);
    int best = 0;
    for (int lag = -kMaxLag; lag <= kMaxLag; ++lag) {
        r[static_cast<size_t>(lag + kMaxLag)] = at(lag);
        if (std::fabs(r[static_cast<size_t>(lag + kMaxLag)]) > std::fabs(r[static_cast<size_t>(best + kMaxLag)])) {
            best = lag;
        }
    }
    // Windowed-sinc interpolation of the correlation between whole lags.
    const auto interpolated = [&](double lag) {
        constexpr int kHalf = 24;
        double sum = 0.0;
        for (int k = static_cast<int>(std::floor(lag)) - kHalf; k <= static_cast<int>(std::floor(lag)) + kHalf + 1;
             ++k) {
            if (k < -kMaxLag || k > kMaxLag) {
                continue;
            }
            const double x = lag - k;
            const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
            const double window = 0.5 + 0.5 * std::cos(M_PI * x / (kHalf + 1));
            sum += r[static_cast<size_t>(k + kMaxLag)] * sinc * window;
        }
        return sum;
    };
    const double sign = r[static_cast<size_t>(best + kMaxLag)] < 0.0 ? -1.0 : 1.0;
    double lo = best - 1.0;
    double hi = best + 1.0;
    // Golden-section search for the largest signed correlation.
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = hi - g * (hi - lo);
    double b = lo + g * (hi - lo);
    for (int i = 0; i < 60; ++i) {
        if (sign * interpolated(a) > sign * interpolated(b)) {
            hi = b;
        } else {
            lo = a;
        }
        a = hi - g * (hi - lo);
        b = lo + g * (hi - lo);
    }
    return {(lo + hi) / 2.0, sign};
}

} // namespace audiocheck
