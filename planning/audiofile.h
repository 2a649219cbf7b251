// A listening render as the bytes of a sound file, WAV (32-bit float, every level difference kept
// whole) or FLAC (24-bit), through libsndfile. The front ends write the bytes whole or not at all.
#pragma once

#include "planning/listening.h"

#include <string>
#include <string_view>
#include <vector>

namespace planning::audiofile {

enum class Format { Wav, Flac };

// The format a file name asks for by its extension (".wav" or ".flac", in any case); false for any
// other name.
bool formatOf(std::string_view fileName, Format& format);

// The file's bytes, or empty with the reason in `error`.
std::vector<char> encode(const listening::Render& render, Format format, std::string& error);

} // namespace planning::audiofile
