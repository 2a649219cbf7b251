// Writing a chart's or a sound file's bytes whole or not at all.
#pragma once

#include <QByteArray>

#include <string>

namespace chart {

// The bytes reach the file through a temporary file in the same folder that replaces it only once
// everything was written and flushed to the disk, so a full disk leaves neither a broken file nor a
// broken old one. The name is taken byte for byte as given: a name that is no valid UTF-8 (an old
// Latin-1 folder) is written as it is, never renamed. A target that is no regular file (a device, a
// pipe) cannot be replaced and is written directly; a link to a file replaces the file it points to.
// Returns an error text naming the file and the reason, empty when written.
std::string writeWhole(const std::string& file, const QByteArray& bytes);

} // namespace chart
