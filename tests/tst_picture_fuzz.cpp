// The picture reader under damaged bytes: seeded mutations of each shipped picture (flipped bits,
// overwritten runs, cuts, repeated slices, absurd sizes in the header) go through the same reading
// the accessors use. Each must give either nothing or a picture the scene can draw, the same one
// every time; the sanitizer build watches the decoding itself.
#include "desktop/scene/bundlepictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include <random>

namespace {

QByteArray mutated(QByteArray bytes, std::mt19937& random)
{
    auto below = [&random](qsizetype n) { return qsizetype(random() % quint32(qMax<qsizetype>(n, 1))); };
    switch (random() % 5) {
    case 0: // a few flipped bits
        for (int i = 0, n = 1 + int(random() % 8); i < n; ++i) {
            bytes[below(bytes.size())] ^= char(1 << (random() % 8));
        }
        break;
    case 1: { // a run of noise
        const qsizetype at = below(bytes.size());
        for (qsizetype i = at, end = qMin(bytes.size(), at + 1 + below(64)); i < end; ++i) {
            bytes[i] = char(random());
        }
        break;
    }
    case 2: // cut off
        bytes.truncate(below(bytes.size()));
        break;
    case 3: { // a slice repeated
        const qsizetype at = below(bytes.size());
        bytes.insert(at, bytes.mid(below(bytes.size()), 1 + below(256)));
        break;
    }
    default: { // a size field of the header (width at 16, height at 20) or a chunk length set to anything
        const qsizetype at = std::array<qsizetype, 3>{16, 20, 8 + 4 * below(bytes.size() / 4)}[random() % 3];
        const auto value = quint32(random());
        for (int i = 0; i < 4 && at + i < bytes.size(); ++i) {
            bytes[at + i] = char(value >> (24 - 8 * i));
        }
        break;
    }
    }
    return bytes;
}

// Gives every whole chunk after the signature its right checksum again, so that damage inside a
// chunk reaches the decoding itself instead of stopping at the checksum test.
QByteArray withChecksums(QByteArray bytes)
{
    auto be32 = [&bytes](qsizetype at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
               quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const qsizetype length = be32(at);
        if (length > bytes.size() - at - 12) {
            break;
        }
        quint32 crc = 0xffffffffu;
        for (qsizetype i = at + 4; i < at + 8 + length; ++i) {
            crc ^= quint8(bytes[i]);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
            }
        }
        crc ^= 0xffffffffu;
        for (int i = 0; i < 4; ++i) {
            bytes[at + 8 + length + i] = char(crc >> (24 - 8 * i));
        }
        at += 12 + length;
    }
    return bytes;
}

QImage read(const QByteArray& bytes, bool whiteShowsThrough)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return pictures::readPicture(buffer, whiteShowsThrough);
}

// The same bytes through the platform's own reader alone, at the depth the scene draws.
QImage readByThePlatform(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage picture = QImageReader(&buffer).read();
    if (!picture.isNull() && picture.format() != QImage::Format_RGB16 && !picture.hasAlphaChannel()) {
        picture = picture.convertToFormat(QImage::Format_RGB16);
    }
    return picture;
}

QByteArray ppm(const QByteArray& header, int width, int height, qsizetype pixelBytes = -1)
{
    QByteArray bytes = header;
    const qsizetype size = pixelBytes >= 0 ? pixelBytes : qsizetype(width) * height * 3;
    for (qsizetype i = 0; i < size; ++i) {
        bytes.append(char((i * 37 + i / 3 * 11) & 0xff)); // every channel value, in a pattern
    }
    return bytes;
}

} // namespace

