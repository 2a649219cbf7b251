// Writing a chart's or a sound file's bytes whole or not at all.
#pragma once

#include <QByteArray>

#include <string>

namespace chart {

// The bytes reach the file through a temporary file in the same folder that replaces it only once
// everything was written and flushed to the disk, so a full disk leaves neither a broken file nor a
// broken old one (Qt's QSaveFile). The name must be valid UTF-8, as the options check: Qt keeps such
// a name byte for byte. A target that is no regular file (a device, a pipe) cannot be replaced and is
// written directly.
// Returns an error text naming the file and the reason, empty when written.
std::string writeWhole(const std::string& file, const QByteArray& bytes);

} // namespace chart
