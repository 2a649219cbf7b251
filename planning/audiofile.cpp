#include "planning/audiofile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace planning::audiofile {

namespace {

// libsndfile writes into memory through these: a file that grows, with a position.
struct Memory {
    std::vector<char> bytes;
    sf_count_t at = 0;
};

sf_count_t length(void* user)
{
    return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size());
}

sf_count_t seek(sf_count_t offset, int whence, void* user)
{
    auto* m = static_cast<Memory*>(user);
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? m->at
                                                 : static_cast<sf_count_t>(m->bytes.size());
    m->at = std::max<sf_count_t>(0, base + offset);
    return m->at;
}

sf_count_t read(void* to, sf_count_t count, void* user)
{
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(size - m->at, 0, count);
    std::memcpy(to, m->bytes.data() + m->at, static_cast<size_t>(n));
    m->at += n;
    return n;
}

sf_count_t write(const void* from, sf_count_t count, void* user)
{
    auto* m = static_cast<Memory*>(user);
    if (m->at + count > static_cast<sf_count_t>(m->bytes.size())) {
        m->bytes.resize(static_cast<size_t>(m->at + count));
    }
    std::memcpy(m->bytes.data() + m->at, from, static_cast<size_t>(count));
    m->at += count;
    return count;
}

sf_count_t tell(void* user)
{
    return static_cast<Memory*>(user)->at;
}

} // namespace

bool formatOf(std::string_view fileName, Format& format)
{
    std::string lower(fileName);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.size() > 4 && lower.ends_with(".wav")) {
        format = Format::Wav;
        return true;
    }
    if (lower.size() > 5 && lower.ends_with(".flac")) {
        format = Format::Flac;
        return true;
    }
    return false;
}

std::vector<char> encode(const listening::Render& render, Format format, std::string& error)
{
    SF_INFO info{};
    info.samplerate = render.sampleRate;
    info.channels = 2;
    info.format = format == Format::Wav ? SF_FORMAT_WAV | SF_FORMAT_FLOAT : SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    Memory memory;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (file == nullptr) {
        error = sf_strerror(nullptr);
        return {};
    }
    const sf_count_t frames = render.frames();
    const sf_count_t written = sf_writef_float(file, render.samples.data(), frames);
    if (written != frames) {
        error = sf_strerror(file);
        sf_close(file);
        return {};
    }
    if (sf_close(file) != 0) {
        error = "the sound file could not be finished";
        return {};
    }
    return std::move(memory.bytes);
}

} // namespace planning::audiofile
