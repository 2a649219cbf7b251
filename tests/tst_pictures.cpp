// The pictures of the resources folder: loaded once, shared, retried after a failure.
#include "controls/fenster1.h"
#include "scene/bundlepictures.h"
#include "shell/windowregistry.h"

#include <QDir>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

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