class TestPictureFuzz : public QObject
{
    Q_OBJECT

private slots:
    void damagedBytesGiveNothingOrADrawablePicture_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : pictures::kFiles) {
            QTest::newRow(name) << QString(name);
        }
    }

    void damagedBytesGiveNothingOrADrawablePicture()
    {
        QFETCH(QString, name);
        QFile file(QDir(SAW_TEST_RESOURCES).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        const bool logo = name == pictures::kLogoFile;
        QVERIFY2(!read(original, logo).isNull(), "the undamaged file must read");

        std::mt19937 random(20261213u + quint32(qHash(name)));
        int pictures = 0;
        for (int i = 0; i < 1000; ++i) {
            // The first: bytes after the end of the picture, which every reader passes over.
            const QByteArray damaged = i == 0 ? original + original.left(64) : mutated(original, random);
            const QByteArray bytes = i % 2 == 0 ? damaged : withChecksums(damaged);
            const QImage picture = read(bytes, logo);
            const QByteArray where = QStringLiteral("%1, mutation %2").arg(name).arg(i).toUtf8();
            if (picture.isNull()) {
                continue;
            }
            ++pictures;
            QVERIFY2(picture.width() > 0 && picture.height() > 0, where);
            // Qt refuses pictures above its allocation limit; nothing larger may come through.
            QVERIFY2(qint64(picture.width()) * picture.height() <= (qint64(256) << 20) / 4, where);
            // What the scene draws: the logo with white shown through, the rest opaque at the scene's
            // depth or with their own transparency.
            if (logo) {
                QVERIFY2(picture.hasAlphaChannel(), where);
            } else {
                QVERIFY2(picture.format() == QImage::Format_RGB16 || picture.hasAlphaChannel(), where);
            }
            QVERIFY2(read(bytes, logo) == picture, where);
            // The orchestra's own fast reading gives what the platform's reader gives.
            if (!logo) {
                QVERIFY2(picture == readByThePlatform(bytes), where);
            }
        }
        // Some mutations (bytes after the end, a flipped bit in uncompressed pixels or in a chunk the
        // picture does not need) still give a picture, so the checks above did run.
        QVERIFY2(pictures > 0, qPrintable(name));
    }

    // Headers the fast PPM reading takes and those it leaves to the platform: either way the
    // picture, or its absence, is the platform's.
    void ppmReadsAsThePlatformReadsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isPicture");
        QTest::newRow("plain") << ppm("P6\n7 5\n255\n", 7, 5) << true;
        QTest::newRow("blanks and line ends") << ppm("P6 \r\n7\t 5  255\r", 7, 5) << true;
        QTest::newRow("one pixel") << ppm("P6 1 1 255 ", 1, 1) << true;
        QTest::newRow("one row, wide") << ppm("P6\n3000 1\n255\n", 3000, 1) << true;
        QTest::newRow("bytes after the pixels") << ppm("P6\n7 5\n255\n", 7, 5, 7 * 5 * 3 + 9) << true;
        QTest::newRow("comment") << ppm("P6\n# orchestra\n7 5\n255\n", 7, 5) << true;
        QTest::newRow("smaller maximum") << ppm("P6\n7 5\n100\n", 7, 5) << true;
        QTest::newRow("one byte short") << ppm("P6\n7 5\n255\n", 7, 5, 7 * 5 * 3 - 1) << false;
        QTest::newRow("no pixels") << ppm("P6\n7 5\n255\n", 7, 5, 0) << false;
        QTest::newRow("zero width") << ppm("P6\n0 5\n255\n", 0, 5, 30) << false;
        QTest::newRow("wider than the platform reads") << ppm("P6\n40000 1\n255\n", 40000, 1) << false;
        QTest::newRow("no height") << ppm("P6\n7\n", 0, 0, 30) << false;
        QTest::newRow("text picture") << QByteArray("P3\n2 1\n255\n1 2 3 250 251 252\n") << true;
    }

    void ppmReadsAsThePlatformReadsIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isPicture);
        const QImage picture = read(bytes, false);
        QCOMPARE(!picture.isNull(), isPicture);
        QCOMPARE(picture, readByThePlatform(bytes));
        if (isPicture) {
            QCOMPARE(picture.format(), QImage::Format_RGB16);
        }
    }
};

QTEST_MAIN(TestPictureFuzz)
#include "tst_picture_fuzz.moc"
