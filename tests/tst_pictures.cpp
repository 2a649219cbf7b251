// The pictures of the resources folder: loaded once, shared, retried after a failure.
#include "controls/fenster1.h"
#include "scene/bundlepictures.h"
#include "shell/infofenster.h"
#include "shell/windowregistry.h"

#include <QDir>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList kFiles = {"Orchester",     "Symbole Acht",       "Symbole BreiteNiere", "Symbole Niere",
                            "Symbole Kugel", "Symbole Hyperniere", "Velmor-logo"};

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

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
        for (const QImage* symbol : {pictures::SymboleKugel(), pictures::SymboleBreiteNiere(), pictures::SymboleNiere(),
                                     pictures::SymboleHyperniere(), pictures::SymboleAcht()}) {
            QVERIFY(symbol != nullptr);
            QCOMPARE(symbol->size(), QSize(32, 32));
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
