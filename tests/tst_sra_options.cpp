// sra-table's command line as cli::parseOptions reads it, in process: what each accepted line asks
// for, and for each refused one the exact one-line message: malformed values, values out of range,
// --option=value, unknown options, "--", and options that do not go together.
#include "cli/options.h"

#include <QTest>

#include <string>
#include <variant>
#include <vector>

namespace {

// Builds a real process's argument vector so parseOptions sees what main would: the program's name
// first, then each argument as UTF-8, then a null pointer. The result holds cli::Options when the
// line is accepted and the one-line message when it is refused.
std::variant<cli::Options, std::string> parse(const QStringList& arguments)
{
    // The program's name sits in front, so argc counts it: {"--micab", "17"} gives argc 3. The
    // vector owns the bytes that the char pointers below point into, and it lives until
    // parseOptions returns.
    std::vector<QByteArray> bytes{QByteArray("sra-table")};
    for (const QString& argument : arguments) {
        bytes.push_back(argument.toUtf8());
    }
    // The pointers are taken in a second loop, only after every argument has been converted, so
    // the owning vector is no longer growing while they are collected.
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes) {
        argv.push_back(b.constData());
    }
    // A trailing null ends the vector as it does for a C main. It is left out of argc, because
    // argc is taken from bytes and not from argv.
    argv.push_back(nullptr);
    return cli::parseOptions(int(bytes.size()), argv.data());
}

// Prints a choice as the tests spell it. When choice.single() holds, only the first end is
// printed, as in "17". Otherwise both ends are printed with a dash, as in "20-30".
QString rangeText(const cli::Choice& choice)
{
    return choice.single() ? QString::number(choice.range.first)
                           : QStringLiteral("%1-%2").arg(choice.range.first).arg(choice.range.last);
}

// The options in short: the answer, then what was given for it, in a fixed order.
QString describe(const cli::Options& o)
{
    // The array is indexed by the enum's integer value, so its order has to follow cli::Answer's
    // enumerators. A new answer needs its word added here at the same position.
    static const char* const kAnswers[] = {"table", "nearest", "stage", "curve", "chart", "listen", "help", "version"};
    QStringList words{QString::fromLatin1(kAnswers[int(o.answer)])};
    if (o.answer == cli::Answer::Help || o.answer == cli::Answer::Version) {
        return words.front(); // whatever came before is not looked at
    }
    // Only --nearest carries a wanted angle worth showing. For "--nearest=90" the words become
    // "nearest 90".
    if (o.answer == cli::Answer::Nearest) {
        words << QString::number(o.wantedDeg);
    }
    // QString::number prints the parsed doubles, so "7,5" on the command line shows as "7.5 m".
    // This shows that the comma was read as a decimal mark.
    if (o.answer == cli::Answer::Stage) {
        words << QString::number(o.widthM) + QStringLiteral(" m")
              << QString::number(o.distanceM) + QStringLiteral(" m");
    }
    // The placeholder for headphones is a null QString when they are off. It is dropped by
    // removeAll below, so the words never hold an empty entry and the join never doubles a space.
    if (o.answer == cli::Answer::Listen) {
        words << QString::fromStdString(o.listenFile) << (o.headphones ? QStringLiteral("headphones") : QString());
        for (const double source : o.sourcesDeg) {
            words << QString::number(source);
        }
        words << QString::number(o.sampleRate) + QStringLiteral(" Hz");
        // Removes the blank placeholder pushed above, leaving for example "listen row.WAV 44100
        // Hz" rather than a double space.
        words.removeAll(QString());
    }
    // A chart shows its file and, when --curve was also given, the word "curve". The same null
    // placeholder trick keeps a chart without a curve free of blanks.
    if (o.answer == cli::Answer::Chart) {
        words << QString::fromStdString(o.chartFile) << (o.curve ? QStringLiteral("curve") : QString());
        words.removeAll(QString());
    }
    // The choices are printed in this fixed order, whatever order they were given in. That is why
    // "--angle75 60-70 --angle100=98" is expected as "angle100 98 angle75 60-70".
    const std::pair<const char*, const cli::Choice*> choices[] = {
        {"micab", &o.spacingCm},   {"micalpha", &o.axisAngleDeg}, {"pattern", &o.pattern},
        {"angle100", &o.angle100}, {"angle75", &o.angle75},
    };
    // Only choices marked given are printed. Choices that were not given are checked separately in
    // accepted(), where they must still span their whole range.
    for (const auto& [name, choice] : choices) {
        if (choice->given) {
            words << QString::fromLatin1(name) << rangeText(*choice);
        }
    }
    // compare is tested for presence and then read through ->, and its three values are printed in
    // the order spacing, axis angle, pattern. For "--compare 40,0,0" that is "compare 40 0 0".
    if (o.compare) {
        words << QStringLiteral("compare %1 %2 %3")
                     .arg(o.compare->spacingCm)
                     .arg(o.compare->axisAngleDeg)
                     .arg(o.compare->pattern);
    }
    // Takes come after the comparison, each as file=direction. For "--place v.wav=-30" that gives
    // "v.wav=-30".
    for (const auto& take : o.takes) {
        words << QString::fromStdString(take.file) + QStringLiteral("=") + QString::number(take.directionDeg);
    }
    return words.join(' ');
}

} // namespace

