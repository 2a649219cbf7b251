// The pictures of the resources folder: loaded once, shared, retried after a failure.
#include "guitest.h"
#include "scenecheck.h"

#include "desktop/fenster1.h"
#include "desktop/infofenster.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/windowregistry.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

const QStringList kFiles(pictures::kFiles.begin(), pictures::kFiles.end());
// The same pictures drawn with twice the pixels each way.
const QStringList kTwiceFiles = [] {
    QStringList names;
    for (const char* name : pictures::kFiles) {
        names << pictures::twiceName(name);
    }
    return names;
}();

// The accessors, in the order of kFiles.
const std::array<const QImage* (*)(), 7> kAccessors = {
    pictures::Orchester,         pictures::SymboleKugel, pictures::SymboleBreiteNiere, pictures::SymboleNiere,
    pictures::SymboleHyperniere, pictures::SymboleAcht,  pictures::Velmorlogo};

// The share of pixels, in percent, in which two pictures of one size differ by more than a faint
// shade (premultiplied, so that all fully transparent pixels are alike).
double differingShare(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const int off = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                      std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            differing += off > 24 ? 1 : 0;
        }
    }
    return 100.0 * double(differing) / double(x.width() * x.height());
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A PNG that announces 60000 x 60000 pixels and then ends.
QByteArray hugePngHeader()
{
    QByteArray ihdr("IHDR");
    for (int i = 0; i < 2; ++i) {
        ihdr.append(char(0)).append(char(0)).append(char(0xea)).append(char(0x60));
    }
    ihdr.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(char(0)).append(char(0)).append(char(0)).append(char(13)).append(ihdr);
    const quint32 crc = crc32(ihdr);
    for (int shift = 24; shift >= 0; shift -= 8) {
        png.append(char((crc >> shift) & 0xff));
    }
    return png;
}

int colourDistance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray pngOf(const QImage& picture, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG", quality);
    return bytes;
}

