#include "cli/wholefile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chart {

namespace {

// Qt's file classes take names as QString, which turns bytes that are no UTF-8 into U+FFFD: a name
// given as bytes is kept as bytes only by the system's own calls.

// Writes all bytes; a short write is followed by another one, which then tells the reason (a file
// size limit, a full disk). Returns 0 or the errno.
int writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t step = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            return step < 0 ? errno : EIO;
        }
        written += step;
    }
    return 0;
}

// The permissions a new file gets from the user's umask, as any program's new file does.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string writeWhole(const std::string& file, const QByteArray& bytes)
{
    const auto failed = [&](int error) { return "cannot write '" + file + "': " + std::strerror(error); };
    std::string target = file;
    mode_t mode = newFileMode();
    struct stat status {
    };
    if (::stat(file.c_str(), &status) == 0) {
        if (S_ISREG(status.st_mode)) {
            mode = status.st_mode & 07777;
            // A link keeps pointing at the file it names, which gets the new bytes.
            char resolved[PATH_MAX];
            if (::realpath(file.c_str(), resolved) != nullptr) {
                target = resolved;
            }
        } else if (!S_ISDIR(status.st_mode)) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0) {
                return failed(errno);
            }
            const int error = writeAll(fd, bytes);
            const int closed = ::close(fd) == 0 ? 0 : errno;
            return error != 0 ? failed(error) : closed != 0 ? failed(closed) : std::string();
        }
    }
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failed(errno);
    }
    int error = writeAll(fd, bytes);
    if (error == 0 && ::fchmod(fd, mode) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failed(error);
    }
    return {};
}

} // namespace chart
