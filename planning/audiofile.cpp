#include "planning/audiofile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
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

std::uint32_t littleEndian32(const std::vector<char>& bytes, size_t at)
{
    std::uint32_t value = 0;
    for (size_t i = 4; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

void setLittleEndian32(std::vector<char>& bytes, size_t at, std::uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// libsndfile writes a float WAV's format chunk in the 16 bytes of plain PCM. Any other format needs
// the size of its extension after them, 0 for float (WAVEFORMATEX); readers such as soxi warn
// without it. The extensible format (WAVE_FORMAT_EXTENSIBLE) would carry it too, but SoX 14.4 reads
// a second size after that one's extension and warns all the same, so the plain float format with
// its complete chunk is the one every reader takes quietly.
void completeFloatFormatChunk(std::vector<char>& bytes)
{
    constexpr size_t kFormatSizeAt = 16;
    constexpr size_t kFormatTagAt = 20;
    constexpr size_t kFormatEnd = 36;
    constexpr unsigned kIeeeFloat = 3;
    const bool plainFloat =
        bytes.size() > kFormatEnd && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) == 0 && littleEndian32(bytes, kFormatSizeAt) == 16 &&
        static_cast<unsigned char>(bytes[kFormatTagAt]) == kIeeeFloat && bytes[kFormatTagAt + 1] == 0;
    if (!plainFloat) {
        return;
    }
    bytes.insert(bytes.begin() + kFormatEnd, 2, '\0');
    setLittleEndian32(bytes, kFormatSizeAt, 18);
    setLittleEndian32(bytes, 4, littleEndian32(bytes, 4) + 2);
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

std::vector<char> encode(const listening::Render& render, Format format, std::string& error, const std::string& comment)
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
    // libsndfile's PEAK chunk of a float WAV carries the time of writing; the samples' peak is -1 dBFS
    // by construction anyway.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    // Before the samples: FLAC writes its comment ahead of them.
    if (!comment.empty() && sf_set_string(file, SF_STR_COMMENT, comment.c_str()) != 0) {
        error = sf_strerror(file);
        sf_close(file);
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
    if (format == Format::Wav) {
        completeFloatFormatChunk(memory.bytes);
    }
    return std::move(memory.bytes);
}

} // namespace planning::audiofile
