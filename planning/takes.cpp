#include "planning/takes.h"

#include "planning/mix.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace planning::takes {

namespace {

// A number as the language writes it, with one decimal where it has one, whatever the C locale says.
std::string numberText(double value, Language language)
{
    char text[32];
    const double rounded = std::round(value * 10.0) / 10.0;
    const auto [end, ec] = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed,
                                         rounded == std::floor(rounded) ? 0 : 1);
    std::string s(text, ec == std::errc() ? end : text);
    if (language == Language::German) {
        std::replace(s.begin(), s.end(), '.', ',');
    }
    return s;
}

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

std::vector<int> spreadDirections(int count)
{
    std::vector<int> directions;
    for (int i = 0; i < count; ++i) {
        directions.push_back(static_cast<int>(std::lround(-90.0 + 180.0 * (i + 0.5) / count)));
    }
    return directions;
}

std::string wordingOf(const Failure& failure, const std::vector<Take>& takes, Language language)
{
    const bool de = language == Language::German;
    const bool named = failure.take >= 0 && static_cast<size_t>(failure.take) < takes.size();
    const std::string file = named ? "'" + takes[static_cast<size_t>(failure.take)].file + "'" : std::string();
    const double deg = named ? takes[static_cast<size_t>(failure.take)].directionDeg : 0.0;
    switch (failure.problem) {
    case Problem::None:
        return {};
    case Problem::NoTakes:
        return de ? "keine Aufnahme zum Platzieren" : "no take to place";
    case Problem::TooMany:
        return std::to_string(takes.size()) +
               (de ? " Aufnahmen: höchstens 16 klingen zugleich" : " takes: at most 16 sound at once");
    case Problem::Direction:
        return file + (de ? ": die Richtung " + numberText(deg, language) + " liegt außerhalb von -90 bis 90 Grad"
                          : ": the direction " + numberText(deg, language) + " lies outside -90 to 90 degrees");
    case Problem::Unreadable:
        return file + (de ? " lässt sich nicht lesen: " : " cannot be read: ") + failure.detail;
    case Problem::NotSound:
        return file + (de ? " ist keine lesbare Audiodatei (WAV, FLAC, Ogg Vorbis, AIFF …)"
                          : " is not a sound file that can be read (WAV, FLAC, Ogg Vorbis, AIFF, ...)");
    case Problem::Empty:
        return file + (de ? " ist leer: sie enthält keinen Klang" : " is empty: it holds no sound");
    case Problem::TooLong: {
        // The seconds come as English writes them, the decimal comma put in for German.
        std::string seconds = failure.detail;
        if (de) {
            std::replace(seconds.begin(), seconds.end(), '.', ',');
        }
        return file + (de ? " dauert " + seconds + " s: eine Aufnahme darf höchstens 10 Minuten dauern"
                          : " lasts " + seconds + " s: a take may last at most 10 minutes");
    }
    case Problem::Failed:
        return file + (de ? " ließ sich nicht bis zum Ende lesen: " : " could not be read to its end: ") +
               failure.detail;
    case Problem::Cancelled:
        return de ? "abgebrochen" : "cancelled";
    }
    return {};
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

} // namespace planning::takes
