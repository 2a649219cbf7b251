// sra-table --listen: the file it writes reads back (libsndfile) with the rate, channels, length,
// samples and comment of the render, of the row or of takes placed with --place; the same options give
// the same bytes; soxi reads it without a word of warning; a failed write or read leaves no file (or
// the one that was there) and says why in one line, with exit 1; wrong options exit 2. With --compare
// the file holds two pairs: their bursts in turn, or the takes' render through one and then the other,
// each stretch its own pair's, at one gain.
#include "audiocheck.h"
#include "model/recordingangle.h"
#include "planning/compare.h"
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

// Outcome of one sra-table run: the exit code, or -1 when the process did not end normally, and
// everything it wrote to standard error.
struct Run {
    int exitCode = -1;
    QString errors;
};

// sra-table with its arguments, in the language `languages` asks for (the variable LANGUAGE).
Run sraTable(const QStringList& arguments, const QString& languages = QStringLiteral("de"))
{
    // Runs the program with LANGUAGE set to `languages` and LC_ALL fixed to C.UTF-8, so only the
    // message language varies between rows. It waits up to a minute and decodes standard error as
    // UTF-8. A colon list such as "de:en" is passed through as it stands.
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), languages);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(SRA_TABLE_PATH), arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// Whole file as bytes, or an empty array when it cannot be opened. Two missing files therefore
// compare equal, which is why callers also check the size.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Assembles four bytes starting at `at`, most significant last. The loop runs from the fourth byte
// down to the first, shifting each in. For example, bytes 12 00 00 00 (hex) give 18.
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
    // A file not framed as RIFF…WAVE yields the single entry "no RIFF WAVE". The comparison then
    // fails with that text rather than with an empty list.
    QStringList chunks;
    if (!wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") {
        return {QStringLiteral("no RIFF WAVE")};
    }
    // Chunks begin at byte 12, after the 4-byte RIFF tag, the 4-byte size and "WAVE". Each chunk
    // header is an id and a 32-bit size. The loop stops when fewer than 8 bytes remain for a
    // header.
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const quint32 size = littleEndian32(wav, at + 4);
        // The id is trimmed so that "fmt " reads as "fmt", giving entries like "fmt 18".
        chunks << QString::fromLatin1(wav.mid(at, 4)).trimmed() + ' ' + QString::number(size);
        // Skips the header, the body and a pad byte when the size is odd. Size 18 advances 26
        // bytes; size 5 would advance 14.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

// Noise as a take: `channels` channels of `frames` frames at `rate`, 16-bit WAV.
bool writeNoise(const QString& path, int channels, int rate, int frames, unsigned seed)
{
    // 16-bit PCM WAV, so a take goes through the program's reading and resampling like a real
    // recording.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (f == nullptr) {
        return false;
    }
    // One interleaved sample per channel per frame. For example, 50000 stereo frames need 100000
    // floats.
    std::vector<float> x(static_cast<size_t>(frames * channels));
    unsigned state = seed;
    for (float& v : x) {
        // A linear congruential step: the same seed gives the same noise on every run, so expected
        // renders are reproducible.
        state = state * 1664525u + 1013904223u;
        // The state's upper 16 bits (0…65535), less 32768 and over 65536, give a value in [-0.5,
        // 0.5), well inside full scale.
        v = static_cast<float>(static_cast<int>(state >> 16) - 32768) / 65536.0f;
    }
    const bool ok = sf_writef_float(f, x.data(), frames) == frames;
    // The file is closed even when the write fell short; the result is true only when both the
    // write and the close succeeded.
    return sf_close(f) == 0 && ok;
}

// A float sound file's samples, interleaved, with its frame count and rate; empty when it does not read.
struct Sound {
    std::vector<float> samples;
    int frames = 0;
    int rate = 0;
    QString comment;
};
// Reads the whole file as floats, together with its comment string. Callers compare the rate and
// frame count against expected values, so an empty Sound fails those comparisons.
Sound readSound(const QString& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // Only stereo files are read; the indexing below assumes two channels per frame.
    if (file == nullptr || info.channels != 2) {
        return {};
    }
    Sound sound;
    sound.samples.resize(static_cast<size_t>(info.frames * 2));
    sf_readf_float(file, sound.samples.data(), info.frames);
    const char* comment = sf_get_string(file, SF_STR_COMMENT);
    // A file without a comment gives an empty string rather than a null pointer passed to
    // fromUtf8.
    sound.comment = QString::fromUtf8(comment != nullptr ? comment : "");
    sf_close(file);
    sound.frames = static_cast<int>(info.frames);
    sound.rate = info.samplerate;
    return sound;
}

