// The pictures of the resources folder: loaded once, shared, retried after a failure.
#include "scenecheck.h"

#include "controls/fenster1.h"
#include "scene/bundlepictures.h"
#include "shell/infofenster.h"
#include "shell/windowregistry.h"

#include <QApplication>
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

int colourDistance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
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
