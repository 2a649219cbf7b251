// sra-table --listen: the file it writes reads back (libsndfile) with the rate, channels, length and
// samples of the render, of the row or of takes placed with --place; a failed write or read leaves no
// file (or the one that was there) and says why in one line, with exit 1; wrong options exit 2.
#include "planning/listening.h"
#include "planning/takes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>

using namespace planning::listening;

namespace {

struct Run {
    int exitCode = -1;
    QString errors;
};

Run sraTable(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral(SRA_TABLE_PATH), arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// Noise as a take: `channels` channels of `frames` frames at `rate`, 16-bit WAV.
bool writeNoise(const QString& path, int channels, int rate, int frames, unsigned seed)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (f == nullptr) {
        return false;
    }
    std::vector<float> x(static_cast<size_t>(frames * channels));
    unsigned state = seed;
    for (float& v : x) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int>(state >> 16) - 32768) / 65536.0f;
    }
    const bool ok = sf_writef_float(f, x.data(), frames) == frames;
    return sf_close(f) == 0 && ok;
}

} // namespace

class TstSraListen : public QObject
{
    Q_OBJECT

private slots:
    void writesTheRender_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<double>>("sources");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("WAV, loudspeakers, default row")
            << "row.wav" << QStringList{} << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << int(Mode::Loudspeakers)
            << QList<double>{} << 0.0;
        QTest::newRow("FLAC, headphones, three sources")
            << "row.flac" << QStringList{"--headphones", "--sources", "-45,0,22.5"}
            << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << int(Mode::Headphones) << QList<double>{-45, 0, 22.5}
            << 2.0 / (1 << 23);
    }

    void writesTheRender()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, extra);
        QFETCH(int, format);
        QFETCH(int, mode);
        QFETCH(QList<double>, sources);
        QFETCH(double, tolerance);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const Run run =
            sraTable(QStringList{"--listen", path, "--micab", "0", "--micalpha", "180", "--pattern", "4"} + extra);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        QVERIFY(file != nullptr);
        std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        QCOMPARE(info.samplerate, kSampleRate);
        QCOMPARE(info.channels, 2);
        QCOMPARE(info.format, format);
        const std::vector<double> row =
            sources.isEmpty() ? defaultSources() : std::vector<double>(sources.begin(), sources.end());
        const Render expected = render(0, 180, 4, row, static_cast<Mode>(mode));
        QCOMPARE(static_cast<int>(info.frames), expected.frames());
        double worst = 0.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            worst = std::max(worst, std::fabs(double(samples[i]) - double(expected.samples[i])));
        }
        QVERIFY2(worst <= tolerance, qPrintable(QString("samples differ by up to %1").arg(worst)));
    }

    void failedWriteLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/row.wav");
        const Run run = sraTable({"--listen", path, "--micab", "17", "--micalpha", "110", "--pattern", "2"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errors, QString("sra-table: cannot write '%1': No such file or directory\n").arg(path));
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
    void writesPlacedTakes()
    {
        // Two takes, one of them stereo at 48 kHz, through a spaced pair for headphones, as FLAC.
        QTemporaryDir dir;
        const QString violins = dir.filePath("violins=left.wav");
        const QString cellos = dir.filePath("cellos.wav");
        QVERIFY(writeNoise(violins, 1, 44100, 30000, 5));
        QVERIFY(writeNoise(cellos, 2, 48000, 50000, 6));
        const QString out = dir.filePath("takes.flac");
        const Run run = sraTable({"--listen", out, "--place", violins + "=-40", "--place=" + cellos + "=25.5",
                                  "--micab", "60", "--micalpha", "0", "--pattern", "0", "--headphones"});
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exitCode, 0);
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(out).constData(), SFM_READ, &info);
        QVERIFY(file != nullptr);
        std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        planning::takes::Failure failure;
        const Render expected =
            planning::takes::render(60, 0, 0, {{violins.toStdString(), -40.0}, {cellos.toStdString(), 25.5}},
                                    Mode::Headphones, kSampleRate, failure);
        QCOMPARE(info.samplerate, kSampleRate);
        QCOMPARE(info.channels, 2);
        QCOMPARE(static_cast<int>(info.frames), expected.frames());
        double worst = 0.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            worst = std::max(worst, std::fabs(double(samples[i]) - double(expected.samples[i])));
        }
        QVERIFY2(worst <= 2.0 / (1 << 23), qPrintable(QString("samples differ by up to %1").arg(worst)));
    }

    void refusesPlacesWordForWord_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        const QStringList pair{"--micab", "17", "--micalpha", "110", "--pattern", "2"};
        const QString help = " (see sra-table --help)";
        QTest::newRow("no direction") << QStringList{"--listen", "%1/out.wav", "--place", "%1/a.wav"} + pair << 2
                                      << "--place: '%1/a.wav' is not TAKE=DEG, a sound file and its direction in "
                                         "degrees such as violins.wav=-30" +
                                             help;
        QTest::newRow("not a number") << QStringList{"--listen", "%1/out.wav", "--place", "%1/a.wav=left"} + pair << 2
                                      << "--place: '%1/a.wav=left': 'left' is not a direction in degrees such as -30 "
                                         "or 12.5" +
                                             help;
        QTest::newRow("out of range") << QStringList{"--listen", "%1/out.wav", "--place", "%1/a.wav=-91"} + pair << 2
                                      << "--place: '%1/a.wav=-91': the direction lies outside -90 to 90 degrees" + help;
        QTest::newRow("with --sources") << QStringList{"--listen",   "%1/out.wav", "--place",
                                                       "%1/a.wav=0", "--sources",  "0"} +
                                               pair
                                        << 2 << "--place and --sources both give what the pair hears; give one" + help;
        QTest::newRow("without --listen")
            << QStringList{"--place", "%1/a.wav=0"} + pair << 2 << "--place goes with --listen" + help;
        QStringList many{"--listen", "%1/out.wav"};
        for (int i = 0; i < 17; ++i) {
            many << "--place"
                 << "%1/a.wav=0";
        }
        QTest::newRow("17 takes") << many + pair << 2 << "--place: more than 16 takes; at most 16 sound at once" + help;
        QTest::newRow("missing take") << QStringList{"--listen",   "%1/out.wav", "--place",
                                                     "%1/a.wav=0", "--place",    "%1/none.ogg=10"} +
                                             pair
                                      << 1 << "'%1/none.ogg' cannot be read: No such file or directory";
        QTest::newRow("not sound") << QStringList{"--listen", "%1/out.wav", "--place", "%1/notes.txt=10"} + pair << 1
                                   << "'%1/notes.txt' is not a sound file that can be read (WAV, FLAC, Ogg Vorbis, "
                                      "AIFF, ...)";
    }

    void refusesPlacesWordForWord()
    {
        // Whatever is wrong, the file that was there stays as it was.
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QVERIFY(writeNoise(dir.filePath("a.wav"), 1, 44100, 1000, 7));
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("Soli in der Mitte\n");
        notes.close();
        QFile before(dir.filePath("out.wav"));
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("an earlier render");
        before.close();
        for (QString& a : arguments) {
            a.replace("%1", dir.path());
        }
        const Run run = sraTable(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.errors, "sra-table: " + error.replace("%1", dir.path()) + "\n");
        QFile after(dir.filePath("out.wav"));
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("an earlier render"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TstSraListen)
#include "tst_sra_listen.moc"