// One channel of frames [from, from + count) of interleaved samples.
std::vector<double> channelOf(const std::vector<float>& samples, size_t from, size_t count, int channel)
{
    // Each value is converted to double for the RMS and correlation helpers.
    std::vector<double> x(count);
    for (size_t n = 0; n < count; ++n) {
        // Frame n of the stretch sits at interleaved index 2·(from+n)+channel. For example, from
        // 3, n 0 and channel 1 give index 7.
        x[n] = samples[2 * (from + n) + static_cast<size_t>(channel)];
    }
    return x;
}

// Root mean square of x[from, to). The callers pass a range with at least one frame.
double rms(const std::vector<double>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t n = from; n < to; ++n) {
        sum += x[n] * x[n];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Whether a stretch of loudspeaker channels carries the pair's numbers for a source at sourceDeg: the
// model's time difference as the delay between the channels (to a microsecond) and its level difference
// as 20 ln of the channels' RMS ratio over [from, to). Empty when it does, else what is off.
QString pairNumbersOff(const std::vector<double>& left, const std::vector<double>& right, size_t from, size_t to,
                       const planning::PairSetting& pair, double sourceDeg, int rate)
{
    // The model takes the source's distance from the centre; its side is handled by the signs
    // below.
    const auto off = static_cast<float>(std::fabs(sourceDeg));
    // A source on the left (negative degrees) reaches the left channel first, giving a positive
    // wanted lag. A source on the right gives a negative one. The model's milliseconds times
    // rate/1000 give frames; 0.5 ms at 48000 Hz is 24 frames.
    const double wantedLag =
        (sourceDeg < 0 ? 1.0 : -1.0) * model::timeDifferenceMs(pair.spacingCm, off) * rate / 1000.0;
    // The cross-correlation runs over the whole of both channels, not only over [from, to).
    const audiocheck::Match match = audiocheck::crossCorrelate(left, right);
    QString said;
    // The difference is converted to microseconds: a gap of 0.048 frames at 48000 Hz is exactly 1
    // µs and already fails.
    if (std::fabs(match.lagFrames - wantedLag) / rate * 1e6 >= 1.0) {
        said += QString("delay %1 frames, the pair's %2; ").arg(match.lagFrames).arg(wantedLag);
    }
    // `towards` is the channel on the source's side and `away` the other, so a level difference
    // favouring the source's side comes out positive.
    const double towards = sourceDeg < 0 ? rms(left, from, to) : rms(right, from, to);
    const double away = sourceDeg < 0 ? rms(right, from, to) : rms(left, from, to);
    const double measured = 20.0 * std::log(towards / away);
    const double wanted =
        model::levelDifference(pair.axisAngleDeg, model::kPatternCoefficients[static_cast<size_t>(pair.pattern)], off);
    // Level differences must agree within 0.01.
    if (std::fabs(measured - wanted) >= 0.01) {
        said += QString("level difference %1, the pair's %2").arg(measured).arg(wanted);
    }
    return said;
}

// The largest difference between a stretch of `got` and `expected` brought to another gain.
double worstAgainst(const std::vector<float>& got, size_t fromFrame, const std::vector<float>& expected,
                    size_t expectedFromFrame, size_t frames, double scale)
{
    // Compares 2·frames interleaved values (both channels) starting at each stretch's first frame.
    // The expected value is multiplied by `scale` before comparing.
    double worst = 0.0;
    for (size_t i = 0; i < 2 * frames; ++i) {
        worst = std::max(
            worst, std::fabs(double(got[2 * fromFrame + i]) - double(expected[2 * expectedFromFrame + i]) * scale));
    }
    return worst;
}

} // namespace

