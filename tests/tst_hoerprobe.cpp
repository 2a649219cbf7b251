// The "Hörprobe" menu on a real window without a sound server: one German message, no hang, and the
// window goes on answering; what the row is and whose measurements it uses, in view; the row saved
// as WAV and FLAC, read back with libsndfile, or refused whole with the reason, a file that was there
// kept as it was; the rate a row plays at for the server's rate. With a sound server
// (tst_hoerprobe_playing, a private PulseAudio at 48 kHz): the headphone row at the server's rate
// follows a change of the pair as a headphone row.
#include "windowtest.h"

#include "desktop/hoerprobe.h"
#include "desktop/infofenster.h"
#include "desktop/menuhandlers.h"
#include "desktop/windowregistry.h"
#include "guitest.h"
#include "planning/listening.h"
#include "planning/wording.h"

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
#include <csignal>
#include <cstring>

#include <sys/resource.h>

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
    QString comment;
};

Read readBack(const QString& path)
{
    Read r;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &r.info);
    if (f != nullptr) {
        r.samples.resize(static_cast<size_t>(r.info.frames * r.info.channels));
        sf_readf_float(f, r.samples.data(), r.info.frames);
        const char* comment = sf_get_string(f, SF_STR_COMMENT);
        r.comment = QString::fromUtf8(comment != nullptr ? comment : "");
        sf_close(f);
    }
    return r;
}

// A limit on the size of the files this process writes, with the signal that a write beyond it sends
// ignored: such a write fails (EFBIG) for root too, whom no file mode stops. Lifted when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        limited.rlim_cur = std::min(bytes, old_.rlim_max);
        set_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

// The samples handed to the sound server, as floats.
std::vector<float> handedOverSamples(const Hoerprobe& h)
{
    std::vector<float> samples(static_cast<size_t>(h.handedOver().size()) / sizeof(float));
    std::memcpy(samples.data(), h.handedOver().constData(), samples.size() * sizeof(float));
    return samples;
}

