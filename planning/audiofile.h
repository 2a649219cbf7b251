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

// The file's bytes, or empty with the reason in `error`. The same render and comment give the same
// bytes: a file that a script, a diff or a build compares carries no time stamp. WAV carries the
// complete format chunk that readers expect of float samples (with its extension size). A
// comment (UTF-8, such as listeningDescription's) goes into the WAV's INFO chunk (ICMT) and the
// FLAC's Vorbis comment, so the file says which pair and which sources made it.
std::vector<char> encode(const listening::Render& render, Format format, std::string& error,
                         const std::string& comment = {});

} // namespace planning::audiofile