// Runs sra-table as a separate process for each case, then reads its output with libsndfile or
// soxi. Files are compared against the planning library's own renders, computed in-process with
// the same options.
class TstSraListen : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the file name (its extension chooses the format), extra options, the
    // libsndfile format expected, the render mode, the row of sources (empty for the default), the
    // rate expected and the largest sample difference allowed.
    void writesTheRender_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<double>>("sources");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("tolerance");
        // Float WAV stores the render's floats exactly, so the tolerance is zero.
        QTest::newRow("WAV, loudspeakers, default row")
            << "row.wav" << QStringList{} << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << int(Mode::Loudspeakers)
            << QList<double>{} << kSampleRate << 0.0;
        // 24-bit FLAC rounds to steps of 1/2^23 of full scale; two steps are allowed.
        QTest::newRow("FLAC, headphones, three sources")
            << "row.flac" << QStringList{"--headphones", "--sources", "-45,0,22.5"}
            << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << int(Mode::Headphones) << QList<double>{-45, 0, 22.5}
            << kSampleRate << 2.0 / (1 << 23);
        // "--rate 48000" and "--rate=48000" (next row) are both accepted.
        QTest::newRow("WAV at 48 kHz") << "row48.wav" << QStringList{"--rate", "48000"}
                                       << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << int(Mode::Loudspeakers)
                                       << QList<double>{} << kVideoSampleRate << 0.0;
        QTest::newRow("FLAC at 48 kHz, headphones")
            << "row48.flac" << QStringList{"--rate=48000", "--headphones", "--sources", "30,-30"}
            << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << int(Mode::Headphones) << QList<double>{30, -30}
            << kVideoSampleRate << 2.0 / (1 << 23);
        // Asking for 44100 expects kSampleRate, the rate the first row gets without --rate.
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
        // Each row writes into its own temporary directory, removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The options 0 cm, 180° and pattern 4 match the render(0, 180, 4, …) below.
        const Run run =
            sraTable(QStringList{"--listen", path, "--micab", "0", "--micalpha", "180", "--pattern", "4"} + extra);
        QCOMPARE(run.exitCode, 0);
        // A successful run writes nothing to standard error.
        QCOMPARE(run.errors, QString());
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        QVERIFY(file != nullptr);
        // Sized from the header before reading, so a wrong channel count still reads without
        // overrunning.
        std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        QCOMPARE(info.samplerate, rate);
        QCOMPARE(info.channels, 2);
        QCOMPARE(info.format, format);
        // An empty sources column stands for the program's default row, taken from
        // defaultSources().
        const std::vector<double> row =
            sources.isEmpty() ? defaultSources() : std::vector<double>(sources.begin(), sources.end());
        // The length from the row's timing in seconds, not from the render: 0.65 s a source.
        QCOMPARE(info.frames, sf_count_t(row.size()) * (rate / 2 + rate * 15 / 100));
        // The in-process render at the row's mode and rate is what the file must hold sample for
        // sample.
        const Render expected = render(0, 180, 4, row, static_cast<Mode>(mode), rate);
        // Confirms that the render's own length agrees with the timing formula above.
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
        // Each row gives the file name, the LANGUAGE value, the options and the exact comment
        // libsndfile must read back.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("comment");
        // 17 cm, 110°, pattern 2: the pair every ORTF row names.
        const QStringList ortf{"--micab", "17", "--micalpha", "110", "--pattern", "2"};
        QTest::newRow("WAV, German") << "row.wav"
                                     << "de" << ortf
                                     << "ORTF: 17 cm, 110°, Niere; Quellen −90…90° in 15°-Schritten; Lautsprecher";
        // "de:en" puts German first, so the comment is German.
        QTest::newRow("FLAC, German, headphones")
            << "row.flac"
            << "de:en" << (ortf + QStringList{"--headphones"})
            << "ORTF: 17 cm, 110°, Niere; Quellen −90…90° in 15°-Schritten; Kopfhörer";
        // "en_GB:de" gives English, with the row written as a list of sources because it is not an
        // even series.
        QTest::newRow("WAV, English, a list")
            << "row.wav"
            << "en_GB:de"
            << QStringList{"--micab", "20", "--micalpha", "100", "--pattern", "3", "--sources", "-45,0,22.5"}
            << "Hypercardioid: 20 cm, 100°; sources −45°, 0°, 22.5°; loudspeakers";
        // Five sources 30° apart are written as a range with a step; the rate does not appear in
        // the comment.
        QTest::newRow("FLAC, English, 48 kHz")
            << "row.flac"
            << "en" << (ortf + QStringList{"--rate", "48000", "--sources", "-60,-30,0,30,60"})
            << "ORTF: 17 cm, 110°, cardioid; sources −60…60° in 30° steps; loudspeakers";
        // With --compare the comment names B (the main options) before A (the --compare triple),
        // then how they alternate.
        QTest::newRow("compared, German")
            << "ab.wav"
            << "de" << (ortf + QStringList{"--compare", "40,0,0"})
            << "B: ORTF: 17 cm, 110°, Niere; A: Kugel: 40 cm, 0°; B und A abwechselnd, Quelle für Quelle; "
               "Quellen −90…90° in 15°-Schritten; Lautsprecher";
        QTest::newRow("compared, English, FLAC, headphones")
            << "ab.flac"
            << "en" << (ortf + QStringList{"--compare", "0,90,4", "--headphones", "--sources", "-30,30"})
            << "B: ORTF: 17 cm, 110°, cardioid; A: Blumlein: 0 cm, 90°, figure-of-eight; B and A in turn, source "
               "by source; sources −30°, 30°; headphones";
        // French has no translation here, and the comment comes out in German with a decimal comma
        // (12,5).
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
        // A file without a comment reads as "(none)", which no row expects, so the comparison
        // fails visibly.
        const QString text = read != nullptr ? QString::fromUtf8(read) : QStringLiteral("(none)");
        sf_close(file);
        QCOMPARE(text, comment);
    }

    // The same options give the same bytes: no time stamp, no PEAK chunk with one; and a WAV holds its
    // format with the extension size (18 bytes), the comment and the samples, nothing else.
    void sameBytesEachRun_data()
    {
        // Each row gives the file name, extra options and the WAV chunk list expected. The list is
        // empty for FLAC, which is not RIFF.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("chunks");
        // 2981160 data bytes are 372645 stereo float frames (8 bytes each): 13 sources × 28665
        // frames at 44100 Hz.
        QTest::newRow("WAV") << "row.wav" << QStringList{}
                             << QStringList{"fmt 18", "fact 4", "LIST 92", "data 2981160"};
        // One source at 48000 Hz: 24000 + 7200 = 31200 frames × 8 bytes = 249600.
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
        // Two directories with the same file name, so the name written into the output cannot
        // differ between runs.
        QTemporaryDir first;
        QTemporaryDir second;
        const QStringList pair{"--micab", "17", "--micalpha", "110", "--pattern", "2"};
        QCOMPARE(sraTable(QStringList{"--listen", first.filePath(name)} + pair + extra).exitCode, 0);
        QCOMPARE(sraTable(QStringList{"--listen", second.filePath(name)} + pair + extra).exitCode, 0);
        const QByteArray bytes = contents(first.filePath(name));
        // Guards against both files being missing, since contents() gives two equal empty arrays
        // then.
        QVERIFY(bytes.size() > 10000);
        QVERIFY2(bytes == contents(second.filePath(name)), "two runs wrote different bytes");
        // The chunk layout is checked only for WAV rows.
        if (!chunks.isEmpty()) {
            QCOMPARE(chunksOf(bytes), chunks);
        }
    }

    // soxi (SoX) reads both kinds of file without a warning: it warns of a float WAV whose format
    // chunk lacks the extension size.
    void soxiReadsItQuietly_data()
    {
        // Each row gives the file name, the encoding soxi must report, and a rate passed both to
        // --rate and to the expected "Sample Rate" line.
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
        // Fails with a hint when soxi is not installed or does not finish within 30 seconds.
        QVERIFY2(soxi.waitForFinished(30000), "soxi did not run: scripts/install-deps installs sox");
        const QString said = QString::fromUtf8(soxi.readAllStandardOutput());
        // Any warning soxi prints goes to standard error, which must stay empty.
        QCOMPARE(QString::fromUtf8(soxi.readAllStandardError()), QString());
        QCOMPARE(soxi.exitCode(), 0);
        // soxi pads its labels with spaces, hence " +" before the colon.
        QVERIFY2(said.contains(QRegularExpression("Sample Rate +: " + rate + "\n")), qPrintable(said));
        QVERIFY2(said.contains(QRegularExpression("Sample Encoding: " + encoding + "\n")), qPrintable(said));
        QVERIFY2(said.contains(QRegularExpression("Channels +: 2\n")), qPrintable(said));
    }

    void failedWriteLeavesNothing()
    {
        QTemporaryDir dir;
        // The parent directory "missing" does not exist, so opening the output fails.
        const QString path = dir.filePath("missing/row.wav");
        const Run run = sraTable({"--listen", path, "--micab", "17", "--micalpha", "110", "--pattern", "2"});
        QCOMPARE(run.exitCode, 1);
        // One line: the program name, the path in quotes and the system's reason.
        QCOMPARE(run.errors, QString("sra-table: cannot write '%1': No such file or directory\n").arg(path));
        // Hidden entries are listed too, so a partial or temporary output left behind would be
        // found.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
    void writesPlacedTakes_data()
    {
        // The output rate; the takes below are at 44100 and 48000 Hz, so one row resamples each of
        // them.
        QTest::addColumn<int>("rate");
        QTest::newRow("44.1 kHz") << 44100;
        QTest::newRow("48 kHz") << 48000;
    }

    void writesPlacedTakes()
    {
        QFETCH(int, rate);
        // Two takes, one of them stereo at 48 kHz, through a spaced pair for headphones, as FLAC.
        QTemporaryDir dir;
        // The "=" inside the file name checks that TAKE=DEG is split at its last "=".
        const QString violins = dir.filePath("violins=left.wav");
        const QString cellos = dir.filePath("cellos.wav");
        // Mono, 44100 Hz, 30000 frames, seed 5.
        QVERIFY(writeNoise(violins, 1, 44100, 30000, 5));
        // Stereo, 48000 Hz, 50000 frames, seed 6; a different seed gives different noise.
        QVERIFY(writeNoise(cellos, 2, 48000, 50000, 6));
        const QString out = dir.filePath("takes.flac");
        // Both spellings, "--place X" and "--place=X", are used. Pattern 0 at 60 cm and 0° is the
        // spaced omni pair the comment calls "Kugel".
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
        // The same takes, directions, pair, mode and rate rendered in-process. Failure is filled
        // in if a take cannot be used.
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
        // The 24-bit FLAC rounding allowance, as in writesTheRender.
        QVERIFY2(worst <= 2.0 / (1 << 23), qPrintable(QString("samples differ by up to %1").arg(worst)));
    }

    // --compare with --listen: B's and A's segments in turn, source by source, each exactly a single
    // render's segment long with its burst where a single render has it. Each segment is its own pair's
    // render of that source, both at one gain: over loudspeakers it carries its own pair's delay and level
    // difference, over headphones the same pair heard through the head. Spaced and coincident pairs, in
    // either order.
    void comparedRowTakesTurns_data()
    {
        // B and A as spacing cm, axis angle degrees and pattern, in that order. B is given by the
        // main options and A by --compare.
        QTest::addColumn<QList<int>>("b");
        QTest::addColumn<QList<int>>("a");
        QTest::addColumn<bool>("headphones");
        QTest::addColumn<int>("rate");
        // Each pair of pairs is checked both over loudspeakers and over headphones, giving four
        // rows.
        for (const bool phones : {false, true}) {
            const char* mode = phones ? "headphones" : "loudspeakers";
            QTest::addRow("ORTF, then Blumlein, %s", mode)
                << QList<int>{17, 110, 2} << QList<int>{0, 90, 4} << phones << kSampleRate;
            QTest::addRow("XY, then AB 40 cm, %s, 48 kHz", mode)
                << QList<int>{0, 110, 2} << QList<int>{40, 0, 0} << phones << kVideoSampleRate;
        }
    }

    void comparedRowTakesTurns()
    {
        QFETCH(QList<int>, b);
        QFETCH(QList<int>, a);
        QFETCH(bool, headphones);
        QFETCH(int, rate);
        // Index 0 is B and index 1 is A, the order the segments take in the file.
        const planning::PairSetting pairs[2] = {{b[0], b[1], b[2]}, {a[0], a[1], a[2]}};
        const std::vector<double> sources = {-60, -30, 0, 15, 45};
        QTemporaryDir dir;
        const QString path = dir.filePath("ab.wav");
        QStringList arguments{"--listen",   path,
                              "--micab",    QString::number(b[0]),
                              "--micalpha", QString::number(b[1]),
                              "--pattern",  QString::number(b[2]),
                              "--compare",  QStringLiteral("%1,%2,%3").arg(a[0]).arg(a[1]).arg(a[2]),
                              "--sources",  "-60,-30,0,15,45",
                              "--rate",     QString::number(rate)};
        if (headphones) {
            arguments << "--headphones";
        }
        const Run run = sraTable(arguments);
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exitCode, 0);
        const Sound sound = readSound(path);
        QCOMPARE(sound.rate, rate);
        // The row timing at this rate: segment, lead, ramp and burst lengths in frames.
        const Timing timing = timingAt(rate);
        const auto segment = static_cast<size_t>(timing.segmentFrames);
        // Two segments for each source: with five sources, ten segments.
        QCOMPARE(static_cast<size_t>(sound.frames), 2 * sources.size() * segment);

        // Each pair alone, and the one gain of both: the louder pair's.
        const Mode mode = headphones ? Mode::Headphones : Mode::Loudspeakers;
        const Render single[2] = {render(b[0], b[1], b[2], sources, mode, rate),
                                  render(a[0], a[1], a[2], sources, mode, rate)};
        // The smaller gain is the louder pair's. Using it for both keeps every sample of the file
        // within the peak.
        const double gain = std::min(single[0].gain, single[1].gain);
        // A segment cut from a pair's own render lacks the spill of the one before it (a few frames of
        // ringing), and has that pair's instead.
        constexpr double kTolerance = 1e-6;
        // Segments alternate B, A, B, A… For example, source i 1 (−30°) through A (p 1) starts at
        // (2·1+1)·segment = 3·segment.
        for (size_t i = 0; i < sources.size(); ++i) {
            for (size_t p = 0; p < 2; ++p) {
                const size_t at = (2 * i + p) * segment;
                const QString where = QString("source %1, pair %2: ").arg(sources[i]).arg(p == 0 ? "B" : "A");
                // The pair's own segment for this source starts at i·segment in its single render.
                // It is scaled by gain / its own gain, at most 1.
                const double worst =
                    worstAgainst(sound.samples, at, single[p].samples, i * segment, segment, gain / single[p].gain);
                // On failure the message also gives the distance from the other pair's render,
                // which shows whether the segments were swapped.
                QVERIFY2(worst < kTolerance,
                         qPrintable(where + QString("differs from the pair's own render by %1 "
                                                    "(and from the other's by %2)")
                                                .arg(worst)
                                                .arg(worstAgainst(sound.samples, at, single[1 - p].samples, i * segment,
                                                                  segment, gain / single[1 - p].gain))));
                const std::vector<double> left = channelOf(sound.samples, at, segment, 0);
                const std::vector<double> right = channelOf(sound.samples, at, segment, 1);
                // The burst begins kLeadFrames into its segment, after near silence.
                const auto lead = static_cast<size_t>(timing.leadFrames);
                const auto ramp = static_cast<size_t>(timing.rampFrames);
                // The steady part of the burst leaves out the ramps at both ends. The louder
                // channel is taken, since one may be near silent for a far-off source.
                const double steady = std::max(rms(left, lead + ramp, lead + timing.burstFrames - ramp),
                                               rms(right, lead + ramp, lead + timing.burstFrames - ramp));
                // Up to 16 frames before the burst starts, so the onset itself is not counted. The
                // lead must be longer than 16 frames.
                const double before = std::max(rms(left, 0, lead - 16), rms(right, 0, lead - 16));
                // Below 1/1000 of the burst's RMS, that is more than 60 dB down.
                QVERIFY2(before < 1e-3 * steady,
                         qPrintable(where + QString("RMS %1 before the burst, %2 in it").arg(before).arg(steady)));
                // Delay and level difference are measured only over loudspeakers; headphone output
                // is heard through the head and does not carry the pair's numbers directly.
                if (!headphones) {
                    const QString off = pairNumbersOff(left, right, 0, segment, pairs[p], sources[i], rate);
                    QVERIFY2(off.isEmpty(), qPrintable(where + off));
                }
            }
        }
        // One gain for the file: its loudest sample where a single render's is.
        float peak = 0.0f;
        // The largest absolute sample over both channels of the whole file.
        for (const float v : sound.samples) {
            peak = std::max(peak, std::fabs(v));
        }
        // The file's loudest sample is exactly kPeak, as a single render's is.
        QCOMPARE(peak, static_cast<float>(kPeak));
        // The two pairs' loudest samples differ by more than the tolerance, so a gain for each would show above.
        QVERIFY2(std::fabs(1.0 - single[0].gain / single[1].gain) * kPeak > 10 * kTolerance,
                 qPrintable(QString("gains %1 and %2").arg(single[0].gain).arg(single[1].gain)));
    }

    // --compare with --place: the takes through B, then the same takes through A from exactly half the
    // file, each half its own pair's render at one gain; over loudspeakers a single take's half carries
    // its pair's delay and level difference.
    void comparedTakesOneAfterOther_data()
    {
        // B and A as in the previous test, then the mode, the takes as "take index=degrees" and
        // the expected German comment.
        QTest::addColumn<QList<int>>("b");
        QTest::addColumn<QList<int>>("a");
        QTest::addColumn<bool>("headphones");
        QTest::addColumn<QStringList>("places"); // take number=direction
        QTest::addColumn<QString>("comment");
        // One take only, so pairNumbersOff can attribute both channels' difference to one
        // direction.
        QTest::newRow("ORTF, then Blumlein, one take, loudspeakers")
            << QList<int>{17, 110, 2} << QList<int>{0, 90, 4} << false << QStringList{"0=-35"}
            << "B: ORTF: 17 cm, 110°, Niere; A: Blumlein: 0 cm, 90°, Acht; erst B, dann A; Quelle −35°; Lautsprecher";
        QTest::newRow("XY, then AB 60 cm, one take, loudspeakers")
            << QList<int>{0, 110, 2} << QList<int>{60, 0, 0} << false << QStringList{"0=20"}
            << "B: XY 110°: 0 cm, 110°, Niere; A: Kugel: 60 cm, 0°; erst B, dann A; Quelle 20°; Lautsprecher";
        // Two takes over headphones; the delay and level checks are skipped for this row.
        QTest::newRow("AB 60 cm, then Blumlein, two takes, headphones")
            << QList<int>{60, 0, 0} << QList<int>{0, 90, 4} << true << QStringList{"0=-50", "1=30"}
            << "B: Kugel: 60 cm, 0°; A: Blumlein: 0 cm, 90°, Acht; erst B, dann A; Quellen −50°, 30°; Kopfhörer";
    }

    void comparedTakesOneAfterOther()
    {
        QFETCH(QList<int>, b);
        QFETCH(QList<int>, a);
        QFETCH(bool, headphones);
        QFETCH(QStringList, places);
        QFETCH(QString, comment);
        const planning::PairSetting pairs[2] = {{b[0], b[1], b[2]}, {a[0], a[1], a[2]}};
        QTemporaryDir dir;
        // Index 0 and 1 are what the places column refers to.
        const QString takeFiles[2] = {dir.filePath("violins.wav"), dir.filePath("cellos.wav")};
        // 44100 frames at 44100 Hz: one second, the longest take.
        QVERIFY(writeNoise(takeFiles[0], 1, 44100, 44100, 11));
        // 30000 frames at 48000 Hz last 0.625 s, shorter than the violins.
        QVERIFY(writeNoise(takeFiles[1], 2, 48000, 30000, 12));
        std::vector<planning::takes::Take> takes;
        QStringList arguments{"--listen",   dir.filePath("ab.wav"),
                              "--micab",    QString::number(b[0]),
                              "--micalpha", QString::number(b[1]),
                              "--pattern",  QString::number(b[2]),
                              "--compare",  QStringLiteral("%1,%2,%3").arg(a[0]).arg(a[1]).arg(a[2])};
        for (const QString& place : places) {
            // The number before "=" picks the take file; the text after it is passed to --place
            // unchanged and parsed here as the expected direction.
            const QString file = takeFiles[place.section('=', 0, 0).toInt()];
            takes.push_back({file.toStdString(), place.section('=', 1).toDouble()});
            arguments << "--place" << file + "=" + place.section('=', 1);
        }
        if (headphones) {
            arguments << "--headphones";
        }
        const Run run = sraTable(arguments);
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exitCode, 0);
        const Sound sound = readSound(dir.filePath("ab.wav"));
        QCOMPARE(sound.comment, comment);
        const Mode mode = headphones ? Mode::Headphones : Mode::Loudspeakers;
        planning::takes::Failure failure;
        // Both renders share one Failure, checked once after both. No --rate is given, so the file
        // is expected at kSampleRate.
        const Render single[2] = {planning::takes::render(b[0], b[1], b[2], takes, mode, kSampleRate, failure),
                                  planning::takes::render(a[0], a[1], a[2], takes, mode, kSampleRate, failure)};
        QCOMPARE(int(failure.problem), int(planning::takes::Problem::None));
        // The longest take and the render's own lead and tail, twice, with nothing added between.
        const auto half = static_cast<size_t>(44100 + planning::takes::addedFrames());
        QCOMPARE(static_cast<size_t>(sound.frames), 2 * half);
        QCOMPARE(single[0].frames(), static_cast<int>(half));
        const double gain = std::min(single[0].gain, single[1].gain);
        constexpr double kTolerance = 1e-6;
        // B's half starts at frame 0 and A's at frame `half`; both compare against their render
        // from frame 0.
        for (size_t p = 0; p < 2; ++p) {
            const QString where = QString("pair %1: ").arg(p == 0 ? "B" : "A");
            const double worst =
                worstAgainst(sound.samples, p * half, single[p].samples, 0, half, gain / single[p].gain);
            // A render comes at its own gain and is brought to the shared one: one float rounding more.
            QVERIFY2(worst < kTolerance,
                     qPrintable(where + QString("differs from the pair's own render by %1").arg(worst)));
            if (!headphones) {
                const std::vector<double> left = channelOf(sound.samples, p * half, half, 0);
                const std::vector<double> right = channelOf(sound.samples, p * half, half, 1);
                const QString off =
                    pairNumbersOff(left, right, 0, half, pairs[p], takes.front().directionDeg, kSampleRate);
                QVERIFY2(off.isEmpty(), qPrintable(where + off));
            }
        }
        // As with the compared rows, the file's loudest sample is kPeak and the gains differ
        // enough to matter.
        float peak = 0.0f;
        for (const float v : sound.samples) {
            peak = std::max(peak, std::fabs(v));
        }
        QCOMPARE(peak, static_cast<float>(kPeak));
        QVERIFY2(std::fabs(1.0 - single[0].gain / single[1].gain) * kPeak > 10 * kTolerance,
                 qPrintable(QString("gains %1 and %2").arg(single[0].gain).arg(single[1].gain)));
    }

    void refusesPlacesWordForWord_data()
    {
        // Each row gives the arguments with %1 for the temporary directory, the exit code (2 for
        // an option error, 1 for a take that cannot be read) and the error text without its
        // "sra-table: " prefix and newline.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        const QStringList pair{"--micab", "17", "--micalpha", "110", "--pattern", "2"};
        const QString help = " (see sra-table --help)";
        // A take given without "=" has no direction.
        QTest::newRow("no direction") << QStringList{"--listen", "%1/out.wav", "--place", "%1/a.wav"} + pair << 2
                                      << "--place: '%1/a.wav' is not TAKE=DEG, a sound file and its direction in "
                                         "degrees such as violins.wav=-30" +
                                             help;
        QTest::newRow("not a number") << QStringList{"--listen", "%1/out.wav", "--place", "%1/a.wav=left"} + pair << 2
                                      << "--place: '%1/a.wav=left': 'left' is not a direction in degrees such as -30 "
                                         "or 12.5" +
                                             help;
        // −91 lies one degree outside the accepted range.
        QTest::newRow("out of range") << QStringList{"--listen", "%1/out.wav", "--place", "%1/a.wav=-91"} + pair << 2
                                      << "--place: '%1/a.wav=-91': the direction lies outside -90 to 90 degrees" + help;
        QTest::newRow("with --sources") << QStringList{"--listen",   "%1/out.wav", "--place",
                                                       "%1/a.wav=0", "--sources",  "0"} +
                                               pair
                                        << 2 << "--place and --sources both give what the pair hears; give one" + help;
        QTest::newRow("without --listen")
            << QStringList{"--place", "%1/a.wav=0"} + pair << 2 << "--place goes with --listen" + help;
        QStringList many{"--listen", "%1/out.wav"};
        // Seventeen places of the same take, one more than the limit.
        for (int i = 0; i < 17; ++i) {
            many << "--place"
                 << "%1/a.wav=0";
        }
        QTest::newRow("17 takes") << many + pair << 2 << "--place: more than 16 takes; at most 16 sound at once" + help;
        // The first take is readable and the second is not, so a failure in a later take still
        // stops the write.
        QTest::newRow("missing take") << QStringList{"--listen",   "%1/out.wav", "--place",
                                                     "%1/a.wav=0", "--place",    "%1/none.ogg=10"} +
                                             pair
                                      << 1 << "'%1/none.ogg' cannot be read: No such file or directory";
        // A text file is refused as not sound, with a different message from a missing one.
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
        // A short readable take, so only the row's own fault makes the run fail.
        QVERIFY(writeNoise(dir.filePath("a.wav"), 1, 44100, 1000, 7));
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("Soli in der Mitte\n");
        notes.close();
        // An earlier output that must survive unchanged whatever the run refuses.
        QFile before(dir.filePath("out.wav"));
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("an earlier render");
        before.close();
        // The same %1 placeholder is replaced in the arguments here and in the expected error
        // below.
        for (QString& a : arguments) {
            a.replace("%1", dir.path());
        }
        const Run run = sraTable(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.errors, "sra-table: " + error.replace("%1", dir.path()) + "\n");
        QFile after(dir.filePath("out.wav"));
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("an earlier render"));
        // Exactly a.wav, notes.txt and out.wav remain: no temporary or partial output is left
        // beside them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
};

// A test main with no GUI application, since only processes and files are used.
QTEST_GUILESS_MAIN(TstSraListen)
#include "tst_sra_listen.moc"