// A file that was damaged long ago: a repair made now has another modification time.
bool backdate(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Standard error goes to a file while it lives: the decoder writes its error lines ("libpng
// error: ...") there directly.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        if (file.open()) {
            std::fflush(stderr);
            saved = dup(STDERR_FILENO);
            dup2(file.handle(), STDERR_FILENO);
        }
    }
    ~StandardErrorCapture() { restore(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Lines written so far that contain the text.
    int linesWith(const QByteArray& text)
    {
        std::fflush(stderr);
        QFile written(file.fileName());
        if (!written.open(QIODevice::ReadOnly)) {
            return -1;
        }
        int count = 0;
        for (const QByteArray& line : written.readAll().split('\n')) {
            count += line.contains(text) ? 1 : 0;
        }
        return count;
    }

    void restore()
    {
        if (saved >= 0) {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
            saved = -1;
        }
    }

private:
    QTemporaryFile file;
    int saved = -1;
};

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        pictures::setResourcesFolder(QString());
        pictures::clearCache();
        windows::releaseAll();
    }

    void loadedOnceAndShared()
    {
        pictures::setResourcesFolder(SAW_TEST_RESOURCES);
        pictures::clearCache();
        const int reads = pictures::fileReads();
        const QImage* first = pictures::Orchester();
        QVERIFY(first != nullptr);
        QCOMPARE(first->size(), QSize(546, 442));
        QCOMPARE(pictures::Orchester(), first);
        QCOMPARE(pictures::fileReads(), reads + 1);
        for (const auto symbolOf : pictures::kPatternSymbols) {
            const QImage* symbol = symbolOf();
            QVERIFY(symbol != nullptr);
            QCOMPARE(symbol->size(), QSize(32, 32));
        }
    }

    void fileNamesOfTheBundle()
    {
        // The names the resources folder holds, exactly; everything else reads them from this list.
        QCOMPARE(kFiles, (QStringList{"Orchester", "Symbole Kugel", "Symbole BreiteNiere", "Symbole Niere",
                                      "Symbole Hyperniere", "Symbole Acht", "Velmor-logo"}));
        // Each symbol's accessor reads its own file.
        pictures::setResourcesFolder(SAW_TEST_RESOURCES);
        pictures::clearCache();
        for (size_t i = 0; i < pictures::kPatternSymbols.size(); ++i) {
            const QImage file(QDir(SAW_TEST_RESOURCES).filePath(pictures::kSymbolFiles[i]));
            QCOMPARE(pictures::kPatternSymbols[i]()->convertToFormat(QImage::Format_RGB32),
                     file.convertToFormat(QImage::Format_RGB32));
        }
    }

    void logoWhiteIsTransparent()
    {
        pictures::setResourcesFolder(SAW_TEST_RESOURCES);
        pictures::clearCache();
        const QImage* logo = pictures::Velmorlogo();
        QVERIFY(logo != nullptr);
        QVERIFY(logo->hasAlphaChannel());
        QCOMPARE(qAlpha(logo->pixel(0, 0)), 0); // the white corner
        int opaque = 0;
        for (int y = 0; y < logo->height(); ++y) {
            for (int x = 0; x < logo->width(); ++x) {
                opaque += qAlpha(logo->pixel(x, y)) == 255 ? 1 : 0;
            }
        }
        QVERIFY(opaque > 500); // the drawing itself stays
    }

    void missingFileIsRetried()
    {
        QTemporaryDir fixture;
        QVERIFY(fixture.isValid());
        const QString source = QDir(SAW_TEST_RESOURCES).filePath("Symbole Niere");
        const QString target = QDir(fixture.path()).filePath("Symbole Niere");
        pictures::setResourcesFolder(fixture.path());
        pictures::clearCache();
        QCOMPARE(pictures::SymboleNiere(), nullptr);
        QCOMPARE(pictures::SymboleNiere(), nullptr);
        QVERIFY(QFile::copy(source, target));
        const QImage* loaded = pictures::SymboleNiere();
        QVERIFY(loaded != nullptr);
        QCOMPARE(loaded->size(), QSize(32, 32));
    }

    void unreadableFileGivesNothing()
    {
        QTemporaryDir fixture;
        QFile bogus(QDir(fixture.path()).filePath("Orchester"));
        QVERIFY(bogus.open(QIODevice::WriteOnly));
        bogus.write("this is no picture at all");
        bogus.close();
        pictures::setResourcesFolder(fixture.path());
        pictures::clearCache();
        QCOMPARE(pictures::Orchester(), nullptr);
    }

    void brokenFiles_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"missing folder", "missing files", "zero bytes", "truncated PNG", "random bytes",
                                 "very large bogus file", "PNG announcing a huge picture"}) {
            QTest::newRow(kind) << QString(kind);
        }
    }
    void brokenFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir fixture;
        QVERIFY(fixture.isValid());
        const QString folder = QDir(fixture.path()).filePath("resources");
        if (kind != "missing folder") {
            QVERIFY(QDir().mkpath(folder));
        }
        quint32 seed = 7;
        for (const QString& name : kFiles) {
            const QString path = QDir(folder).filePath(name);
            QFile good(QDir(SAW_TEST_RESOURCES).filePath(name));
            QVERIFY(good.open(QIODevice::ReadOnly));
            const QByteArray bytes = good.readAll();
            if (kind == "zero bytes") {
                QVERIFY(writeFile(path, {}));
            } else if (kind == "truncated PNG") {
                QVERIFY(writeFile(path, bytes.left(bytes.size() / 3)));
            } else if (kind == "random bytes") {
                QByteArray noise(4096, '\0');
                for (char& c : noise) {
                    seed = seed * 1103515245u + 12345u;
                    c = char(seed >> 24);
                }
                QVERIFY(writeFile(path, noise));
            } else if (kind == "very large bogus file") {
                QFile large(path);
                QVERIFY(large.open(QIODevice::WriteOnly));
                QVERIFY(large.resize(qint64(300) << 20)); // 300 MB, sparse
            } else if (kind == "PNG announcing a huge picture") {
                QVERIFY(writeFile(path, hugePngHeader()));
            }
        }
        pictures::setResourcesFolder(folder);
        pictures::clearCache();

        {
            Fenster1 window;
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Every kind of action, each drawing with whatever the pictures give.
            for (int value = 0; value <= 4; ++value) {
                window.Slider3()->setValue(value);
                window.Canvas2()->repaint();
            }
            QVERIFY(window._BearbeitenBlumlein_Action());
            QTest::mousePress(window.Canvas1(), Qt::LeftButton, {}, QPoint(300, 100));
            QTest::mouseMove(window.Canvas1(), QPoint(340, 120));
            QTest::mouseRelease(window.Canvas1(), Qt::LeftButton, {}, QPoint(340, 120));
            window.PushButton2_Action();
            windows::instance<InfoFenster>()->repaint();
            QCOMPARE(pictures::Orchester(), nullptr);
            QCOMPARE(pictures::Velmorlogo(), nullptr);
            QCOMPARE(window.micab, 17); // from the coincident pair, (340 - 273) / 4 cm

            // Good files put in place are loaded by the next use.
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder));
            for (const QString& name : kFiles) {
                QVERIFY(QFile::copy(QDir(SAW_TEST_RESOURCES).filePath(name), QDir(folder).filePath(name)));
            }
            window.Updatepic(true);
            const QImage* orchestra = pictures::Orchester();
            QVERIFY(orchestra != nullptr);
            QCOMPARE(window.pic.pixelColor(3, 3), orchestra->pixelColor(3, 3));
            QVERIFY(pictures::SymboleAcht() != nullptr);
            QVERIFY(pictures::Velmorlogo() != nullptr);
        }
        windows::releaseAll();
    }

    // The stage's outline is the same on both sides of the pair's axis, between columns 272 and 273.
    void stageIsSymmetricAboutTheAxis()
    {
        pictures::setResourcesFolder(SAW_TEST_RESOURCES);
        const QImage* orchestra = pictures::Orchester();
        QVERIFY(orchestra != nullptr);
        const QImage image = orchestra->convertToFormat(QImage::Format_RGB32);
        const QColor hall = image.pixelColor(2, 440);
        // The lowest row of the stage in a column, searched upwards from just above the floor's edge.
        const auto frontRow = [&](int x) {
            for (int y = 345; y > 200; --y) {
                if (colourDistance(image.pixelColor(x, y), hall) > 6) {
                    return y;
                }
            }
            return -1;
        };
        for (int x = 12; x < 273; ++x) {
            const int left = frontRow(x);
            const int right = frontRow(545 - x);
            QVERIFY2(left > 0 && std::abs(left - right) <= 1,
                     qPrintable(QString("front edge at row %1 in column %2, at row %3 in column %4")
                                    .arg(left)
                                    .arg(x)
                                    .arg(right)
                                    .arg(545 - x)));
        }
    }

    void labelsMeetNoArtworkLines_data()
    {
        QTest::addColumn<int>("pointSize"); // 0: the font as it is
        QTest::newRow("default font") << 0;
        QTest::newRow("12 pt") << 12;
        QTest::newRow("16 pt") << 16;
    }
    void labelsMeetNoArtworkLines()
    {
        QFETCH(int, pointSize);
        pictures::setResourcesFolder(SAW_TEST_RESOURCES);
        const QImage* orchestra = pictures::Orchester();
        QVERIFY(orchestra != nullptr);
        const QImage image = orchestra->convertToFormat(QImage::Format_RGB32);
        const QColor hall = image.pixelColor(2, 440);
        const QFont desktop = QApplication::font();
        QFont font = desktop;
        if (pointSize > 0) {
            font.setPointSize(pointSize);
        }
        QApplication::setFont(font);
        // The widest labels, drawn as the scene draws them, at their baselines 397 and 417.
        ScenePicture scene;
        scene.create(QSize(546, 442), 1, Qt::white);
        const QImage& labels = scene.picture();
        Graphics& g = scene.graphics();
        g.foreColor = Qt::black;
        g.drawString(scene::labelText(0, 180), 20, 397);
        g.drawString(scene::labelText(1, 180), 20, 417);
        QApplication::setFont(desktop);
        int inked = 0;
        for (int y = 1; y < labels.height() - 1; ++y) {
            for (int x = 1; x < labels.width() - 1; ++x) {
                if (labels.pixelColor(x, y) == Qt::white) {
                    continue;
                }
                ++inked;
                for (const QPoint d : {QPoint(0, 0), QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0)}) {
                    const QColor under = image.pixelColor(x + d.x(), y + d.y());
                    QVERIFY2(colourDistance(under, hall) <= 6,
                             qPrintable(QString("label text at (%1, %2) meets the artwork (%3)")
                                            .arg(x + d.x())
                                            .arg(y + d.y())
                                            .arg(under.name())));
                }
            }
        }
        QVERIFY(inked > 100);
    }

    // A large orchestra file whose data breaks off near the end: every attempt decodes most of it.
    void brokenFileIsNotDecodedAgainWhileUnchanged()
    {
        QTemporaryDir fixture;
        QVERIFY(fixture.isValid());
        QImage noise(3000, 3000, QImage::Format_RGB32);
        auto* rng = QRandomGenerator::global();
        for (int y = 0; y < noise.height(); ++y) {
            rng->fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
        }
        const QByteArray png = pngOf(noise, 100); // stored without compression: 27 MB
        const QString path = QDir(fixture.path()).filePath("Orchester");
        QVERIFY(writeFile(path, png.left(png.size() * 9 / 10)));
        pictures::setResourcesFolder(fixture.path());
        pictures::clearCache();
        StandardErrorCapture errors;

        const double loadStart = cpuSeconds();
        QCOMPARE(pictures::Orchester(), nullptr);
        const double oneDecode = cpuSeconds() - loadStart;
        const int reads = pictures::fileReads();
        const int errorLines = errors.linesWith("libpng");

        Fenster1 window;
        const double redrawStart = cpuSeconds();
        for (int value = 10; value < 20; ++value) {
            window.Slider1()->setValue(value);
        }
        const double tenRedraws = cpuSeconds() - redrawStart;
        const int errorLinesAfter = errors.linesWith("libpng");
        errors.restore();
        qInfo("one decode %.3f s of CPU, ten redraws %.3f s", oneDecode, tenRedraws);
        // With the file decoded again on each redraw the ten would cost at least ten decodes.
        QVERIFY2(tenRedraws < 3 * oneDecode,
                 qPrintable(QString("ten redraws took %1 s of CPU, one decode %2 s").arg(tenRedraws).arg(oneDecode)));
        QCOMPARE(pictures::fileReads(), reads);
        QCOMPARE(errorLines, 1);
        QCOMPARE(errorLinesAfter, errorLines);
    }

    void repairedFileIsLoadedOnTheNextRedraw_data()
    {
        QTest::addColumn<QString>("repair");
        QTest::newRow("truncated, put back whole") << "truncated";
        QTest::newRow("damaged inside, put back at the same size") << "same size";
        QTest::newRow("broken, replaced by renaming") << "renamed";
    }
    void repairedFileIsLoadedOnTheNextRedraw()
    {
        QFETCH(QString, repair);
        QTemporaryDir fixture;
        QVERIFY(fixture.isValid());
        // As a PNG, whose checksums make damage inside the file show.
        const QByteArray good = pngOf(QImage(QDir(SAW_TEST_RESOURCES).filePath("Orchester")));
        QVERIFY(!good.isEmpty());
        const QString path = QDir(fixture.path()).filePath("Orchester");
        QByteArray broken = good.left(good.size() / 2);
        if (repair != "truncated") {
            broken = good;
            for (qsizetype i = good.size() / 3; i < good.size() / 3 + 64; ++i) {
                broken[i] = char(~broken[i]);
            }
        }
        QVERIFY(writeFile(path, broken));
        QVERIFY(backdate(path));
        pictures::setResourcesFolder(fixture.path());
        pictures::clearCache();

        Fenster1 window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(pictures::Orchester(), nullptr);
        window.Updatepic(true);
        const int reads = pictures::fileReads();

        if (repair == "renamed") {
            const QString fresh = QDir(fixture.path()).filePath("Orchester.new");
            QVERIFY(writeFile(fresh, good));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(fresh, path));
        } else {
            QVERIFY(writeFile(path, good));
        }
        window.Updatepic(true);
        QCOMPARE(pictures::fileReads(), reads + 1);
        const QImage* orchestra = pictures::Orchester();
        QVERIFY(orchestra != nullptr);
        QCOMPARE(window.pic.pixelColor(3, 3), orchestra->pixelColor(3, 3));
        QCOMPARE(window.pic.pixelColor(540, 436), orchestra->pixelColor(540, 436));
    }

    // An orchestra picture that leaves part of the scene uncovered shows the plain stage there, not
    // the microphones, edges and labels of earlier redraws.
    void uncoveredSceneShowsNothingOfEarlierRedraws_data()
    {
        QTest::addColumn<QImage>("orchestra");
        QImage small(300, 200, QImage::Format_RGB32);
        small.fill(QColor(40, 90, 160));
        QTest::newRow("smaller than the scene") << small;
        QImage holed(546, 442, QImage::Format_ARGB32);
        holed.fill(QColor(40, 90, 160));
        {
            QPainter painter(&holed);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(0, 250, 546, 192, Qt::transparent);
        }
        QTest::newRow("transparent pixels") << holed;
        QImage faint(600, 500, QImage::Format_ARGB32);
        faint.fill(QColor(40, 90, 160, 128));
        QTest::newRow("half transparent, larger than the scene") << faint;
    }
    void uncoveredSceneShowsNothingOfEarlierRedraws()
    {
        QFETCH(QImage, orchestra);
        QTemporaryDir fixture;
        QVERIFY(fixture.isValid());
        QVERIFY(writeFile(QDir(fixture.path()).filePath("Orchester"), pngOf(orchestra)));
        pictures::setResourcesFolder(fixture.path());
        pictures::clearCache();

        Fenster1 window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto showPair = [&](int spacing, int angle) {
            window.Slider1()->setValue(spacing);
            window.Slider2()->setValue(angle);
        };
        showPair(300, 180); // left microphone at column 173, edges wide open
        showPair(0, 0);
        const QImage afterWide = window.pic.copy();
        showPair(150, 90);
        showPair(0, 0);
        // What the scene shows depends on the pair alone, not on what was drawn before.
        QVERIFY(afterWide == window.pic);
        // Away from the pair and its angles: the picture over the plain stage.
        QImage stage(546, 442, QImage::Format_RGB16);
        stage.fill(QColor(226, 220, 204));
        QPainter(&stage).drawImage(0, 0, *pictures::Orchester());
        for (int x = 163; x < 184; ++x) {
            QCOMPARE(window.pic.pixelColor(x, 370), stage.pixelColor(x, 370));
        }
        QCOMPARE(window.pic.pixelColor(540, 436), stage.pixelColor(540, 436));
    }

    // The picture the shipped orchestra gives covers the scene: drawn as it is, with nothing under it.
    void shippedOrchestraCoversTheScene()
    {
        pictures::setResourcesFolder(SAW_TEST_RESOURCES);
        pictures::clearCache();
        Fenster1 window;
        const QImage* orchestra = pictures::Orchester();
        QVERIFY(orchestra != nullptr);
        QVERIFY(!orchestra->hasAlphaChannel());
        QCOMPARE(window.pic.pixelColor(540, 436), orchestra->pixelColor(540, 436));
    }

    // The shipped pictures and icons are what the artwork code draws today, pixel for pixel: none is
    // left behind when the drawing or the pattern table changes.
    void shippedArtworkIsTheArtworkCodesOutput()
    {
        QTemporaryDir drawn;
        QVERIFY(drawn.isValid());
        const QString pictureFolder = drawn.filePath(QStringLiteral("resources"));
        const QString iconFolder = drawn.filePath(QStringLiteral("icons"));
        QProcess artwork;
        artwork.start(QStringLiteral(SAW_MAKE_ARTWORK), {pictureFolder, iconFolder});
        QVERIFY(artwork.waitForFinished(60000));
        QCOMPARE(artwork.exitCode(), 0);
        // Every picture it draws is shipped, at both sizes, and nothing else.
        const QDir::Filters files = QDir::Files | QDir::Hidden;
        QCOMPARE(QDir(SAW_TEST_RESOURCES).entryList(files), QDir(pictureFolder).entryList(files));
        QStringList pairs;
        for (const QString& name : kFiles + kTwiceFiles) {
            pairs << QDir(SAW_TEST_RESOURCES).filePath(name) << QDir(pictureFolder).filePath(name);
        }
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString name = QStringLiteral("%1.png").arg(size);
            pairs << QDir(SAW_ICONS).filePath(name) << QDir(iconFolder).filePath(name);
        }
        for (qsizetype i = 0; i < pairs.size(); i += 2) {
            const QImage shipped = QImage(pairs[i]).convertToFormat(QImage::Format_ARGB32);
            const QImage expected = QImage(pairs[i + 1]).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!expected.isNull(), qPrintable(pairs[i + 1]));
            QVERIFY2(shipped == expected,
                     qPrintable(pairs[i] + QStringLiteral(" differs from what make-artwork draws")));
        }
    }

    // Each picture with twice the pixels is drawn at that size, not the small one enlarged: it differs
    // from both a smooth and a blocky enlargement of it in its edges and lettering, and reduced to the
    // small size again it is the same drawing in the same place.
    void twicePicturesAreDrawnNotScaled_data()
    {
        // Shares in percent of the pixels, found on the pictures as they are drawn. Reduced again, a
        // drawing moved by one of its pixels differs in 4.5 % (orchestra), 7.6 % (logo) and 36 to 42 %
        // (symbols, thin lines) of them.
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("leastDetail"); // differing from either enlargement; 2.0, 5.5, 39 to 42 now
        QTest::addColumn<double>("mostOff");     // reduced, differing from the small picture; 0.5, 2.5, 7 now
        for (int i = 0; i < int(kFiles.size()); ++i) {
            const bool symbol = kFiles[i].startsWith(QStringLiteral("Symbole"));
            const bool logo = kFiles[i] == QLatin1String(pictures::kLogoFile);
            QTest::newRow(qPrintable(kFiles[i])) << i
                                                 << (symbol ? 10.0
                                                     : logo ? 2.0
                                                            : 1.0)
                                                 << (symbol ? 15.0
                                                     : logo ? 5.0
                                                            : 1.5);
        }
    }
    void twicePicturesAreDrawnNotScaled()
    {
        QFETCH(int, index);
        QFETCH(double, leastDetail);
        QFETCH(double, mostOff);
        pictures::setResourcesFolder(SAW_TEST_RESOURCES);
        pictures::clearCache();
        const QImage* plain = kAccessors[size_t(index)]();
        QVERIFY(plain != nullptr);
        const QImage* twice = pictures::forPixelRatio(plain, 2);
        QVERIFY(twice != nullptr && twice != plain);
        QCOMPARE(twice->size(), plain->size() * 2);
        QCOMPARE(twice->devicePixelRatio(), 2.0);
        QCOMPARE(twice->deviceIndependentSize(), QSizeF(plain->size()));
        QCOMPARE(twice->format(), plain->format()); // the orchestra in the scene's 16 bits, copied row by row
        const QImage smooth = plain->scaled(twice->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage blocky = plain->scaled(twice->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage reduced = twice->scaled(plain->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double fromSmooth = differingShare(*twice, smooth);
        const double fromBlocky = differingShare(*twice, blocky);
        const double fromPlain = differingShare(reduced, *plain);
        const QString shares = QString("differs from a smooth enlargement in %1 %, from a blocky one in %2 %; "
                                       "reduced, from the small picture in %3 % of its pixels")
                                   .arg(fromSmooth, 0, 'f', 2)
                                   .arg(fromBlocky, 0, 'f', 2)
                                   .arg(fromPlain, 0, 'f', 2);
        QVERIFY2(fromSmooth > leastDetail && fromBlocky > leastDetail, qPrintable(shares));
        QVERIFY2(fromPlain < mostOff, qPrintable(shares));
    }

    // A picture with twice the pixels that is missing or broken leaves the plain one, which the
    // painter then scales, and one put in place later is taken. At a pixel ratio of 1 none is read.
    void brokenTwiceFilesFallBack_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"missing", "zero bytes", "truncated", "random bytes", "PNG announcing a huge picture",
                                 "the plain picture under the name", "one pixel too narrow"}) {
            QTest::newRow(kind) << QString(kind);
        }
    }
    void brokenTwiceFilesFallBack()
    {
        QFETCH(QString, kind);
        QTemporaryDir fixture;
        QVERIFY(fixture.isValid());
        const QDir source(SAW_TEST_RESOURCES);
        const QDir folder(fixture.path());
        quint32 seed = 11;
        for (qsizetype i = 0; i < kFiles.size(); ++i) {
            QVERIFY(QFile::copy(source.filePath(kFiles[i]), folder.filePath(kFiles[i])));
            QFile good(source.filePath(kTwiceFiles[i]));
            QVERIFY(good.open(QIODevice::ReadOnly));
            const QByteArray bytes = good.readAll();
            const QString path = folder.filePath(kTwiceFiles[i]);
            if (kind == "zero bytes") {
                QVERIFY(writeFile(path, {}));
            } else if (kind == "truncated") {
                QVERIFY(writeFile(path, bytes.left(bytes.size() / 3)));
            } else if (kind == "random bytes") {
                QByteArray noise(4096, '\0');
                for (char& c : noise) {
                    seed = seed * 1103515245u + 12345u;
                    c = char(seed >> 24);
                }
                QVERIFY(writeFile(path, noise));
            } else if (kind == "PNG announcing a huge picture") {
                QVERIFY(writeFile(path, hugePngHeader()));
            } else if (kind == "the plain picture under the name") {
                QVERIFY(QFile::copy(source.filePath(kFiles[i]), path));
            } else if (kind == "one pixel too narrow") {
                const QImage twice(source.filePath(kTwiceFiles[i]));
                QVERIFY(writeFile(path, pngOf(twice.copy(0, 0, twice.width() - 1, twice.height()))));
            }
        }
        pictures::setResourcesFolder(folder.path());
        pictures::clearCache();
        for (const auto accessor : kAccessors) {
            const QImage* plain = accessor();
            QVERIFY(plain != nullptr);
            const int reads = pictures::fileReads();
            QCOMPARE(pictures::forPixelRatio(plain, 1), plain);
            QCOMPARE(pictures::fileReads(), reads); // nothing more is read for a screen of ratio 1
            QCOMPARE(pictures::forPixelRatio(plain, 2), plain);
            QCOMPARE(pictures::forPixelRatio(plain, 1.5), plain);
        }
        {
            // The window on this screen, whatever its ratio, with the plain pictures.
            Fenster1 window;
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.Updatepic(false); // the orchestra and the pair, no recording angles over it
            const int r = scene::ratio(window.pic);
            const QImage plain = atPixelRatio(*pictures::Orchester(), r);
            QCOMPARE(window.pic.copy(0, 0, window.pic.width(), 340 * r), plain.copy(0, 0, plain.width(), 340 * r));
            for (int value = 0; value <= 4; ++value) {
                window.Slider3()->setValue(value);
                QVERIFY(canvasShowsSymbol(window.Canvas2(), *pictures::kPatternSymbols[size_t(value)]()));
            }
            window.PushButton2_Action();
            windows::instance<InfoFenster>()->repaint();
        }
        windows::releaseAll();

        // Good files put in place are taken by the next use.
        for (const QString& name : kTwiceFiles) {
            QFile::remove(folder.filePath(name));
            QVERIFY(QFile::copy(source.filePath(name), folder.filePath(name)));
        }
        for (const auto accessor : kAccessors) {
            const QImage* plain = accessor();
            const QImage* twice = pictures::forPixelRatio(plain, 2);
            QVERIFY(twice != plain);
            QCOMPARE(twice->size(), plain->size() * 2);
        }
    }

    // The window draws the pictures made for its screen: at a pixel ratio of 2 the orchestra with
    // twice the pixels in the scene, pixel for pixel, and the pattern symbol and the logo in their
    // canvases; at 1 the plain ones. The files are read here by themselves, not through the loader.
    // On a screen with more pixels than the pictures' own, at 1.25 and 1.5 as well as at 2, the window
    // shows the pictures drawn with twice the pixels, brought to the screen's pixels; at 1 the plain
    // ones. What is expected is read from the files here, each drawn as the screen needs it.
    void windowShowsThePicturesOfItsScreen()
    {
        pictures::setResourcesFolder(SAW_TEST_RESOURCES);
        pictures::clearCache();
        Fenster1 window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qreal ratio = window.Canvas1()->devicePixelRatioF();
        const QDir folder(SAW_TEST_RESOURCES);
        const auto fileFor = [&](const char* name, bool twice) {
            QFile file(folder.filePath(twice ? pictures::twiceName(name) : QString::fromUtf8(name)));
            QImage picture =
                file.open(QIODevice::ReadOnly) ? pictures::readPicture(file, name == pictures::kLogoFile) : QImage();
            picture.setDevicePixelRatio(twice ? 2 : 1);
            return picture;
        };
        const bool twice = ratio > 1.0;
        qInfo("pixel ratio %g: the %s pictures", ratio, twice ? "@2x" : "plain");

        // The orchestra, at the scene picture's own pixels: a whole multiple of the pictures' (see
        // tst_canvas for how it reaches a screen between two multiples).
        window.Updatepic(false);
        const qreal sceneRatio = window.pic.devicePixelRatio();
        const auto orchestraAt = [&](bool fromTwice) {
            const QImage file = fileFor(pictures::kOrchestraFile, fromTwice);
            return file
                .scaled((file.deviceIndependentSize() * sceneRatio).toSize(), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB16);
        };
        const QImage orchestra = orchestraAt(sceneRatio > 1.0);
        QCOMPARE(orchestra.width(), window.pic.width());
        const int rows = qFloor(340 * sceneRatio);
        QVERIFY(window.pic.copy(0, 0, window.pic.width(), rows) == orchestra.copy(0, 0, orchestra.width(), rows));
        if (sceneRatio > 1.0) {
            // The plain picture would show otherwise: the test tells the two apart.
            QVERIFY(orchestraAt(false).copy(0, 0, orchestra.width(), rows) !=
                    orchestra.copy(0, 0, orchestra.width(), rows));
        }

        // A picture drawn into a canvas of the given logical size over the window's colour.
        const auto canvasWith = [](const QWidget* canvas, const QImage& shown, const QImage& picture, QSize size) {
            QImage expected(shown.size(), QImage::Format_RGB32);
            expected.setDevicePixelRatio(shown.devicePixelRatio());
            expected.fill(canvas->palette().color(QPalette::Window));
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(0, 0), size), picture);
            return expected;
        };

        window.Slider3()->setValue(4);
        const QImage symbol = window.Canvas2()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(symbol.size(), (QSizeF(32, 32) * ratio).toSize());
        QVERIFY(symbol == canvasWith(window.Canvas2(), symbol, fileFor("Symbole Acht", twice), QSize(32, 32)));
        if (ratio != 1.0) {
            QVERIFY(symbol != canvasWith(window.Canvas2(), symbol, fileFor("Symbole Acht", !twice), QSize(32, 32)));
        }

        window.PushButton2_Action();
        InfoFenster* info = windows::instance<InfoFenster>();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        const QImage shownLogo = info->Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(shownLogo ==
                canvasWith(info->Canvas1(), shownLogo, fileFor(pictures::kLogoFile, twice), QSize(210, 99)));
        if (ratio != 1.0) {
            QVERIFY(shownLogo !=
                    canvasWith(info->Canvas1(), shownLogo, fileFor(pictures::kLogoFile, !twice), QSize(210, 99)));
        }
    }

    void windowRunsWithoutTheResourcesFolder()
    {
        pictures::setResourcesFolder(QDir::temp().filePath("no-such-folder-for-stereo-aufnahmewinkel"));
        pictures::clearCache();
        QCOMPARE(pictures::resourcesFolder(), QString());
        Fenster1 window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The scene is drawn on a plain ground, with the pair and its angles.
        QCOMPARE(window.searchRuns, 2);
        window.micab = 0; // coincident: the left microphone of an earlier redraw must not stay behind
        window.Position();
        window.Updatepic(true);
        for (int x = 235; x < 260; ++x) {
            QVERIFY(window.pic.pixelColor(x, 370) != QColor(222, 219, 49));
        }
        window.Slider3()->setValue(4);
        window.Canvas2()->repaint();
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
