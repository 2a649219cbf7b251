// Writing a chart's bytes whole or not at all.
#pragma once

#include <QByteArray>

#include <string>

namespace chart {

// The bytes reach the file through a temporary file in the same folder (QSaveFile) that replaces it
// only once everything was written and flushed, so a full disk leaves neither a broken chart nor a
// broken old one. A target that is no regular file (a device, a pipe) cannot be replaced and is
// written directly. Returns an error text naming the file and the reason, empty when written.
std::string writeWhole(const std::string& file, const QByteArray& bytes);

} // namespace chart
