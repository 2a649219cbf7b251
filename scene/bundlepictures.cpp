#include "bundlepictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <array>
#include <filesystem>
#include <optional>

#ifndef SAW_RESOURCES_FROM_BIN
#define SAW_RESOURCES_FROM_BIN "../share/de.tondora.StereoAufnahmewinkel/resources"
#endif

namespace pictures {

namespace {

// Positions in kFiles.
enum Slot { OrchesterSlot, Kugel, BreiteNiere, Niere, Hyperniere, Acht, Logo, SlotCount };
static_assert(SlotCount == kFiles.size());

// A file as the file system describes it: a broken picture is read again only once it changed.
struct FileStamp {
    QString path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const FileStamp&) const = default;
};

struct Cache {
    QString folderOverride;
    std::array<std::optional<QImage>, SlotCount> pictures;
    std::array<std::optional<FileStamp>, SlotCount> unreadable; // the file as it was when it gave no picture
    int reads = 0;
};

Cache& cache()
{
    static Cache c;
    return c;
}

const char* fileName(Slot slot)
{
    return kFiles[slot];
}

// White shows the window through: the logo sits on a white ground.
QImage whiteTransparent(const QImage& picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0x00ffffffu) == 0x00ffffffu) {
                line[x] = 0;
            }
        }
    }
    return image;
}

std::optional<FileStamp> stampOf(const QString& path)
{
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    std::error_code error;
    FileStamp stamp{path, std::filesystem::file_size(file, error), {}};
    if (error) {
        return std::nullopt;
    }
    stamp.modified = std::filesystem::last_write_time(file, error);
    if (error) {
        return std::nullopt;
    }
    return stamp;
}

const QImage* load(Slot slot)
{
    auto& held = cache().pictures[slot];
    if (held) {
        return &*held;
    }
    const QString folder = resourcesFolder();
    if (folder.isEmpty()) {
        return nullptr;
    }
    const QString path = QDir(folder).filePath(QString::fromUtf8(fileName(slot)));
    if (!QFileInfo(path).isFile()) {
        return nullptr;
    }
    // A broken file costs a full decode and an error line from the decoder: not again on every
    // redraw while it stays as it is, but at once when it is repaired or replaced.
    const std::optional<FileStamp> stamp = stampOf(path);
    auto& unreadable = cache().unreadable[slot];
    if (stamp && unreadable == stamp) {
        return nullptr;
    }
    ++cache().reads;
    QFile file(path);
    QImage picture = file.open(QIODevice::ReadOnly) ? readPicture(file, slot == Logo) : QImage();
    if (picture.isNull()) {
        unreadable = stamp;
        return nullptr;
    }
    unreadable.reset();
    held = std::move(picture);
    return &*held;
}

} // namespace

QImage readPicture(QIODevice& source, bool whiteShowsThrough)
{
    QImageReader reader(&source);
    QImage picture = reader.read();
    if (picture.isNull()) {
        return {};
    }
    if (whiteShowsThrough) {
        return whiteTransparent(picture);
    }
    if (picture.format() != QImage::Format_RGB16 && !picture.hasAlphaChannel()) {
        // The scene is a 16-bit picture; pictures of its own depth are drawn into it fastest.
        picture = picture.convertToFormat(QImage::Format_RGB16);
    }
    return picture;
}

QString resourcesFolder()
{
    if (!cache().folderOverride.isEmpty()) {
        return QFileInfo(cache().folderOverride).isDir() ? cache().folderOverride : QString();
    }
    const QDir appDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {appDir.filePath("resources"), appDir.filePath(SAW_RESOURCES_FROM_BIN)}) {
        if (QFileInfo(candidate).isDir()) {
            return QDir::cleanPath(candidate);
        }
    }
    return {};
}

void setResourcesFolder(const QString& folder)
{
    cache().folderOverride = folder;
}

void clearCache()
{
    for (auto& slot : cache().pictures) {
        slot.reset();
    }
    for (auto& slot : cache().unreadable) {
        slot.reset();
    }
}

int fileReads()
{
    return cache().reads;
}

const QImage* SymboleAcht()
{
    return load(Acht);
}
const QImage* SymboleBreiteNiere()
{
    return load(BreiteNiere);
}
const QImage* SymboleNiere()
{
    return load(Niere);
}
const QImage* SymboleKugel()
{
    return load(Kugel);
}
const QImage* SymboleHyperniere()
{
    return load(Hyperniere);
}
const QImage* Orchester()
{
    return load(OrchesterSlot);
}
const QImage* Velmorlogo()
{
    return load(Logo);
}

} // namespace pictures
