#include "bundlepictures.h"

#include "desktop/scene/graphics.h"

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

// Positions in kFiles, then the English orchestra.
enum Slot { OrchesterSlot, Kugel, BreiteNiere, Niere, Hyperniere, Acht, Logo, OrchesterEnglishSlot, SlotCount };
static_assert(OrchesterEnglishSlot == kFiles.size());

const char* fileOf(Slot slot)
{
    return slot == OrchesterEnglishSlot ? kOrchestraFileEnglish : kFiles[slot];
}

// A file as the file system describes it: a broken picture is read again only once it changed.
struct FileStamp {
    QString path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const FileStamp&) const = default;
};

struct Held {
    std::optional<QImage> picture;
    std::optional<FileStamp> unreadable; // the file as it was when it gave no picture
};

struct Cache {
    QString folderOverride;
    std::array<Held, SlotCount> plain;
    std::array<Held, SlotCount> twice; // the "@2x" pictures
    int reads = 0;
};

Cache& cache()
{
    static Cache c;
    return c;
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

// The picture of a slot; with the size of its plain picture, the "@2x" one, which must be exactly
// twice that size, or the file counts as unreadable.
const QImage* load(Slot slot, std::optional<QSize> twiceOf = std::nullopt)
{
    Held& held = twiceOf ? cache().twice[slot] : cache().plain[slot];
    if (held.picture) {
        return &*held.picture;
    }
    const QString folder = resourcesFolder();
    if (folder.isEmpty()) {
        return nullptr;
    }
    const QString name = twiceOf ? twiceName(fileOf(slot)) : QString::fromUtf8(fileOf(slot));
    const QString path = QDir(folder).filePath(name);
    if (!QFileInfo(path).isFile()) {
        return nullptr;
    }
    // A broken file costs a full decode and an error line from the decoder: not again on every
    // redraw while it stays as it is, but at once when it is repaired or replaced.
    const std::optional<FileStamp> stamp = stampOf(path);
    if (stamp && held.unreadable == stamp) {
        return nullptr;
    }
    ++cache().reads;
    QFile file(path);
    QImage picture = file.open(QIODevice::ReadOnly) ? readPicture(file, slot == Logo) : QImage();
    if (twiceOf && picture.size() != *twiceOf * 2) {
        picture = QImage(); // drawn for another picture: it would not line up with this one
    }
    if (picture.isNull()) {
        held.unreadable = stamp;
        return nullptr;
    }
    if (twiceOf) {
        picture.setDevicePixelRatio(2);
    }
    held.unreadable.reset();
    held.picture = std::move(picture);
    return &*held.picture;
}

// The high bits of each channel, as the platform's own 32-to-16-bit conversion keeps them. The
// orchestra has about 240,000 pixels; indexed this way the loop vectorises, and the processor's
// widest registers do it in a sixth of the time of the baseline build.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void narrowRgb24(const uchar* __restrict rgb, quint16* __restrict to, int count)
{
    for (int x = 0; x < count; ++x) {
        to[x] = quint16((rgb[3 * x] & 0xf8) << 8 | (rgb[3 * x + 1] & 0xfc) << 3 | rgb[3 * x + 2] >> 3);
    }
}

// The orchestra ships as a binary PPM: a short text header ("P6", width, height, 255, each after
// white space, then one white space) and 8-bit RGB triples. Read straight into the scene's 16-bit
// format, it needs no decoder and no 32-bit copy between: a fifth of the time of a PNG. Any header
// this does not take as it is (comments, other depths, too few bytes) is left to the platform's
// reader, which gives the same picture where both read it.
std::optional<QImage> readBinaryPpm(QIODevice& source)
{
    if (source.isSequential()) {
        return std::nullopt;
    }
    const QByteArray head = source.peek(32);
    if (!head.startsWith("P6")) {
        return std::nullopt;
    }
    qsizetype at = 2;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto number = [&]() -> qint64 {
        if (at >= head.size() || !isSpace(head[at])) {
            return -1;
        }
        while (at < head.size() && isSpace(head[at])) {
            ++at;
        }
        qint64 value = 0;
        const qsizetype first = at;
        while (at < head.size() && head[at] >= '0' && head[at] <= '9' && at - first < 6) {
            value = value * 10 + (head[at++] - '0');
        }
        return at > first ? value : -1;
    };
    const qint64 width = number();
    const qint64 height = number();
    const qint64 maximum = number();
    if (width <= 0 || height <= 0 || maximum != 255 || at >= head.size() || !isSpace(head[at])) {
        return std::nullopt;
    }
    ++at;
    // The platform's PPM reader takes at most 32767 pixels a side, and 256 MB for a picture.
    if (width > 32767 || height > 32767 || width * height > (qint64(256) << 20) / 4) {
        return std::nullopt;
    }
    const qint64 start = source.pos();
    const int w = int(width);
    const int h = int(height);
    if (source.size() - start - at < width * 3 * height || !source.seek(start + at)) {
        return std::nullopt;
    }
    QImage picture = prefaultedPicture(w, h, QImage::Format_RGB16);
    if (picture.isNull()) {
        source.seek(start);
        return std::nullopt;
    }
    // Read in blocks of whole rows: few system calls, and a buffer small enough to stay in the cache.
    const qint64 rowBytes = width * 3;
    const int rowsPerBlock = int(qMax<qint64>(1, (qint64(64) << 10) / rowBytes));
    QByteArray block(rowBytes * rowsPerBlock, Qt::Uninitialized);
    for (int y = 0; y < h; y += rowsPerBlock) {
        const int rows = qMin(rowsPerBlock, h - y);
        if (source.read(block.data(), rowBytes * rows) != rowBytes * rows) {
            source.seek(start);
            return std::nullopt;
        }
        const auto* rgb = reinterpret_cast<const uchar*>(block.constData());
        for (int r = 0; r < rows; ++r) {
            narrowRgb24(rgb + r * rowBytes, reinterpret_cast<quint16*>(picture.scanLine(y + r)), w);
        }
    }
    return picture;
}

} // namespace

QImage readPicture(QIODevice& source, bool whiteShowsThrough)
{
    if (!whiteShowsThrough) {
        if (std::optional<QImage> plain = readBinaryPpm(source)) {
            return *std::move(plain);
        }
    }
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
    cache().plain = {};
    cache().twice = {};
}

int fileReads()
{
    return cache().reads;
}

const QImage* forPixelRatio(const QImage* picture, qreal ratio)
{
    if (picture == nullptr || ratio <= 1.0) {
        return picture;
    }
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        const std::optional<QImage>& plain = cache().plain[slot].picture;
        if (plain && &*plain == picture) {
            const QImage* twice = load(static_cast<Slot>(slot), picture->size());
            return twice != nullptr ? twice : picture;
        }
    }
    return picture;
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
const QImage* OrchesterEnglish()
{
    return load(OrchesterEnglishSlot);
}
const QImage* Velmorlogo()
{
    return load(Logo);
}

} // namespace pictures
