#include "planning/takes.h"

#include "planning/compare.h"
#include "planning/mix.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace planning::takes {

namespace {

// One take, read block by block at the render's rate: its channels mixed to one by their mean, and
// at another rate resampled as it streams. libsoxr resamples: it is already what the head responses
// are resampled with at build time, it streams in blocks of any size, and its linear-phase filters
// keep everything below 20 kHz flat to far below what anyone hears, at many times real time.
class TakeReader
{
public:
    TakeReader() = default;
    TakeReader(const TakeReader&) = delete;
    TakeReader& operator=(const TakeReader&) = delete;
    ~TakeReader()
    {
        if (resampler_ != nullptr) {
            soxr_delete(resampler_);
        }
        if (file_ != nullptr) {
            sf_close(file_);
        }
    }

    Problem open(const std::string& path, int sampleRate, std::string& detail)
    {
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
        } else {
            detail = std::strerror(errno);
            return Problem::Unreadable;
        }
        file_ = sf_open(path.c_str(), SFM_READ, &info_);
        if (file_ == nullptr || info_.channels < 1 || info_.samplerate < 1) {
            return Problem::NotSound;
        }
        if (info_.frames <= 0) {
            return Problem::Empty;
        }
        if (info_.frames > static_cast<sf_count_t>(kMaxSeconds) * info_.samplerate) {
            return Problem::TooLong;
        }
        expectedFrames_ =
            info_.samplerate == sampleRate
                ? static_cast<size_t>(info_.frames)
                : static_cast<size_t>(std::ceil(static_cast<double>(info_.frames) * sampleRate / info_.samplerate)) + 1;
        if (info_.samplerate != sampleRate) {
            const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
            const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_LINEAR_PHASE);
            soxr_error_t error = nullptr;
            resampler_ = soxr_create(info_.samplerate, sampleRate, 1, &error, &io, &quality, nullptr);
            if (error != nullptr) {
                detail = error;
                return Problem::Failed;
            }
        }
        return Problem::None;
    }

    double seconds() const { return static_cast<double>(info_.frames) / info_.samplerate; }
    // At most this many frames come out (the resampler's last ones are known only at the end).
    size_t expectedFrames() const { return expectedFrames_; }

    // Up to `frames` frames at the render's rate into `to`; fewer only at the end of the take.
    size_t read(float* to, size_t frames, std::string& error)
    {
        if (resampler_ == nullptr) {
            return readMono(to, frames, error);
        }
        size_t got = 0;
        while (got < frames && !resampledAll_) {
            if (pendingIn_ == 0 && !endOfInput_) {
                in_.resize(kChunkFrames);
                pendingIn_ = readMono(in_.data(), kChunkFrames, error);
                inAt_ = 0;
                if (!error.empty()) {
                    return got;
                }
                endOfInput_ = pendingIn_ == 0;
            }
            size_t used = 0;
            size_t made = 0;
            // No input marks its end: the resampler then gives out what it still holds.
            const soxr_error_t e = soxr_process(resampler_, endOfInput_ ? nullptr : in_.data() + inAt_, pendingIn_,
                                                &used, to + got, frames - got, &made);
            if (e != nullptr) {
                error = e;
                return got;
            }
            inAt_ += used;
            pendingIn_ -= used;
            got += made;
            if (endOfInput_ && made == 0) {
                resampledAll_ = true;
            }
        }
        return got;
    }

private:
    static constexpr size_t kChunkFrames = 8192;

    size_t readMono(float* to, size_t frames, std::string& error)
    {
        const auto channels = static_cast<size_t>(info_.channels);
        if (channels == 1) {
            const sf_count_t n = sf_readf_float(file_, to, static_cast<sf_count_t>(frames));
            if (sf_error(file_) != SF_ERR_NO_ERROR) {
                error = sf_strerror(file_);
            }
            return static_cast<size_t>(std::max<sf_count_t>(n, 0));
        }
        interleaved_.resize(frames * channels);
        const sf_count_t n = sf_readf_float(file_, interleaved_.data(), static_cast<sf_count_t>(frames));
        if (sf_error(file_) != SF_ERR_NO_ERROR) {
            error = sf_strerror(file_);
        }
        for (size_t i = 0; i < static_cast<size_t>(std::max<sf_count_t>(n, 0)); ++i) {
            double sum = 0.0;
            for (size_t c = 0; c < channels; ++c) {
                sum += interleaved_[i * channels + c];
            }
            to[i] = static_cast<float>(sum / static_cast<double>(channels));
        }
        return static_cast<size_t>(std::max<sf_count_t>(n, 0));
    }

    SNDFILE* file_ = nullptr;
    SF_INFO info_{};
    soxr_t resampler_ = nullptr;
    size_t expectedFrames_ = 0;
    std::vector<float> interleaved_;
    std::vector<float> in_;
    size_t inAt_ = 0;
    size_t pendingIn_ = 0;
    bool endOfInput_ = false;
    bool resampledAll_ = false;
};

