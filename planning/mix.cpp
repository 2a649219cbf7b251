/*
 * Renders several sources through one pair by overlap-add, block by block. Each block of a
 * source's frames sits after a lead of silence in a transform-sized buffer and is transformed. The
 * source's SourcePath then adds it into a shared stereo spectrum, which carries the left channel
 * in its real part and the right in its imaginary part. One inverse transform per block gives both
 * channels, and their overlapping tails build up in the pending buffers. After the last sounding
 * block the tail is flushed, the output is cut to the longest source plus kMixAddedFrames, and one
 * gain scales it to kPeak.
 */
#include "planning/mix.h"

#include "planning/listeningcore.h"

#include <algorithm>

namespace planning::listening {

using core::Complex;

// Each block's output spans kTransformFrames frames, but only kBlockFrames of them go out per
// block, so the last block leaves exactly the rest behind the longest source.
static_assert(kMixAddedFrames == core::kTransformFrames - core::kBlockFrames,
              "a mix adds the room around a block in its transform");

Render mix(int spacingCm, int axisAngleDeg, int pattern, const std::vector<MixSource>& sources, Mode mode,
           int sampleRate, MixResult& result, const MixWatch& watch)
{
    // Cleared first, so a mix that runs to its end reports Done with source -1.
    result = {};
    Render out;
    // Any rate other than kVideoSampleRate falls back to kSampleRate, and every path is built at
    // that rate.
    out.sampleRate = sampleRate == kVideoSampleRate ? sampleRate : kSampleRate;
    std::vector<core::SourcePath> paths;
    // Starts at 1 so that the progress share never divides by zero, even when every source expects
    // 0 frames.
    size_t expected = 1;
    for (const MixSource& source : sources) {
        paths.emplace_back(spacingCm, axisAngleDeg, pattern, source.directionDeg, mode, out.sampleRate);
        out.sourcesDeg.push_back(source.directionDeg);
        expected = std::max(expected, source.expectedFrames);
    }

    // Block by block, all sources at once: each block's output overlaps the next ones' by the room around
    // it, so the first kBlockFrames frames of `pending` are whole once a block is added, and go out.
    constexpr auto kN = static_cast<size_t>(core::kTransformFrames);
    constexpr auto kB = static_cast<size_t>(core::kBlockFrames);
    constexpr auto kLead = static_cast<size_t>(core::kBlockLeadFrames);
    const auto added = static_cast<size_t>(kMixAddedFrames);
    // Interleaved stereo: two floats per frame.
    out.samples.reserve(2 * (expected + added));
    std::vector<double> pendingLeft(kN);
    std::vector<double> pendingRight(kN);
    std::vector<float> frames(kB);
    std::vector<Complex> spectrum(kN);
    std::vector<Complex> channels(kN);
    std::vector<Complex> first(kN);
    std::vector<Complex> second(kN);
    // A source that once gave fewer than kB frames is never read again.
    std::vector<bool> ended(sources.size());
    // One past the last frame any source gave: a source with two full blocks and then 100 frames
    // in block 2 gives 2 * kB + 100.
    size_t longest = 0;
    for (size_t block = 0;; ++block) {
        // Checked before each block; a cancelled mix drops everything rendered so far.
        if (watch.cancel != nullptr && watch.cancel->load()) {
            result = {MixStop::Cancelled, -1, {}};
            return Render{};
        }
        // The paths add into `channels`, so it must start empty for every block.
        std::fill(channels.begin(), channels.end(), Complex());
        bool sounding = false;
        // Two sources share one transform, the first as its real part and the second as its imaginary
        // part; their spectra part again by the symmetry of real signals' spectra.
        int waiting = -1;
        // For a pair, with Z the joint transform: first = (Z[k] + conj Z[N-k]) / 2 and second =
        // (Z[k] - conj Z[N-k]) / 2i, the latter written out in components; (kN - k) % kN sends k =
        // 0 to itself.
        const auto addPair = [&](int a, int b) {
            core::forward(spectrum);
            // With an odd number of sounding sources, the last one goes alone, and its transform
            // has no imaginary part to split off.
            if (b < 0) {
                paths[static_cast<size_t>(a)].addTo(spectrum, channels);
                return;
            }
            for (size_t k = 0; k < kN; ++k) {
                const Complex z = spectrum[k];
                const Complex mirror = std::conj(spectrum[(kN - k) % kN]);
                first[k] = (z + mirror) * 0.5;
                second[k] = Complex(z.imag() - mirror.imag(), mirror.real() - z.real()) * 0.5;
            }
            paths[static_cast<size_t>(a)].addTo(first, channels);
            paths[static_cast<size_t>(b)].addTo(second, channels);
        };
        for (size_t t = 0; t < sources.size(); ++t) {
            if (ended[t]) {
                continue;
            }
            std::string error;
            const size_t n = sources[t].read(frames.data(), kB, error);
            // The frames of a failed read are discarded, and the mix stops naming source t.
            if (!error.empty()) {
                result = {MixStop::Failed, static_cast<int>(t), error};
                return Render{};
            }
            // A source ending exactly on a block boundary is read once more; it gives 0 frames and
            // is marked ended then.
            ended[t] = n < kB;
            if (n == 0) {
                continue;
            }
            sounding = true;
            longest = std::max(longest, block * kB + n);
            if (waiting < 0) {
                // Zeroed so that the lead and everything past n stay silent, for the imaginary
                // part as well; a shorter second source then leaves zeros beyond its own n.
                std::fill(spectrum.begin(), spectrum.end(), Complex());
                for (size_t i = 0; i < n; ++i) {
                    spectrum[kLead + i] = frames[i];
                }
                waiting = static_cast<int>(t);
            } else {
                for (size_t i = 0; i < n; ++i) {
                    spectrum[kLead + i] = Complex(spectrum[kLead + i].real(), frames[i]);
                }
                addPair(waiting, static_cast<int>(t));
                waiting = -1;
            }
        }
        if (waiting >= 0) {
            addPair(waiting, -1);
        }
        // The first block in which no source gives a frame adds nothing, so `pending` holds
        // exactly the tail not yet sent out.
        if (!sounding) {
            break;
        }
        core::inverse(channels);
        for (size_t i = 0; i < kN; ++i) {
            pendingLeft[i] += channels[i].real() / static_cast<double>(kN);
            pendingRight[i] += channels[i].imag() / static_cast<double>(kN);
        }
        for (size_t i = 0; i < kB; ++i) {
            out.samples.push_back(static_cast<float>(pendingLeft[i]));
            out.samples.push_back(static_cast<float>(pendingRight[i]));
        }
        // Shift by one block and zero the freed end, so that the next block adds into silence.
        std::copy(pendingLeft.begin() + kB, pendingLeft.end(), pendingLeft.begin());
        std::copy(pendingRight.begin() + kB, pendingRight.end(), pendingRight.begin());
        std::fill(pendingLeft.end() - kB, pendingLeft.end(), 0.0);
        std::fill(pendingRight.end() - kB, pendingRight.end(), 0.0);
        if (watch.progress) {
            watch.progress(std::min(1.0, static_cast<double>((block + 1) * kB) / static_cast<double>(expected)));
        }
    }
    // With longest = 2 kB + 100, three blocks have sent 3 kB frames, and the flush takes the
    // remaining kN − 2 kB + 100 from `pending`. With no frames at all, the output is
    // kMixAddedFrames of silence.
    const size_t total = longest + added;
    for (size_t i = 0; out.samples.size() < 2 * total; ++i) {
        out.samples.push_back(static_cast<float>(pendingLeft[i]));
        out.samples.push_back(static_cast<float>(pendingRight[i]));
    }
    // Cuts to exactly `total` when whole blocks already ran past it.
    out.samples.resize(2 * total);

    // One gain for the whole render and both channels: the level differences stay as they are.
    float peak = 0.0f;
    for (const float s : out.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // A silent render keeps gain 0 instead of dividing by a zero peak.
    out.gain = peak > 0.0f ? listening::kPeak / peak : 0.0;
    for (float& s : out.samples) {
        s = static_cast<float>(s * out.gain);
    }
    return out;
}

} // namespace planning::listening