// Three data-driven tests: accepted lines compared through describe(), refused lines compared word
// for word, and a check that --angle75 is refused exactly where --angle100 is.
class TestSraOptions : public QObject
{
    Q_OBJECT

private slots:
    // What an accepted command line asks for; an option not given keeps its whole range.
    void accepted_data()
    {
        // Each row gives the arguments after the program's name and the expected describe() text.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // An empty command line is accepted and asks for the table, with every choice at its whole
        // range.
        QTest::newRow("nothing") << QStringList{} << "table";
        // A lone "--" only ends the options, so the result is the same as giving nothing.
        QTest::newRow("-- alone") << QStringList{"--"} << "table";
        // Both "--option value" and "--option=value" are read, and "--" after them ends the
        // options without changing the answer.
        QTest::newRow("options before --") << QStringList{"--micab", "17", "--micalpha=100-120", "--pattern", "2", "--"}
                                           << "table micab 17 micalpha 100-120 pattern 2";
        QTest::newRow("by angle") << QStringList{"--angle75", "60-70", "--angle100=98"}
                                  << "table angle100 98 angle75 60-70";
        // A repeated option is not refused: the second value replaces the first, so "17" then
        // "20-30" leaves only 20-30.
        QTest::newRow("the last of an option counts")
            << QStringList{"--micab", "17", "--micab", "20-30"} << "table micab 20-30";
        // The ranges are closed, so 0-300, 180 and 4 are all accepted as their own ends.
        QTest::newRow("the ends of the ranges") << QStringList{"--micab=0-300", "--micalpha", "180", "--pattern=4"}
                                                << "table micab 0-300 micalpha 180 pattern 4";
        QTest::newRow("nearest") << QStringList{"--nearest=90", "--pattern", "1-3"} << "nearest 90 pattern 1-3";
        QTest::newRow("nearest 0") << QStringList{"--nearest", "0", "--"} << "nearest 0";
        // The width uses a decimal comma and the distance uses a point. Both are read as metres,
        // and giving them together makes the answer "stage".
        QTest::newRow("stage, comma and point")
            << QStringList{"--width", "7,5", "--distance", "3.25"} << "stage 7.5 m 3.25 m";
        QTest::newRow("stage, =, pattern")
            << QStringList{"--distance=8", "--width=16", "--pattern", "4"} << "stage 16 m 8 m pattern 4";
        // When no --rate is given, a listen row is written at 44100 Hz.
        QTest::newRow("listen") << QStringList{"--listen",   "row.WAV", "--micab",    "17",
                                               "--micalpha", "110",     "--pattern=2"}
                                << "listen row.WAV 44100 Hz micab 17 micalpha 110 pattern 2";
        // "--sources=-90,..." shows that a value starting with a dash is taken after "=". Options
        // placed before --listen still count toward it.
        QTest::newRow("listen, headphones, sources")
            << QStringList{"--headphones",
                           "--sources=-90,-12.5,0,45",
                           "--listen=row.flac",
                           "--micab",
                           "0",
                           "--micalpha",
                           "90",
                           "--pattern",
                           "4"}
            << "listen row.flac headphones -90 -12.5 0 45 44100 Hz micab 0 micalpha 90 pattern 4";
        // Every option given twice counts as given last, the row and the file's name too.
        const QStringList pair{"--micab", "17", "--micalpha", "110", "--pattern", "2"};
        // The later "--sources=12,5" replaces "-30,0,30" entirely; the lists are not merged. Note
        // that 12,5 is read as two directions, not as 12.5.
        QTest::newRow("the last --sources counts")
            << (QStringList{"--listen", "a.wav", "--sources", "-30,0,30", "--sources=12,5"} + pair)
            << "listen a.wav 12 5 44100 Hz micab 17 micalpha 110 pattern 2";
        QTest::newRow("the last --listen counts") << (QStringList{"--listen", "a.wav", "--listen=b.flac"} + pair)
                                                  << "listen b.flac 44100 Hz micab 17 micalpha 110 pattern 2";
        QTest::newRow("48 kHz") << (QStringList{"--listen", "a.wav", "--rate", "48000"} + pair)
                                << "listen a.wav 48000 Hz micab 17 micalpha 110 pattern 2";
        // --rate may come before --listen, and the last --rate wins, even when it repeats the
        // default.
        QTest::newRow("the last --rate counts")
            << (QStringList{"--rate=48000", "--listen", "a.wav", "--rate", "44100"} + pair)
            << "listen a.wav 44100 Hz micab 17 micalpha 110 pattern 2";
        // The pattern i % 181 - 90 walks -90..90 and wraps, so every value is in range. The list
        // has exactly 1000 entries, the most a row takes.
        QStringList thousand;
        for (int i = 0; i < 1000; ++i) {
            thousand << QString::number(i % 181 - 90);
        }
        // The full thousand is accepted even though a later "--sources 0" replaces it. The refused
        // table shows that the count is still checked on a replaced list.
        QTest::newRow("the most sources a row takes")
            << (QStringList{"--listen", "a.wav", "--sources", thousand.join(','), "--sources", "0"} + pair)
            << "listen a.wav 0 44100 Hz micab 17 micalpha 110 pattern 2";
        QTest::newRow("curve") << QStringList{"--curve", "--micab", "17", "--micalpha", "110", "--pattern", "2"}
                               << "curve micab 17 micalpha 110 pattern 2";
        QTest::newRow("curve chart") << QStringList{"--chart",    "a.PNG", "--curve",   "--micab", "0",
                                                    "--micalpha", "90",    "--pattern", "4"}
                                     << "chart a.PNG curve micab 0 micalpha 90 pattern 4";
        // A chart without --curve needs only one pattern; spacing and axis angle may be left
        // whole.
        QTest::newRow("pattern chart") << QStringList{"--chart=x.svg", "--pattern", "2"} << "chart x.svg pattern 2";
        QTest::newRow("marked chart") << QStringList{"--pattern",  "0", "--micab", "35",
                                                     "--micalpha", "0", "--chart", "ab.Svg"}
                                      << "chart ab.Svg micab 35 micalpha 0 pattern 0";
        // A range for --micab alone is accepted here, while a single --micab alone is refused, as
        // the halfMarked rows below show.
        QTest::newRow("zoomed chart") << QStringList{"--chart", "z.svg", "--pattern", "2", "--micab", "0-40"}
                                      << "chart z.svg micab 0-40 pattern 2";
        // Pair A beside pair B, in every answer that shows one pair.
        QTest::newRow("compare, the two rows")
            << (QStringList{"--compare", "40,0,0"} + pair) << "table micab 17 micalpha 110 pattern 2 compare 40 0 0";
        // Blanks around the numbers in --compare are skipped, and 300,180,4 sit exactly on the
        // ends of the three ranges.
        QTest::newRow("compare, blanks and the ends of the ranges")
            << (QStringList{"--compare= 300 , 180 ,4"} + pair)
            << "table micab 17 micalpha 110 pattern 2 compare 300 180 4";
        QTest::newRow("compare, the last counts") << (QStringList{"--compare", "40,0,0", "--compare", "0,90,4"} + pair)
                                                  << "table micab 17 micalpha 110 pattern 2 compare 0 90 4";
        QTest::newRow("compare, curve") << (QStringList{"--curve", "--compare", "0,0,0"} + pair)
                                        << "curve micab 17 micalpha 110 pattern 2 compare 0 0 0";
        QTest::newRow("compare, curve chart")
            << (QStringList{"--chart", "c.svg", "--curve", "--compare", "40,0,0"} + pair)
            << "chart c.svg curve micab 17 micalpha 110 pattern 2 compare 40 0 0";
        QTest::newRow("compare, listen, headphones")
            << (QStringList{"--listen", "ab.wav", "--headphones", "--compare", "40,0,0", "--sources", "-30,30"} + pair)
            << "listen ab.wav headphones -30 30 44100 Hz micab 17 micalpha 110 pattern 2 compare 40 0 0";
        // Takes from --place are accepted beside --compare and are listed after it.
        QTest::newRow("compare, placed takes")
            << (QStringList{"--listen", "ab.flac", "--place", "v.wav=-30", "--compare", "40,0,0"} + pair)
            << "listen ab.flac 44100 Hz micab 17 micalpha 110 pattern 2 compare 40 0 0 v.wav=-30";
        // 500 zeros is the compared limit. With --compare each source sounds twice, so half of the
        // plain 1000.
        QStringList fiveHundred(500, QStringLiteral("0"));
        QTest::newRow("compare, the most sources a compared row takes")
            << (QStringList{"--listen", "a.wav", "--compare", "40,0,0", "--sources", fiveHundred.join(',')} + pair)
            << "listen a.wav " + fiveHundred.join(' ') + " 44100 Hz micab 17 micalpha 110 pattern 2 compare 40 0 0";
        // -h stops the reading, so "--speed" after it is never reported as unknown.
        QTest::newRow("-h ends the reading") << QStringList{"-h", "--speed"} << "help";
        // The value 999 after --help would be out of range, but it is never read. The "first
        // fault" row in the refused table shows the opposite order.
        QTest::newRow("--help ends the reading") << QStringList{"--micab", "17", "--help", "--micab", "999"} << "help";
        QTest::newRow("--version") << QStringList{"--version", "x"} << "version";
    }
    // A refusal here fails with its own message. Otherwise the options must describe as expected,
    // and every choice not given must still cover 0 to its upper end.
    void accepted()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const auto parsed = parse(arguments);
        // QFAIL returns from the test function, so std::get below is reached only when the variant
        // holds options.
        if (const auto* error = std::get_if<std::string>(&parsed)) {
            QFAIL(qPrintable(QStringLiteral("refused: ") + QString::fromStdString(*error)));
        }
        const cli::Options& o = std::get<cli::Options>(parsed);
        QCOMPARE(describe(o), expected);
        // These are the upper ends of the whole ranges: spacing 300, axis angle 180, pattern 4,
        // and 180 for both angle selectors.
        const std::pair<const cli::Choice*, int> whole[] = {
            {&o.spacingCm, 300}, {&o.axisAngleDeg, 180}, {&o.pattern, 4}, {&o.angle100, 180}, {&o.angle75, 180}};
        for (const auto& [choice, last] : whole) {
            if (!choice->given) {
                QCOMPARE(choice->range.first, 0);
                QCOMPARE(choice->range.last, last);
            }
        }
    }

    // Each refusal, word for word.
    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Four hundred nines is far beyond what a double can hold, so --width reports "out of
        // range" rather than the usual wording for a malformed value.
        const QString nines(400, '9');
        // The sound file.
        const QStringList pair{"--micab", "17", "--micalpha", "110", "--pattern", "2"};
        // --listen with only a pattern lacks a full configuration, so the refusal spells out all
        // three options it needs.
        QTest::newRow("listen, no pair")
            << QStringList{"--listen", "row.wav", "--pattern", "2"}
            << "--listen needs exactly one configuration: --micab N --micalpha N --pattern N";
        // The extension check accepts .WAV and .flac (see the accepted rows), but not other
        // extensions such as .mp3.
        QTest::newRow("listen, mp3") << (QStringList{"--listen", "row.mp3"} + pair)
                                     << "--listen: 'row.mp3' does not end in .wav or .flac";
        QTest::newRow("listen with a chart")
            << (QStringList{"--listen", "row.wav", "--chart", "c.svg"} + pair)
            << "--listen writes one pair's row of sources or takes and goes only with "
               "--micab, --micalpha, --pattern, --headphones, --sources, --place, --rate and --compare";
        QTest::newRow("listen with a curve")
            << (QStringList{"--listen", "row.wav", "--curve"} + pair)
            << "--listen writes one pair's row of sources or takes and goes only with "
               "--micab, --micalpha, --pattern, --headphones, --sources, --place, --rate and --compare";
        // --headphones alone is refused because it belongs to --listen, not because the rest of
        // the line is empty.
        QTest::newRow("headphones alone")
            << QStringList{"--headphones"} << "--headphones, --sources and --rate go with --listen";
        QTest::newRow("headphones with a value") << QStringList{"--headphones=1"} << "--headphones takes no value";
        QTest::newRow("sources beyond 90") << (QStringList{"--listen", "r.wav", "--sources", "0,91"} + pair)
                                           << "--sources: '0,91' holds a direction outside -90 to 90 degrees";
        QTest::newRow("sources, empty item")
            << (QStringList{"--listen", "r.wav", "--sources", "1,,2"} + pair)
            << "--sources: '1,,2' is not a list of directions in degrees such as -30,0,30";
        QTest::newRow("sources, words") << (QStringList{"--listen", "r.wav", "--sources", "left"} + pair)
                                        << "--sources: 'left' is not a list of directions in degrees such as -30,0,30";
        // 1001 entries, one more than a row takes; each entry is a valid 0, so only the count can
        // be the reason for refusal.
        QStringList thousandAndOne(1001, QStringLiteral("0"));
        QTest::newRow("sources, one more than a row takes")
            << (QStringList{"--listen", "r.wav", "--sources", thousandAndOne.join(',')} + pair)
            << "--sources: 1001 directions; a row takes at most 1000";
        // The count is checked on each --sources as it is read. A later "--sources 0" replacing
        // the list does not rescue the line.
        QTest::newRow("sources, too many, also when the last counts")
            << (QStringList{"--listen", "r.wav", "--sources", thousandAndOne.join(','), "--sources", "0"} + pair)
            << "--sources: 1001 directions; a row takes at most 1000";
        // 5000 commas split into 5001 empty items, and the count is reported rather than the empty
        // items. So the count refusal is told before the items' form.
        QTest::newRow("sources, many empty items")
            << (QStringList{"--listen", "r.wav", "--sources", QString(5000, ',')} + pair)
            << "--sources: 5001 directions; a row takes at most 1000";
        // Every refused rate gets the same message with the value quoted, including the empty
        // string, "48000.0" and a value past int.
        for (const char* rate : {"96000", "44099", "48001", "0", "-48000", "48k", "48000.0", "", "99999999999"}) {
            QTest::newRow(qPrintable(QStringLiteral("rate '%1'").arg(rate)))
                << (QStringList{"--listen", "r.wav", "--rate", rate} + pair)
                << QStringLiteral("--rate: '%1' is not 44100 or 48000").arg(rate);
        }
        QTest::newRow("rate without --listen")
            << QStringList{"--rate", "48000", "--micab", "17"} << "--headphones, --sources and --rate go with --listen";
        // --rate as the last argument has nothing to take as its value.
        QTest::newRow("rate without a value")
            << (QStringList{"--listen", "r.wav"} + pair + QStringList{"--rate"}) << "--rate needs a value";
        // An exponent is not accepted as a direction, even though "1e1" would be a valid number
        // elsewhere.
        QTest::newRow("sources, exponent")
            << (QStringList{"--listen", "r.wav", "--sources", "1e1"} + pair)
            << "--sources: '1e1' is not a list of directions in degrees such as -30,0,30";
        // Malformed values.
        QTest::newRow("letters") << QStringList{"--micab", "x"}
                                 << "--micab: 'x' is not a whole number N or a range A-B";
        QTest::newRow("two dashes") << QStringList{"--micab", "10--20"}
                                    << "--micab: '10--20' is not a whole number N or a range A-B";
        QTest::newRow("open range") << QStringList{"--micalpha", "1-"}
                                    << "--micalpha: '1-' is not a whole number N or a range A-B";
        // "--micab=" gives an empty value, which is quoted as '' rather than reported as missing.
        QTest::newRow("empty after =") << QStringList{"--micab="}
                                       << "--micab: '' is not a whole number N or a range A-B";
        QTest::newRow("three parts") << QStringList{"--micab", "1-2-3"}
                                     << "--micab: '1-2-3' is not a whole number N or a range A-B";
        QTest::newRow("fraction") << QStringList{"--pattern", "2.5"}
                                  << "--pattern: '2.5' is not a whole number N or a range A-B";
        // --nearest takes one angle only, and a range gets its own message rather than the general
        // format message.
        QTest::newRow("nearest as a range")
            << QStringList{"--nearest", "90-100"} << "--nearest: '90-100' is a range; one whole number is needed";
        QTest::newRow("nearest, letters") << QStringList{"--nearest", "x"} << "--nearest: 'x' is not a whole number";
        QTest::newRow("metres, exponent") << QStringList{"--width", "1e3", "--distance", "8"}
                                          << "--width: '1e3' is not a number of metres such as 16 or 7.5";
        QTest::newRow("metres, unit") << QStringList{"--width", "16", "--distance", "12 m"}
                                      << "--distance: '12 m' is not a number of metres such as 16 or 7.5";
        QTest::newRow("metres, sign") << QStringList{"--width=-16", "--distance", "8"}
                                      << "--width: '-16' is not a number of metres such as 16 or 7.5";
        QTest::newRow("metres, two marks") << QStringList{"--width", "1,5.0", "--distance", "8"}
                                           << "--width: '1,5.0' is not a number of metres such as 16 or 7.5";
        QTest::newRow("metres, infinity") << QStringList{"--width", "inf", "--distance", "8"}
                                          << "--width: 'inf' is not a number of metres such as 16 or 7.5";
        // "0,0" is a valid number, zero with a decimal comma, so it passes the format check and
        // fails only the rule that metres must be above 0.
        QTest::newRow("metres, zero") << QStringList{"--width", "16", "--distance", "0,0"}
                                      << "--distance: '0,0' is not above 0 m";
        QTest::newRow("metres, too many digits")
            << QStringList{"--width", nines, "--distance", "8"} << "--width: '" + nines + "' is out of range";
        QTest::newRow("chart, extension")
            << QStringList{"--chart", "x.jpg", "--pattern", "2"} << "--chart: 'x.jpg' does not end in .svg or .png";
        QTest::newRow("chart, no name before the extension")
            << QStringList{"--chart", "svg", "--pattern", "2"} << "--chart: 'svg' does not end in .svg or .png";
        // Out of range.
        QTest::newRow("spacing 301") << QStringList{"--micab", "301"} << "--micab: '301' is outside 0-300";
        // A value past int is reported as outside the range rather than as malformed.
        QTest::newRow("beyond int") << QStringList{"--micab", "99999999999"}
                                    << "--micab: '99999999999' is outside 0-300";
        QTest::newRow("negative axis angle") << QStringList{"--micalpha", "-1"} << "--micalpha: '-1' is outside 0-180";
        // After "=", "-1" is read as a negative value, not as an option, and then fails the range
        // check.
        QTest::newRow("negative after =") << QStringList{"--micalpha=-1"} << "--micalpha: '-1' is outside 0-180";
        QTest::newRow("pattern 5") << QStringList{"--pattern", "5"} << "--pattern: '5' is outside 0-4";
        QTest::newRow("range past 180") << QStringList{"--angle75", "10-200"} << "--angle75: '10-200' is outside 0-180";
        QTest::newRow("nearest 181") << QStringList{"--nearest", "181"} << "--nearest: '181' is outside 0-180";
        // A range whose first end is above its last is refused rather than swapped.
        QTest::newRow("backwards") << QStringList{"--micab", "20-10"} << "--micab: '20-10' runs backwards";
        // Values where none belongs, none where one does.
        QTest::newRow("--curve=1") << QStringList{"--curve=1"} << "--curve takes no value";
        // --help with a value is refused before it can end the reading.
        QTest::newRow("--help=1") << QStringList{"--help=1"} << "--help takes no value";
        QTest::newRow("--version=") << QStringList{"--version="} << "--version takes no value";
        QTest::newRow("missing value") << QStringList{"--micab"} << "--micab needs a value";
        // The missing value is noticed at the end of the arguments, after width 16 was read
        // without complaint.
        QTest::newRow("missing last value") << QStringList{"--width", "16", "--distance"} << "--distance needs a value";
        // Unknown options.
        QTest::newRow("unknown") << QStringList{"--speed", "3"} << "unknown option '--speed'";
        // With "=", the whole argument, value included, is quoted as the unknown option.
        QTest::newRow("unknown with =") << QStringList{"--speed=3"} << "unknown option '--speed=3'";
        QTest::newRow("single dash") << QStringList{"-x"} << "unknown option '-x'";
        QTest::newRow("no dash") << QStringList{"micab"} << "unknown option 'micab'";
        QTest::newRow("capital") << QStringList{"--Micab", "17"} << "unknown option '--Micab'";
        // An option name glued to its value is not split; the whole word is unknown.
        QTest::newRow("glued value") << QStringList{"--micab17"} << "unknown option '--micab17'";
        // An empty argument is quoted as '' like any other unknown word.
        QTest::newRow("empty argument") << QStringList{""} << "unknown option ''";
        // "--" ends the options; nothing may follow it, and as an option's value it is only a value.
        QTest::newRow("option after --") << QStringList{"--", "--help"}
                                         << "'--help' after '--': sra-table takes options only, no other arguments";
        // Anything after "--" is refused, whether it looks like an option or not, and even when
        // valid options came before.
        QTest::newRow("operand after --") << QStringList{"--micab", "17", "--", "x"}
                                          << "'x' after '--': sra-table takes options only, no other arguments";
        QTest::newRow("-- twice") << QStringList{"--", "--"}
                                  << "'--' after '--': sra-table takes options only, no other arguments";
        // As the value of an option, "--" is taken as that value and judged by the option's own
        // rules.
        QTest::newRow("-- as a chart's name")
            << QStringList{"--chart", "--"} << "--chart: '--' does not end in .svg or .png";
        QTest::newRow("-- as a number") << QStringList{"--micab", "--"}
                                        << "--micab: '--' is not a whole number N or a range A-B";
        // Options that do not go together.
        QTest::newRow("two wanted angles")
            << QStringList{"--nearest", "90", "--width", "16", "--distance", "8"}
            << "--nearest and --width/--distance are two ways to give the angle; give one";
        // Width and distance are checked as a pair, so either one alone is refused.
        QTest::newRow("width alone") << QStringList{"--width", "16"} << "--width and --distance go together";
        QTest::newRow("distance alone") << QStringList{"--distance", "8", "--pattern", "2"}
                                        << "--width and --distance go together";
        // --nearest picks spacing and axis angle on its own, so giving --micab beside it is
        // refused. A chart with --nearest is refused the same way.
        QTest::newRow("nearest with spacing")
            << QStringList{"--nearest", "90", "--micab", "17"}
            << "--nearest chooses spacing and axis angle itself and goes only with --pattern";
        QTest::newRow("stage with axis angle")
            << QStringList{"--width", "16", "--distance", "8", "--micalpha", "90"}
            << "--width/--distance chooses spacing and axis angle itself and goes only with --pattern";
        QTest::newRow("nearest with a chart")
            << QStringList{"--nearest", "90", "--chart", "x.svg", "--pattern", "2"}
            << "--nearest chooses spacing and axis angle itself and goes only with --pattern";
        QTest::newRow("stage with the curve")
            << QStringList{"--curve", "--width", "16", "--distance", "8"}
            << "--width/--distance chooses spacing and axis angle itself and goes only with --pattern";
        // --curve needs all three of spacing, axis angle and pattern as single values, and a range
        // in any of them gets the same refusal.
        QTest::newRow("curve without a pattern")
            << QStringList{"--curve", "--micab", "17", "--micalpha", "110"}
            << "--curve needs exactly one configuration: --micab N --micalpha N --pattern N";
        QTest::newRow("curve over a range")
            << QStringList{"--curve", "--micab", "1-2", "--micalpha", "0", "--pattern", "0"}
            << "--curve needs exactly one configuration: --micab N --micalpha N --pattern N";
        // A chart needs exactly one pattern; none, or a range of two, are refused alike.
        QTest::newRow("chart without a pattern")
            << QStringList{"--chart", "x.svg"} << "--chart needs one pattern: --pattern N";
        QTest::newRow("chart of two patterns")
            << QStringList{"--chart", "x.svg", "--pattern", "1-2"} << "--chart needs one pattern: --pattern N";
        // A chart marks one configuration only when both spacing and axis angle are single values,
        // or shows ranges of both. Mixing the two, or giving one alone, gets this message.
        const QString halfMarked = "--chart marks one configuration, given with both --micab N and --micalpha N, or "
                                   "shows ranges of them, --micab A-B and --micalpha A-B";
        QTest::newRow("chart, spacing alone")
            << QStringList{"--chart", "x.svg", "--pattern", "2", "--micab", "17"} << halfMarked;
        QTest::newRow("chart, single and range")
            << QStringList{"--chart", "x.svg", "--pattern", "2", "--micab", "0-40", "--micalpha", "110"} << halfMarked;
        // A comparison: a malformed pair A, and what does not go with it.
        const QString notTriple = "' is not MICAB,MICALPHA,PATTERN, three whole numbers such as 40,0,0";
        // Each malformed triple gets the same message with the text quoted. This includes the
        // empty string, a trailing comma, and a leading plus sign.
        for (const char* text : {"40,0", "40,0,0,0", "40;0;0", "a,b,c", "40,,0", "", "4.5,0,0", "40,0,0,", "+40,0,0"}) {
            QTest::newRow(qPrintable(QStringLiteral("compare '%1'").arg(text)))
                << (QStringList{"--compare", text} + pair) << "--compare: '" + QString(text) + notTriple;
        }
        const QString outside = "' lies outside the ranges: spacing 0-300, axis angle 0-180, pattern 0-4";
        // These triples are well formed but out of range. A blank before the minus sign is still
        // read as a number, and a value past int is reported as outside the ranges.
        for (const char* text : {"301,0,0", "0,181,0", "0,0,5", "-1,0,0", "0, -5,0", "99999999999,0,0"}) {
            QTest::newRow(qPrintable(QStringLiteral("compare '%1'").arg(text)))
                << (QStringList{"--compare", text} + pair) << "--compare: '" + QString(text) + outside;
        }
        QTest::newRow("compare without a value") << (pair + QStringList{"--compare"}) << "--compare needs a value";
        const QString oneB = "--compare sets pair A beside one pair B: give --micab N --micalpha N --pattern N";
        // The configuration given with --compare as B must be one single pair: a range in any of
        // its three, or missing B, all get this message.
        QTest::newRow("compare, B a range")
            << QStringList{"--compare", "40,0,0", "--micab", "17-20", "--micalpha", "110", "--pattern", "2"} << oneB;
        QTest::newRow("compare, B's patterns a range")
            << QStringList{"--compare", "40,0,0", "--micab", "17", "--micalpha", "110", "--pattern", "1-2"} << oneB;
        QTest::newRow("compare, no B") << QStringList{"--compare", "40,0,0"} << oneB;
        QTest::newRow("compare, listen without B's pattern")
            << QStringList{"--listen", "a.wav", "--compare", "40,0,0", "--micab", "17", "--micalpha", "110"} << oneB;
        // --compare is refused beside --nearest or a stage, even a width without a distance. This
        // refusal wins over the width-and-distance pairing message.
        const QString chooses = "--compare sets pair A beside one given pair B; --nearest and --width/--distance "
                                "choose pairs themselves and do not go with it";
        QTest::newRow("compare with nearest")
            << QStringList{"--compare", "40,0,0", "--nearest", "90", "--pattern", "2"} << chooses;
        QTest::newRow("compare with a stage")
            << QStringList{"--width", "16", "--distance", "8", "--compare", "40,0,0"} << chooses;
        QTest::newRow("compare with a width alone")
            << (QStringList{"--width", "16", "--compare", "40,0,0"} + pair) << chooses;
        // The angle selectors pick table rows, so they are refused whenever --compare is given.
        QTest::newRow("compare with angle100")
            << (QStringList{"--compare", "40,0,0", "--angle100", "90"} + pair)
            << "--angle100 and --angle75 select table rows; they do not go with --compare";
        // With --compare, a chart without --curve is refused, while --chart with --curve is
        // accepted.
        QTest::newRow("compare, pattern chart")
            << (QStringList{"--compare", "40,0,0", "--chart", "c.svg"} + pair)
            << "--compare draws the two pairs' curves: --chart goes with --curve here";
        // 501 sources is one past the compared limit of 500; the message gives the reason for the
        // halved limit.
        QTest::newRow("compare, 501 sources")
            << (QStringList{"--listen", "a.wav", "--compare", "40,0,0", "--sources",
                            QStringList(501, QStringLiteral("0")).join(',')} +
                pair)
            << "--sources: 501 directions; compared, each sounds twice and a row takes at most 500";
        // --curve is refused with --listen even under --compare, and with the same words as
        // without it.
        QTest::newRow("compare, listen with a curve")
            << (QStringList{"--listen", "a.wav", "--compare", "40,0,0", "--curve"} + pair)
            << "--listen writes one pair's row of sources or takes and goes only with "
               "--micab, --micalpha, --pattern, --headphones, --sources, --place, --rate and --compare";
        // The first fault read is the one told.
        QTest::newRow("first fault") << QStringList{"--micab", "999", "--speed", "--help"}
                                     << "--micab: '999' is outside 0-300";
    }
    // QVERIFY2 returns from the test when the line was accepted, so the error pointer is never
    // null when it is read below.
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const auto parsed = parse(arguments);
        const auto* error = std::get_if<std::string>(&parsed);
        QVERIFY2(error != nullptr, "accepted");
        QCOMPARE(QString::fromStdString(*error), message);
    }

    // --angle75 selects table rows just as --angle100 does: every answer that refuses --angle100
    // refuses --angle75 with the same words, and the answer itself is accepted without either.
    void angle75AsAngle100_data()
    {
        // Each row is a line that is accepted as it stands and refused once --angle100 is added.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nearest") << QStringList{"--nearest", "90", "--pattern", "2"};
        QTest::newRow("stage") << QStringList{"--width", "16", "--distance", "8"};
        QTest::newRow("curve") << QStringList{"--curve", "--micab", "17", "--micalpha", "110", "--pattern", "2"};
        QTest::newRow("pattern chart") << QStringList{"--chart", "x.svg", "--pattern", "2"};
        QTest::newRow("marked chart") << QStringList{"--chart", "x.svg", "--pattern",  "2",
                                                     "--micab", "17",    "--micalpha", "110"};
        QTest::newRow("curve chart") << QStringList{"--chart",    "x.png", "--curve",   "--micab", "17",
                                                    "--micalpha", "110",   "--pattern", "2"};
    }
    // The line must be accepted without a selector. With "--angle100 90" appended it must be
    // refused. With --angle75, both single and as a range, it must be refused with the very same
    // words.
    void angle75AsAngle100()
    {
        QFETCH(QStringList, arguments);
        QVERIFY(std::holds_alternative<cli::Options>(parse(arguments)));
        const auto with100 = parse(arguments + QStringList{"--angle100", "90"});
        QVERIFY2(std::holds_alternative<std::string>(with100), "--angle100 accepted");
        for (const QStringList& angle75 : {QStringList{"--angle75", "90"}, QStringList{"--angle75=60-70"}}) {
            // --angle75 is put in front of the arguments, while --angle100 was appended. An equal
            // message shows that the refusal does not depend on where the selector stands.
            const auto with75 = parse(angle75 + arguments);
            QVERIFY2(std::holds_alternative<std::string>(with75), qPrintable(angle75.join(' ') + " accepted"));
            QCOMPARE(std::get<std::string>(with75), std::get<std::string>(with100));
        }
    }
};

// Runs the tests without a GUI application. The .moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSraOptions)
#include "tst_sra_options.moc"
