// sra-table --listen: the file it writes reads back (libsndfile) with the rate, channels, length,
// samples and comment of the render, of the row or of takes placed with --place; the same options give
// the same bytes; soxi reads it without a word of warning; a failed write or read leaves no file (or
// the one that was there) and says why in one line, with exit 1; wrong options exit 2.
#include "planning/listening.h"
#include "planning/takes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>
#include <cstring>

using namespace planning::listening;

namespace {

struct Run {
    int exitCode = -1;
    QString errors;
};

// sra-table with its arguments, in the language `languages` asks for (the variable LANGUAGE).
Run sraTable(const QStringList& arguments, const QString& languages = QStringLiteral("de"))
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), languages);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(SRA_TABLE_PATH), arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The chunks of a WAV file in their order, each with its size: "fmt 18", "fact 4", …
QStringList chunksOf(const QByteArray& wav)
{
    QStringList chunks;
    if (!wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") {
        return {QStringLiteral("no RIFF WAVE")};
    }
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const quint32 size = littleEndian32(wav, at + 4);
        chunks << QString::fromLatin1(wav.mid(at, 4)).trimmed() + ' ' + QString::number(size);
        at += 8 + size + (size & 1);
    }
    return chunks;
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
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("WAV, loudspeakers, default row")
            << "row.wav" << QStringList{} << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << int(Mode::Loudspeakers)
            << QList<double>{} << kSampleRate << 0.0;
        QTest::newRow("FLAC, headphones, three sources")
            << "row.flac" << QStringList{"--headphones", "--sources", "-45,0,22.5"}
            << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << int(Mode::Headphones) << QList<double>{-45, 0, 22.5}
            << kSampleRate << 2.0 / (1 << 23);
        QTest::newRow("WAV at 48 kHz") << "row48.wav" << QStringList{"--rate", "48000"}
                                       << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << int(Mode::Loudspeakers)
                                       << QList<double>{} << kVideoSampleRate << 0.0;
        QTest::newRow("FLAC at 48 kHz, headphones")
            << "row48.flac" << QStringList{"--rate=48000", "--headphones", "--sources", "30,-30"}
            << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << int(Mode::Headphones) << QList<double>{30, -30}
            << kVideoSampleRate << 2.0 / (1 << 23);
        QTest::newRow("WAV at 44.1 kHz asked for")
            << "row44.wav" << QStringList{"--rate", "44100"} << (SF_FORMAT_WAV | SF_FORMAT_FLOAT)
            << int(Mode::Loudspeakers) << QList<double>{} << kSampleRate << 0.0;
    }

    void writesTheRender()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, extra);
        QFETCH(int, format);
        QFETCH(int, mode);
        QFETCH(QList<double>, sources);
        QFETCH(int, rate);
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
        QCOMPARE(info.samplerate, rate);
        QCOMPARE(info.channels, 2);
        QCOMPARE(info.format, format);
        const std::vector<double> row =
            sources.isEmpty() ? defaultSources() : std::vector<double>(sources.begin(), sources.end());
        // The length from the row's timing in seconds, not from the render: 0.65 s a source.
        QCOMPARE(info.frames, sf_count_t(row.size()) * (rate / 2 + rate * 15 / 100));
        const Render expected = render(0, 180, 4, row, static_cast<Mode>(mode), rate);
        QCOMPARE(static_cast<int>(info.frames), expected.frames());
        double worst = 0.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            worst = std::max(worst, std::fabs(double(samples[i]) - double(expected.samples[i])));
        }
        QVERIFY2(worst <= tolerance, qPrintable(QString("samples differ by up to %1").arg(worst)));
    }

    // The file names its pair and its row in the user's language, as the charts do, and libsndfile
    // reads it back from the WAV's INFO chunk and the FLAC's Vorbis comment alike.
    void saysWhatItIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("comment");
        const QStringList ortf{"--micab", "17", "--micalpha", "110", "--pattern", "2"};
        QTest::newRow("WAV, German") << "row.wav"
                                     << "de" << ortf
                                     << "ORTF: 17 cm, 110°, Niere; Quellen −90…90° in 15°-Schritten; Lautsprecher";
        QTest::newRow("FLAC, German, headphones")
            << "row.flac"
            << "de:en" << (ortf + QStringList{"--headphones"})
            << "ORTF: 17 cm, 110°, Niere; Quellen −90…90° in 15°-Schritten; Kopfhörer";
        QTest::newRow("WAV, English, a list")
            << "row.wav"
            << "en_GB:de"
            << QStringList{"--micab", "20", "--micalpha", "100", "--pattern", "3", "--sources", "-45,0,22.5"}
            << "Hypercardioid: 20 cm, 100°; sources −45°, 0°, 22.5°; loudspeakers";
        QTest::newRow("FLAC, English, 48 kHz")
            << "row.flac"
            << "en" << (ortf + QStringList{"--rate", "48000", "--sources", "-60,-30,0,30,60"})
            << "ORTF: 17 cm, 110°, cardioid; sources −60…60° in 30° steps; loudspeakers";
        QTest::newRow("a language neither")
            << "row.wav"
            << "fr"
            << QStringList{"--micab", "0", "--micalpha", "90", "--pattern", "4", "--sources", "12.5", "--headphones"}
            << "Blumlein: 0 cm, 90°, Acht; Quelle 12,5°; Kopfhörer";
    }

    void saysWhatItIs()
    {
        QFETCH(QString, name);
        QFETCH(QString, languages);
        QFETCH(QStringList, extra);
        QFETCH(QString, comment);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const Run run = sraTable(QStringList{"--listen", path} + extra, languages);
        QCOMPARE(run.exitCode, 0);
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        QVERIFY(file != nullptr);
        const char* read = sf_get_string(file, SF_STR_COMMENT);
        const QString text = read != nullptr ? QString::fromUtf8(read) : QStringLiteral("(none)");
        sf_close(file);
        QCOMPARE(text, comment);
    }

    // The same options give the same bytes: no time stamp, no PEAK chunk with one; and a WAV holds its
    // format with the extension size (18 bytes), the comment and the samples, nothing else.
    void sameBytesEachRun_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("chunks");
        QTest::newRow("WAV") << "row.wav" << QStringList{}
                             << QStringList{"fmt 18", "fact 4", "LIST 92", "data 2981160"};
        QTest::newRow("WAV, headphones, 48 kHz")
            << "row.wav" << QStringList{"--headphones", "--rate", "48000", "--sources", "0"}
            << QStringList{"fmt 18", "fact 4", "LIST 62", "data 249600"};
        QTest::newRow("FLAC") << "row.flac" << QStringList{} << QStringList{};
        QTest::newRow("FLAC, headphones")
            << "row.flac" << QStringList{"--headphones", "--sources", "-10,10"} << QStringList{};
    }

    void sameBytesEachRun()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, chunks);
        QTemporaryDir first;
        QTemporaryDir second;
        const QStringList pair{"--micab", "17", "--micalpha", "110", "--pattern", "2"};
        QCOMPARE(sraTable(QStringList{"--listen", first.filePath(name)} + pair + extra).exitCode, 0);
        QCOMPARE(sraTable(QStringList{"--listen", second.filePath(name)} + pair + extra).exitCode, 0);
        const QByteArray bytes = contents(first.filePath(name));
        QVERIFY(bytes.size() > 10000);
        QVERIFY2(bytes == contents(second.filePath(name)), "two runs wrote different bytes");
        if (!chunks.isEmpty()) {
            QCOMPARE(chunksOf(bytes), chunks);
        }
    }

    // soxi (SoX) reads both kinds of file without a warning: it warns of a float WAV whose format
    // chunk lacks the extension size.
    void soxiReadsItQuietly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("rate");
        QTest::newRow("WAV") << "row.wav"
                             << "32-bit Floating Point PCM"
                             << "44100";
        QTest::newRow("FLAC") << "row.flac"
                              << "24-bit FLAC"
                              << "48000";
    }

    void soxiReadsItQuietly()
    {
        QFETCH(QString, name);
        QFETCH(QString, encoding);
        QFETCH(QString, rate);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QCOMPARE(sraTable({"--listen", path, "--micab", "17", "--micalpha", "110", "--pattern", "2", "--rate", rate,
                           "--sources", "-30,0,30"})
                     .exitCode,
                 0);
        QProcess soxi;
        soxi.start(QStringLiteral("soxi"), {path});
        QVERIFY2(soxi.waitForFinished(30000), "soxi did not run: scripts/install-deps installs sox");
        const QString said = QString::fromUtf8(soxi.readAllStandardOutput());
        QCOMPARE(QString::fromUtf8(soxi.readAllStandardError()), QString());
        QCOMPARE(soxi.exitCode(), 0);
        QVERIFY2(said.contains(QRegularExpression("Sample Rate +: " + rate + "\n")), qPrintable(said));
        QVERIFY2(said.contains(QRegularExpression("Sample Encoding: " + encoding + "\n")), qPrintable(said));
        QVERIFY2(said.contains(QRegularExpression("Channels +: 2\n")), qPrintable(said));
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
    void writesPlacedTakes_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("44.1 kHz") << 44100;
        QTest::newRow("48 kHz") << 48000;
    }

    void writesPlacedTakes()
    {
        QFETCH(int, rate);
        // Two takes, one of them stereo at 48 kHz, through a spaced pair for headphones, as FLAC.
        QTemporaryDir dir;
        const QString violins = dir.filePath("violins=left.wav");
        const QString cellos = dir.filePath("cellos.wav");
        QVERIFY(writeNoise(violins, 1, 44100, 30000, 5));
        QVERIFY(writeNoise(cellos, 2, 48000, 50000, 6));
        const QString out = dir.filePath("takes.flac");
        const Run run =
            sraTable({"--listen", out, "--place", violins + "=-40", "--place=" + cellos + "=25.5", "--micab", "60",
                      "--micalpha", "0", "--pattern", "0", "--headphones", "--rate", QString::number(rate)});
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exitCode, 0);
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(out).constData(), SFM_READ, &info);
        QVERIFY(file != nullptr);
        std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        const char* comment = sf_get_string(file, SF_STR_COMMENT);
        const QString said = QString::fromUtf8(comment != nullptr ? comment : "");
        sf_close(file);
        planning::takes::Failure failure;
        const Render expected = planning::takes::render(
            60, 0, 0, {{violins.toStdString(), -40.0}, {cellos.toStdString(), 25.5}}, Mode::Headphones, rate, failure);
        QCOMPARE(info.samplerate, rate);
        // The comment names the pair and where the takes stand (the tests run in German).
        QCOMPARE(said, QString::fromUtf8("Kugel: 60 cm, 0°; Quellen −40°, 25,5°; Kopfhörer"));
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