Failure openTake(TakeReader& reader, const std::string& file, int sampleRate, int index)
{
    std::string detail;
    const Problem problem = reader.open(file, sampleRate, detail);
    if (problem == Problem::TooLong) {
        detail = numberText(reader.seconds(), Language::English);
    }
    if (problem == Problem::None) {
        return {};
    }
    return {problem, index, detail};
}

} // namespace

Failure check(const Take& take, int index)
{
    TakeReader reader;
    return openTake(reader, take.file, listening::kSampleRate, index);
}

int addedFrames()
{
    return listening::kMixAddedFrames;
}

listening::Render render(int spacingCm, int axisAngleDeg, int pattern, const std::vector<Take>& takes,
                         listening::Mode mode, int sampleRate, Failure& failure, const Watch& watch)
{
    failure = {};
    const int rate = sampleRate == listening::kVideoSampleRate ? sampleRate : listening::kSampleRate;
    const auto fail = [&](Problem problem, int take, std::string detail = {}) {
        failure = {problem, take, std::move(detail)};
        return listening::Render{};
    };
    if (takes.empty()) {
        return fail(Problem::NoTakes, -1);
    }
    if (takes.size() > static_cast<size_t>(kMaxTakes)) {
        return fail(Problem::TooMany, -1);
    }
    for (size_t t = 0; t < takes.size(); ++t) {
        const double deg = takes[t].directionDeg;
        if (!(deg >= -90.0 && deg <= 90.0)) {
            return fail(Problem::Direction, static_cast<int>(t));
        }
    }
    // Every file is opened and checked before anything is rendered.
    std::vector<std::unique_ptr<TakeReader>> readers;
    for (size_t t = 0; t < takes.size(); ++t) {
        readers.push_back(std::make_unique<TakeReader>());
        Failure opened = openTake(*readers.back(), takes[t].file, rate, static_cast<int>(t));
        if (opened.problem != Problem::None) {
            failure = std::move(opened);
            return {};
        }
    }
    std::vector<listening::MixSource> sources;
    for (size_t t = 0; t < takes.size(); ++t) {
        TakeReader* reader = readers[t].get();
        sources.push_back(
            {takes[t].directionDeg, reader->expectedFrames(),
             [reader](float* to, size_t frames, std::string& error) { return reader->read(to, frames, error); }});
    }
    listening::MixResult result;
    listening::Render out = listening::mix(spacingCm, axisAngleDeg, pattern, sources, mode, rate, result, watch);
    if (result.stop == listening::MixStop::Cancelled) {
        return fail(Problem::Cancelled, -1);
    }
    if (result.stop == listening::MixStop::Failed) {
        return fail(Problem::Failed, result.source, result.error);
    }
    return out;
}

listening::Render renderOneAfterOther(const PairSetting& b, const PairSetting& a, const std::vector<Take>& takes,
                                      listening::Mode mode, int sampleRate, Failure& failure, const Watch& watch)
{
    const auto half = [&](double from) {
        Watch part = watch;
        if (watch.progress) {
            part.progress = [&watch, from](double done) { watch.progress(from + done / 2.0); };
        }
        return part;
    };
    listening::Render out = render(b.spacingCm, b.axisAngleDeg, b.pattern, takes, mode, sampleRate, failure, half(0.0));
    if (failure.problem != Problem::None) {
        return out;
    }
    // Room for A's half now, before A's render takes its own: ten minutes of takes are 230 MB a pair.
    out.samples.reserve(2 * out.samples.size());
    listening::Render second =
        render(a.spacingCm, a.axisAngleDeg, a.pattern, takes, mode, sampleRate, failure, half(0.5));
    if (failure.problem != Problem::None) {
        return listening::Render{};
    }
    // Each render came at its own gain; the smaller of the two serves both, and the render that had the
    // larger one is brought down to it. Its samples pass through a float once more: well below what a
    // 24-bit file keeps.
    const double gain = std::min(out.gain, second.gain);
    for (listening::Render* part : {&out, &second}) {
        if (part->gain > gain) {
            const double factor = gain / part->gain;
            for (float& s : part->samples) {
                s = static_cast<float>(s * factor);
            }
        }
    }
    out.gain = gain;
    out.samples.insert(out.samples.end(), second.samples.begin(), second.samples.end());
    return out;
}

} // namespace planning::takes