// The row handed over is `expected`, bit for bit, followed by nothing but silence.
bool handedOverIs(const Hoerprobe& h, const Render& expected)
{
    const std::vector<float> got = handedOverSamples(h);
    if (got.size() < expected.samples.size() ||
        !std::equal(expected.samples.begin(), expected.samples.end(), got.begin())) {
        return false;
    }
    return std::all_of(got.begin() + static_cast<std::ptrdiff_t>(expected.samples.size()), got.end(),
                       [](float x) { return x == 0.0f; });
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
        // The file names its pair and sources, in the program's language.
        QCOMPARE(r.comment, QString::fromStdString(
                                planning::listeningDescription(30, 90, 2, defaultSources(), Mode::Loudspeakers)));
        QVERIFY2(r.comment.startsWith(QStringLiteral("NOS")), qPrintable(r.comment));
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
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("WAV") << "kept.wav";
        QTest::newRow("FLAC") << "kept.flac";
    }

    void failedWriteKeepsTheOldFile()
    {
        // The row is megabytes; the limit lets the old file be and stops the new one a little way in.
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString kept = dir.filePath(name);
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        {
            const FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.set());
            QVERIFY(!window->saveHoerprobe(kept));
        }
        QMessageBox* box = message();
        QVERIFY(box != nullptr);
        QVERIFY2(box->text().startsWith(QString::fromUtf8("Die Hörprobe konnte nicht gespeichert werden: ")),
                 qPrintable(box->text()));
        box->close();
        QFile again(kept);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        // Without the limit the same save goes through.
        QVERIFY(window->saveHoerprobe(kept));
        QCOMPARE(readBack(kept).info.frames,
                 sf_count_t(render(30, 90, 2, defaultSources(), Mode::Loudspeakers).frames()));
    }

    void rateOfTheSoundServer_data()
    {
        QTest::addColumn<int>("serverRate");
        QTest::addColumn<int>("rowRate");
        QTest::newRow("44.1 kHz") << 44100 << 44100;
        QTest::newRow("48 kHz") << 48000 << 48000;
        QTest::newRow("96 kHz") << 96000 << 48000;
        QTest::newRow("88.2 kHz, nearer to 48") << 88200 << 48000;
        QTest::newRow("46.1 kHz, nearer to 48") << 46100 << 48000;
        QTest::newRow("46 kHz, nearer to 44.1") << 46000 << 44100;
        QTest::newRow("32 kHz") << 32000 << 44100;
        QTest::newRow("22.05 kHz") << 22050 << 44100;
        QTest::newRow("not reported") << 0 << 44100;
    }

    void rateOfTheSoundServer()
    {
        QFETCH(int, serverRate);
        QFETCH(int, rowRate);
        QCOMPARE(Hoerprobe::renderRateFor(serverRate), rowRate);
    }

    // Through the private sound server of tst_hoerprobe_playing.
    void headphoneRowFollowsThePair()
    {
        const int serverRate = qEnvironmentVariableIntValue("SAW_TEST_PULSE_RATE");
        if (serverRate == 0) {
            QSKIP("needs the sound server that tst_hoerprobe_playing starts (tests/with_pulse.sh)");
        }
        Hoerprobe* h = window->hoerprobe();
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenNOS")));
        QCoreApplication::processEvents();
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeKopfhoerer")));
        QVERIFY2(h->playing(), qPrintable(h->message()));
        QCOMPARE(h->mode(), Mode::Headphones);
        QCOMPARE(h->sampleRate(), serverRate);
        QCOMPARE(h->rendersPlayed, 1);
        QVERIFY(handedOverIs(*h, render(30, 90, 2, defaultSources(), Mode::Headphones, serverRate)));

        // ORTF while it plays: the row starts again, for headphones still.
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        QTRY_COMPARE(h->rendersPlayed, 2);
        QVERIFY(h->playing());
        QCOMPARE(h->mode(), Mode::Headphones);
        QCOMPARE(h->sampleRate(), serverRate);
        const Render ortf = render(17, 110, 2, defaultSources(), Mode::Headphones, serverRate);
        QVERIFY2(handedOverIs(*h, ortf), "the restarted row is not ORTF's over headphones");
        QVERIFY(!handedOverIs(*h, render(17, 110, 2, defaultSources(), Mode::Loudspeakers, serverRate)));

        // "Anhalten" ends it at once, and a further change of the pair starts nothing.
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeAnhalten")));
        QVERIFY(!h->playing());
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenNOS")));
        QTest::qWait(100);
        QCOMPARE(h->rendersPlayed, 2);
        QVERIFY(!h->playing());
    }

    // A/B while the row plays, through the private sound server: the samples not yet handed over go
    // on at the same frame of the row with the other pair's render, after a crossfade of 10 ms, and
    // both pairs at the gain they share. Nothing starts again.
    void switchKeepsTheMomentOfTheRow()
    {
        const int serverRate = qEnvironmentVariableIntValue("SAW_TEST_PULSE_RATE");
        if (serverRate == 0) {
            QSKIP("needs the sound server that tst_hoerprobe_switch starts (tests/with_pulse.sh)");
        }
        Hoerprobe* h = window->hoerprobe();
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenAB65")));
        QVERIFY(routeMenuCommand(QStringLiteral("VergleichMerken")));
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        QCoreApplication::processEvents();
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeLautsprecher")));
        QVERIFY2(h->playing(), qPrintable(h->message()));
        const Render ortf = render(17, 110, 2, defaultSources(), Mode::Loudspeakers, serverRate);
        const Render ab65 = render(65, 0, 0, defaultSources(), Mode::Loudspeakers, serverRate);
        const double shared = std::min(ortf.gain, ab65.gain);
        QCOMPARE(h->sharedGain(), shared);
        QVERIFY2(ortf.gain != ab65.gain, "the two pairs must differ in level for the shared gain to show");
        const auto scaled = [shared](const Render& r, size_t i) {
            return r.gain > shared ? r.samples[i] * static_cast<float>(shared / r.gain) : r.samples[i];
        };
        std::vector<float> got = handedOverSamples(*h);
        for (size_t i = 0; i < ortf.samples.size(); ++i) {
            QVERIFY2(got[i] == scaled(ortf, i), qPrintable(QStringLiteral("sample %1 before the switch").arg(i)));
        }

        // Into the second source's burst, then A.
        QTest::qWait(900);
        QVERIFY(h->playing());
        QVERIFY(routeMenuCommand(QStringLiteral("VergleichTauschen")));
        QTest::qWait(100);
        QCOMPARE(h->rendersPlayed, 1);
        QVERIFY(h->playing());
        const qsizetype at = h->switchedAt();
        const qsizetype fade = Hoerprobe::crossfadeFrames(serverRate);
        QCOMPARE(fade, qsizetype(serverRate / 100));
        // The switch starts where the sink stopped reading: past the row's start, short of its end. How
        // much the sink has taken by now is the sound server's affair (a private server at rest asked for
        // a quarter second at first and no more within the wait), so no more is asked of it here.
        QVERIFY2(at > 0 && at < qsizetype(ortf.frames()) - 2 * serverRate, qPrintable(QString::number(at)));

        got = handedOverSamples(*h);
        const auto from = static_cast<size_t>(2 * at);
        const auto faded = static_cast<size_t>(2 * (at + fade));
        for (size_t i = 0; i < from; ++i) {
            QVERIFY2(got[i] == scaled(ortf, i), qPrintable(QStringLiteral("sample %1, before the switch").arg(i)));
        }
        for (size_t i = faded; i < ab65.samples.size(); ++i) {
            QVERIFY2(got[i] == scaled(ab65, i), qPrintable(QStringLiteral("sample %1, after the fade").arg(i)));
        }
        // The crossfade: every sample between the two pairs' own, moving from B's to A's.
        double firstWeight = 1.0;
        double lastWeight = 0.0;
        for (size_t i = from; i < faded; ++i) {
            const double b = scaled(ortf, i);
            const double a = scaled(ab65, i);
            QVERIFY2(got[i] >= std::min(a, b) - 1e-6 && got[i] <= std::max(a, b) + 1e-6,
                     qPrintable(QStringLiteral("sample %1: %2 outside %3 .. %4").arg(i).arg(got[i]).arg(b).arg(a)));
            if (std::abs(a - b) > 1e-3) {
                const double towardsA = (got[i] - b) / (a - b);
                if (i < from + 20) {
                    firstWeight = std::min(firstWeight, towardsA);
                }
                if (i + 20 >= faded) {
                    lastWeight = std::max(lastWeight, towardsA);
                }
            }
        }
        QVERIFY2(firstWeight < 0.05 && lastWeight > 0.95,
                 qPrintable(QStringLiteral("from %1 to %2 of A").arg(firstWeight).arg(lastWeight)));

        // The window swapped too, and a change of the pair after it still starts the row again.
        QCOMPARE(window->micab, 65);
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenNOS")));
        QTRY_COMPARE(h->rendersPlayed, 2);
        QCOMPARE(h->switchedAt(), qsizetype(-1));
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeAnhalten")));
    }
};

QTEST_MAIN(TstHoerprobe)
#include "tst_hoerprobe.moc"
