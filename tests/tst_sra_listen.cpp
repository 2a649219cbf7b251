// sra-table --listen: the file it writes reads back (libsndfile) with the rate, channels, length and
// samples of the render; a failed write leaves no file and says why in one line, with exit 1.
#include "planning/listening.h"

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
};

QTEST_GUILESS_MAIN(TstSraListen)
#include "tst_sra_listen.moc"
