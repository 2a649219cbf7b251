// The "Hörprobe" menu on a real window without a sound server: one German message, no hang, and the
// window goes on answering; what the row is and whose measurements it uses, in view; and the row saved
// as WAV and FLAC, read back with libsndfile, or refused whole with the reason.
#include "windowtest.h"

#include "desktop/hoerprobe.h"
#include "desktop/infofenster.h"
#include "desktop/menuhandlers.h"
#include "desktop/windowregistry.h"
#include "guitest.h"
#include "planning/listening.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>

#include <unistd.h>

using namespace planning::listening;

namespace {

QMessageBox* message(const QString& name = QStringLiteral("HoerprobeMeldung"))
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible()) {
            return qobject_cast<QMessageBox*>(w);
        }
    }
    return nullptr;
}

int shownCount(const QString& name)
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        count += w->objectName() == name && w->isVisible() ? 1 : 0;
    }
    return count;
}

struct Read {
    SF_INFO info{};
    std::vector<float> samples;
};

Read readBack(const QString& path)
{
    Read r;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &r.info);
    if (f != nullptr) {
        r.samples.resize(static_cast<size_t>(r.info.frames * r.info.channels));
        sf_readf_float(f, r.samples.data(), r.info.frames);
        sf_close(f);
    }
    return r;
}

} // namespace

class TstHoerprobe : public WindowTest
{
    Q_OBJECT

private slots:
    void withoutASoundServer()
    {
        // The test's environment points the sound server at a socket that does not exist.
        QVERIFY(qEnvironmentVariable("PULSE_SERVER").contains("no-such-server"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeLautsprecher")));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString("the menu command took %1 ms").arg(timer.elapsed())));
        QVERIFY(!window->hoerprobe()->playing());
        QMessageBox* box = message();
        QVERIFY(box != nullptr);
        QVERIFY2(box->text().startsWith(QString::fromUtf8("Keine Tonausgabe gefunden.")), qPrintable(box->text()));
        QVERIFY(!box->isModal());
        // The window answers: a preset changes the pair and its angles as ever.
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        QCOMPARE(window->micab, 17);
        QCOMPARE(window->StaticText2()->text(), QStringLiteral("ORTF"));
        QVERIFY(window->spokenAngles.startsWith(QStringLiteral("100 %: 94 Grad")));
        // Stop with nothing playing is no fault.
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeAnhalten")));
        box->close();
    }

    // "Über die Hörprobe …" says what the row is and, in full view, whose measurements the headphones
    // hear through; a second call brings back the same window. The info window holds the program's
    // three paragraphs, all in view, and not the credit.
    void aboutShowsTheCreditUnscrolled()
    {
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeUeber")));
        QMessageBox* box = message(QStringLiteral("HoerprobeInfo"));
        QVERIFY(box != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        const QString credit = QString::fromUtf8(headResponsesCredit(planning::Language::German));
        QLabel* shown = nullptr;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            shown = label->text().endsWith(credit) ? label : shown;
        }
        QVERIFY2(shown != nullptr, qPrintable(box->text()));
        QVERIFY2(shown->text().startsWith(QString::fromUtf8("Die Hörprobe spielt eine Reihe von Quellen")),
                 qPrintable(shown->text()));
        QVERIFY2(lastCharacterShown(shown),
                 qPrintable(QStringLiteral("%1 × %2 for the text").arg(shown->width()).arg(shown->height())));
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeUeber")));
        QCOMPARE(shownCount(QStringLiteral("HoerprobeInfo")), 1);
        box->close();

        InfoFenster* info = windows::instance<InfoFenster>();
        info->show();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        const QString text = info->EditField1()->toPlainText();
        QVERIFY2(!text.contains(QStringLiteral("Gardner")) && !text.contains(QString::fromUtf8("Hörprobe")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("RA75 (recording angle 75 %) in Rot")));
        QVERIFY(text.endsWith(QStringLiteral("hier das live-update auch ausgeschaltet werden.")));
        QVERIFY(lastCharacterShown(info->EditField1()));
        info->hide();
    }

    void savesWholeFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("WAV, float") << "row.wav" << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 0.0;
        QTest::newRow("FLAC, 24 bit")
            << "row.FLAC" << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24)
            << 2.0 / (1 << 23); // a step of 24 bits, rounded on the way in and scaled back by a power of two
    }

    void savesWholeFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(double, tolerance);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenNOS")));
        QVERIFY(window->saveHoerprobe(path));
        const Read r = readBack(path);
        QCOMPARE(r.info.samplerate, kSampleRate);
        QCOMPARE(r.info.channels, 2);
        QCOMPARE(r.info.format, format);
        const Render expected = render(30, 90, 2, defaultSources(), Mode::Loudspeakers);
        QCOMPARE(static_cast<int>(r.info.frames), expected.frames());
        double worst = 0.0;
        for (size_t i = 0; i < expected.samples.size(); ++i) {
            worst = std::max(worst, std::fabs(double(r.samples[i]) - double(expected.samples[i])));
        }
        QVERIFY2(worst <= tolerance, qPrintable(QString("samples differ by up to %1").arg(worst)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    }

    void refusedWritesLeaveNothing()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("no-such-folder/row.wav");
        QVERIFY(!window->saveHoerprobe(missing));
        QMessageBox* box = message();
        QVERIFY(box != nullptr);
        QVERIFY2(box->text().startsWith(QString::fromUtf8("Die Hörprobe konnte nicht gespeichert werden: ")),
                 qPrintable(box->text()));
        box->close();
        QVERIFY(!window->saveHoerprobe(dir.filePath("row.mp3")));
        box = message();
        QVERIFY(box != nullptr && box->text().contains(QString::fromUtf8("„row.mp3“")));
        box->close();
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // A file that was there stays as it was when a write fails.
        const QString kept = dir.filePath("kept.wav");
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFile::permissions(dir.path()).testFlag(QFileDevice::WriteOwner) || ::geteuid() == 0) {
            // root writes anyway; the folder's mode says nothing then.
            QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            return;
        }
        QVERIFY(!window->saveHoerprobe(kept));
        QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile again(kept);
        QVERIFY(again.open(QIODevice::ReadOnly) && again.readAll() == "old");
        if (QMessageBox* b = message()) {
            b->close();
        }
    }
};

QTEST_MAIN(TstHoerprobe)
#include "tst_hoerprobe.moc"
