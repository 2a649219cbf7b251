// "Eigene Aufnahmen …" on a real window: the dialog the menu opens (one, kept with its takes), takes
// added from files with their directions spread and kept once moved, a take removed, every refusal in
// planning's words with nothing added, the saved file the render of the window's pair and the listed
// directions, a failed save said with the old file kept, a render cancelled or the dialog closed while
// it runs, and a change of the pair while it renders. Without a sound server "Anhören" says so; with
// one (tst_takesdialog_playing, a private PulseAudio at 48 kHz) the takes play and follow the pair.
#include "windowtest.h"

#include "desktop/hoerprobe.h"
#include "desktop/menuhandlers.h"
#include "desktop/takesdialog.h"
#include "desktop/widgets/spokennotice.h"
#include "planning/compare.h"
#include "planning/listening.h"
#include "planning/takes.h"
#include "planning/wording.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cstdint>
#include <cstring>

namespace takes = planning::takes;
using planning::listening::Mode;
using planning::listening::Render;

namespace {

// Noise of `seconds` at `rate`, `channels` channels, in 16 bits; a seed of its own per take.
bool writeNoise(const QString& path, double seconds, int rate, int channels = 1, std::uint32_t seed = 1)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (f == nullptr) {
        return false;
    }
    std::vector<short> x(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
    for (short& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<short>(static_cast<int>(seed >> 20) - 2048);
    }
    const auto frames = static_cast<sf_count_t>(x.size() / static_cast<size_t>(channels));
    const bool ok = sf_writef_short(f, x.data(), frames) == frames;
    return sf_close(f) == 0 && ok;
}

struct Saved {
    std::vector<float> samples;
    int rate = 0;
    std::string comment;
};

Saved readSaved(const QString& path)
{
    Saved saved;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (f == nullptr) {
        return saved;
    }
    saved.rate = info.samplerate;
    saved.samples.resize(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(f, saved.samples.data(), info.frames);
    if (const char* comment = sf_get_string(f, SF_STR_COMMENT)) {
        saved.comment = comment;
    }
    sf_close(f);
    return saved;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool handedOverIs(const Hoerprobe& h, const Render& expected)
{
    const QByteArray& bytes = h.handedOver();
    const auto size = static_cast<qsizetype>(expected.samples.size() * sizeof(float));
    return bytes.size() >= size && std::memcmp(bytes.constData(), expected.samples.data(), size_t(size)) == 0;
}

} // namespace

class TstTakesDialog : public WindowTest
{
    Q_OBJECT

    QTemporaryDir dir;

    QString file(const QString& name) const { return dir.filePath(name); }

    TakesDialog* open()
    {
        if (!routeMenuCommand(QStringLiteral("HoerprobeEigeneAufnahmen"))) {
            return nullptr;
        }
        return window->findChild<TakesDialog*>();
    }

    template <typename T>
    static T* control(TakesDialog* d, const char* name)
    {
        return d->findChild<T*>(QString::fromUtf8(name));
    }

    static QList<int> directions(TakesDialog* d)
    {
        QList<int> out;
        for (const takes::Take& take : d->takes()) {
            out << int(take.directionDeg);
        }
        return out;
    }

    static QSpinBox* spinOf(TakesDialog* d, const QString& name)
    {
        for (auto* spin : d->findChildren<QSpinBox*>()) {
            if (spin->accessibleName().endsWith(name)) {
                return spin;
            }
        }
        return nullptr;
    }

    static QRadioButton* pickOf(TakesDialog* d, const QString& name)
    {
        for (auto* pick : d->findChildren<QRadioButton*>()) {
            if (pick->text() == name) {
                return pick;
            }
        }
        return nullptr;
    }

    // Waits for the render in flight to end.
    static bool ended(TakesDialog* d)
    {
        QSignalSpy spy(d, &TakesDialog::renderEnded);
        return !d->rendering() || spy.wait(120000);
    }

private slots:
    void initTestCase()
    {
        WindowTest::initTestCase();
        QVERIFY(dir.isValid());
        QVERIFY(writeNoise(file("a.wav"), 1.0, 44100, 1, 1));
        QVERIFY(writeNoise(file("b.wav"), 1.5, 48000, 2, 2));
        QVERIFY(writeNoise(file("c.wav"), 0.5, 44100, 1, 3));
        QVERIFY(writeNoise(file("d.wav"), 0.7, 44100, 1, 4));
        // Long enough that a render is still running when the test acts on it, even in the sanitizer build.
        QVERIFY(writeNoise(file("long.wav"), 240.0, 44100, 1, 5));
    }

    void menuOpensOneDialogThatKeepsItsTakes()
    {
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(d->windowTitle(),
                 QString::fromUtf8(planning::compareWord(planning::CompareWord::OwnTakes, planning::Language::German)));
        d->addTakes({file("a.wav")});
        d->close();
        QCOMPARE(open(), d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->takes().size(), size_t(1));
        QCOMPARE(window->findChildren<TakesDialog*>().size(), 1);
        // Every control says what it is to a screen reader.
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(d) && qobject_cast<QAbstractButton*>(w) != nullptr) {
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
        }
        QCOMPARE(spinOf(d, "a.wav")->accessibleName(), QStringLiteral("Richtung von a.wav"));
    }

    // Takes start spread evenly from left to right; a take the user has moved stays where it was put.
    void directionsSpreadAndMovedOnesStay_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("one") << QStringList{"a.wav"} << QList<int>{0};
        QTest::newRow("two") << QStringList{"a.wav", "b.wav"} << QList<int>{-45, 45};
        QTest::newRow("three") << QStringList{"a.wav", "b.wav", "c.wav"} << QList<int>{-60, 0, 60};
        QTest::newRow("four") << QStringList{"a.wav", "b.wav", "c.wav", "d.wav"} << QList<int>{-68, -23, 23, 68};
    }
    void directionsSpreadAndMovedOnesStay()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, expected);
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        for (const QString& name : files) {
            d->addTakes({file(name)});
        }
        QCOMPARE(directions(d), expected);
        for (size_t i = 0; i < d->takes().size(); ++i) {
            QCOMPARE(QString::fromStdString(d->takes()[i].file), file(files[qsizetype(i)]));
        }

        // From the keyboard: the first take's direction one step to the right, then one more take.
        QSpinBox* first = spinOf(d, files[0]);
        QVERIFY(first != nullptr);
        QVERIFY(activate(d));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Up);
        QCOMPARE(first->value(), expected[0] + 1);
        d->addTakes({file("long.wav")});
        const std::vector<int> rest = takes::spreadDirections(int(files.size()));
        QList<int> now{expected[0] + 1};
        now.append(QList<int>(rest.begin(), rest.end()));
        QCOMPARE(directions(d), now);
    }

    void removeTakesTheChosenOne()
    {
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        d->addTakes({file("a.wav"), file("b.wav"), file("c.wav")});
        QVERIFY(activate(d));
        // The last one added is the chosen one; the arrow key moves the choice up the list.
        QVERIFY(pickOf(d, "c.wav")->isChecked());
        pickOf(d, "c.wav")->setFocus();
        QTest::keyClick(pickOf(d, "c.wav"), Qt::Key_Up);
        QVERIFY(pickOf(d, "b.wav")->isChecked());
        QTest::mouseClick(control<QPushButton>(d, "Entfernen"), Qt::LeftButton);
        QCOMPARE(d->takes().size(), size_t(2));
        QCOMPARE(QString::fromStdString(d->takes()[0].file), file("a.wav"));
        QCOMPARE(QString::fromStdString(d->takes()[1].file), file("c.wav"));
        QCOMPARE(directions(d), (QList<int>{-45, 45}));
        QCOMPARE(d->findChildren<QSpinBox*>().size(), 2);
        // The choice has moved on to c.wav: removing again leaves a.wav alone.
        QVERIFY(pickOf(d, "c.wav")->isChecked());
        QTest::mouseClick(control<QPushButton>(d, "Entfernen"), Qt::LeftButton);
        QCOMPARE(d->takes().size(), size_t(1));
        QCOMPARE(QString::fromStdString(d->takes()[0].file), file("a.wav"));
        QCOMPARE(directions(d), QList<int>{0});
    }

    // A file the render would refuse is refused when it is added, in planning's words, and not listed.
    void refusalsAreSaidAndNothingAdded_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("said");
        QTest::newRow("not sound") << "notes.wav"
                                   << "'%1' ist keine lesbare Audiodatei (WAV, FLAC, Ogg Vorbis, AIFF …)";
        QTest::newRow("empty") << "empty.wav"
                               << "'%1' ist leer: sie enthält keinen Klang";
        QTest::newRow("too long") << "long.wav"
                                  << "'%1' dauert 600,1 s: eine Aufnahme darf höchstens 10 Minuten dauern";
        QTest::newRow("missing") << "gone.wav"
                                 << "'%1' lässt sich nicht lesen: No such file or directory";
        QTest::newRow("seventeenth") << "a.wav"
                                     << "17 Aufnahmen: höchstens 16 klingen zugleich";
    }
    void refusalsAreSaidAndNothingAdded()
    {
        QFETCH(QString, what);
        QFETCH(QString, said);
        QTemporaryDir here;
        const QString path = here.filePath(what);
        int before = 0;
        if (what == "notes.wav") {
            QFile notes(path);
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("RIFF, but only in name: a shopping list\n");
        } else if (what == "empty.wav") {
            QVERIFY(writeNoise(path, 0.0, 48000));
        } else if (what == "long.wav") {
            SF_INFO info{};
            info.samplerate = 8000;
            info.channels = 1;
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
            SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
            QVERIFY(f != nullptr);
            const std::vector<short> silence(8000 * 600 + 800);
            sf_writef_short(f, silence.data(), static_cast<sf_count_t>(silence.size()));
            sf_close(f);
        } else if (what == "a.wav") {
            before = takes::kMaxTakes;
        }
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        QStringList full;
        for (int i = 0; i < before; ++i) {
            full << file("c.wav");
        }
        d->addTakes(full);
        QCOMPARE(d->message(), QString());
        QCOMPARE(int(d->takes().size()), before);
        QSignalSpy spoken(d->findChild<SpokenNotice*>(), &SpokenNotice::announced);
        d->addTakes({what == "a.wav" ? file(what) : path});
        QCOMPARE(d->message(), said.contains("%1") ? said.arg(path) : said);
        // A screen reader hears it as it appears, once.
        QCOMPARE(d->findChild<SpokenNotice*>()->accessibleName(), d->message());
        QCOMPARE(spoken.size(), 1);
        QCOMPARE(int(d->takes().size()), before);
        QCOMPARE(d->findChildren<QSpinBox*>().size(), before);
    }

    // The file holds the render of the window's pair and the listed takes at their directions, as
    // planning makes it, bit for bit, and says so in its comment.
    void savedFileIsTheRenderOfThePairAndTakes()
    {
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        d->addTakes({file("a.wav"), file("b.wav")});
        spinOf(d, "b.wav")->setValue(70);
        const QString out = file("saved.wav");
        d->saveTo(out);
        QVERIFY(d->rendering());
        QVERIFY(ended(d));
        QCOMPARE(d->message(), QStringLiteral("Gespeichert: saved.wav"));
        const std::vector<takes::Take> placed = {{file("a.wav").toStdString(), -45.0},
                                                 {file("b.wav").toStdString(), 70.0}};
        takes::Failure failure;
        const Render expected = takes::render(17, 110, 2, placed, Mode::Loudspeakers, 44100, failure);
        QCOMPARE(int(failure.problem), int(takes::Problem::None));
        const Saved saved = readSaved(out);
        QCOMPARE(saved.rate, 44100);
        QCOMPARE(saved.samples.size(), expected.samples.size());
        QVERIFY2(saved.samples == expected.samples,
                 "the file is not the render of ORTF with a.wav at -45 and b.wav at 70");
        QCOMPARE(saved.comment, planning::listeningDescription(17, 110, 2, {-45.0, 70.0}, Mode::Loudspeakers,
                                                               planning::Language::German));
    }

    // Whatever goes wrong is said in the dialog, and a file that was there stays as it was.
    void failedSaveIsSaidAndTheOldFileKept_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("said");
        QTest::newRow("no such folder") << "folder"
                                        << "Die Aufnahmen konnten nicht gespeichert werden: ";
        QTest::newRow("take gone since it was added") << "gone"
                                                      << "' lässt sich nicht lesen: No such file or directory";
        QTest::newRow("neither wav nor flac")
            << "mp3"
            << "Eigene Aufnahmen werden als .wav oder .flac gespeichert, nicht als „old.mp3“.";
        QTest::newRow("no takes") << "none"
                                  << "keine Aufnahme zum Platzieren";
    }
    void failedSaveIsSaidAndTheOldFileKept()
    {
        QFETCH(QString, how);
        QFETCH(QString, said);
        QTemporaryDir here;
        QVERIFY(QFile::copy(file("c.wav"), here.filePath("take.wav")));
        const QString old = here.filePath(how == "mp3" ? "old.mp3" : "old.wav");
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("what was there before");
        }
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        if (how != "none") {
            d->addTakes({here.filePath("take.wav")});
        }
        if (how == "gone") {
            QVERIFY(QFile::remove(here.filePath("take.wav")));
        }
        d->saveTo(how == "folder" ? here.filePath("no/such/folder/out.wav") : old);
        QVERIFY(ended(d));
        QVERIFY2(d->message().contains(said), qPrintable(d->message()));
        QCOMPARE(fileBytes(old), QByteArray("what was there before"));
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), how == "gone" ? 1 : 2);
    }

    // A render in flight shows its progress and stops at "Abbrechen"; the dialog closed, or the window
    // gone, stops it too. Nothing is written.
    void cancelInFlight_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Abbrechen") << "button";
        QTest::newRow("dialog closed") << "close";
        QTest::newRow("window gone") << "window";
    }
    void cancelInFlight()
    {
        QFETCH(QString, how);
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        d->addTakes({file("long.wav"), file("a.wav")});
        const QString out = file(QStringLiteral("cancelled-%1.wav").arg(how));
        d->saveTo(out);
        auto* progress = control<QProgressBar>(d, "Fortschritt");
        auto* cancel = control<QPushButton>(d, "Abbrechen");
        QVERIFY(progress->isVisibleTo(d) && cancel->isVisibleTo(d));
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 60000);
        QVERIFY(d->rendering());
        if (how == "button") {
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(ended(d));
            QCOMPARE(d->message(), QStringLiteral("abgebrochen"));
            QVERIFY(!progress->isVisibleTo(d) && !cancel->isVisibleTo(d));
        } else if (how == "close") {
            d->close();
            QVERIFY(!d->rendering());
        } else {
            window.reset();
        }
        QTest::qWait(200);
        QVERIFY(!QFile::exists(out));
    }

    // A change of the pair while the takes render renders them again, for the new pair.
    void followsThePairWhileRendering()
    {
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        d->addTakes({file("long.wav")});
        const QString out = file("followed.wav");
        d->saveTo(out);
        QTRY_VERIFY_WITH_TIMEOUT(control<QProgressBar>(d, "Fortschritt")->value() > 0, 60000);
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenBlumlein")));
        QTRY_VERIFY(control<QProgressBar>(d, "Fortschritt")->value() == 0);
        QVERIFY(d->rendering());
        QVERIFY(ended(d));
        QCOMPARE(d->message(), QStringLiteral("Gespeichert: followed.wav"));
        QCOMPARE(readSaved(out).comment,
                 planning::listeningDescription(0, 90, 4, {0.0}, Mode::Loudspeakers, planning::Language::German));
    }

    void listenWithoutSoundServer()
    {
        if (qEnvironmentVariableIntValue("SAW_TEST_PULSE_RATE") != 0) {
            QSKIP("a sound server is running");
        }
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        QTest::mouseClick(control<QPushButton>(d, "Anhoeren"), Qt::LeftButton);
        QCOMPARE(d->message(), QStringLiteral("keine Aufnahme zum Platzieren"));
        d->addTakes({file("a.wav")});
        QTest::mouseClick(control<QPushButton>(d, "Anhoeren"), Qt::LeftButton);
        QVERIFY(!d->rendering());
        QCOMPARE(d->message(), window->hoerprobe()->message());
        QVERIFY(d->message().startsWith(QStringLiteral("Keine Tonausgabe gefunden.")));
    }

    // With a sound server: the takes play in the mode chosen in the menu at the server's rate, a
    // change of the pair plays them again for the new pair, and closing the dialog ends them.
    void takesPlayAndFollowThePair()
    {
        const int serverRate = qEnvironmentVariableIntValue("SAW_TEST_PULSE_RATE");
        if (serverRate == 0) {
            QSKIP("needs the sound server that tst_takesdialog_playing starts (tests/with_pulse.sh)");
        }
        Hoerprobe* h = window->hoerprobe();
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenNOS")));
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeKopfhoerer")));
        QVERIFY(h->playing());
        TakesDialog* d = open();
        QVERIFY(d != nullptr);
        d->addTakes({file("a.wav"), file("b.wav")});
        QTest::mouseClick(control<QPushButton>(d, "Anhoeren"), Qt::LeftButton);
        QVERIFY(ended(d));
        QVERIFY2(h->playingRender(), qPrintable(d->message()));
        QCOMPARE(h->sampleRate(), serverRate);
        const std::vector<takes::Take> placed = {{file("a.wav").toStdString(), -45.0},
                                                 {file("b.wav").toStdString(), 45.0}};
        takes::Failure failure;
        QVERIFY(handedOverIs(*h, takes::render(30, 90, 2, placed, Mode::Headphones, serverRate, failure)));

        QSignalSpy again(d, &TakesDialog::renderEnded);
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        QVERIFY(again.wait(60000));
        QVERIFY(h->playingRender());
        QVERIFY2(handedOverIs(*h, takes::render(17, 110, 2, placed, Mode::Headphones, serverRate, failure)),
                 "what plays is not the takes through ORTF over headphones");
        // The row does not start in their place.
        QVERIFY(!handedOverIs(*h, planning::listening::render(17, 110, 2, planning::listening::defaultSources(),
                                                              Mode::Headphones, serverRate)));
        d->close();
        QVERIFY(!h->playing());
        // Qt 6.4's PulseAudio sink crashes when it is deleted before the event loop has run once after
        // its stop() (the window's end would delete it at once here); a user never closes that fast.
        QTest::qWait(100);
    }
};

QTEST_MAIN(TstTakesDialog)
#include "tst_takesdialog.moc"
