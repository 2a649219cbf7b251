#include "cli/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace chart {

namespace {

// Writes all bytes; a short write is followed by another one, which then tells the reason (a file
// size limit, a full disk).
bool writeAll(QFileDevice& device, const QByteArray& bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = device.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return true;
}

} // namespace

std::string writeWhole(const std::string& file, const QByteArray& bytes)
{
    const QString name = QString::fromStdString(file);
    const auto failed = [&](const QFileDevice& device) {
        return "cannot write '" + file + "': " + device.errorString().toStdString();
    };
    const QFileInfo target(name);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile direct(name);
        if (!direct.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(direct, bytes)) {
            return failed(direct);
        }
        direct.close();
        return direct.error() == QFileDevice::NoError ? std::string() : failed(direct);
    }
    QSaveFile save(name);
    if (!save.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(save, bytes) || !save.commit()) {
        return failed(save);
    }
    return {};
}

} // namespace chart
