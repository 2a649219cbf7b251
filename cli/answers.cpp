#include "cli/answers.h"

#include "cli/chart.h"
#include "cli/wholefile.h"
#include "model/recordingangle.h"
#include "model/searchgrid.h"
#include "planning/audiofile.h"
#include "planning/compare.h"
#include "planning/listening.h"
#include "planning/planning.h"
#include "planning/presets.h"
#include "planning/takes.h"
#include "planning/wording.h"
#include "shared/systemlanguage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

namespace {

constexpr std::string_view kVersion = "sra-table " SAW_VERSION "\n";

// Standard output, with the first failure kept: a table of 272,405 rows is written in blocks, and the
// run's end says whether all of it arrived.
class Output
{
public:
    void write(const char* data, size_t size)
    {
        if (failure_ == 0 && std::fwrite(data, 1, size, stdout) != size) {
            failure_ = errno != 0 ? errno : EIO;
        }
    }
    void write(std::string_view text) { write(text.data(), text.size()); }

    // 0 when everything was written; 1 with one line on standard error when not. A reader that went
    // away (a broken pipe, as with `| head`) is no failure worth telling, as with every Unix tool.
    int finish()
    {
        if (failure_ == 0 && std::fflush(stdout) != 0) {
            failure_ = errno != 0 ? errno : EIO;
        }
        if (failure_ == 0) {
            return 0;
        }
        if (failure_ != EPIPE) {
            std::fprintf(stderr, "sra-table: cannot write the output: %s\n", std::strerror(failure_));
        }
        return 1;
    }

private:
    int failure_ = 0;
};

Output out;

// The table's rows, formatted straight into a block that is written whenever it fills: the whole
// grid is 272,405 rows, and appending each piece to a string cost about a fifth of the run.
class RowWriter
{
public:
    void number(int value) { at_ = std::to_chars(at_, block_.data() + block_.size(), value).ptr; }
    void text(std::string_view piece) { at_ = std::copy(piece.begin(), piece.end(), at_); }
    void endRow()
    {
        *at_++ = '\n';
        if (block_.data() + block_.size() - at_ < kLongestRow) {
            write();
        }
    }
    // Writes what is left; the exit code of the run.
    int finish()
    {
        write();
        return out.finish();
    }

private:
    static constexpr std::ptrdiff_t kLongestRow = 128; // five numbers of at most 11 characters and commas
    void write()
    {
        out.write(block_.data(), static_cast<size_t>(at_ - block_.data()));
        at_ = block_.data();
    }
    std::array<char, 1 << 16> block_{};
    char* at_ = block_.data();
};

// The wanted angle. A row without a 75 % angle (kNeverReached, below 0) lies in no --angle75 range.
bool keepRow(const Options& options, const planning::Angles& angles)
{
    return (!options.angle100.given || options.angle100.holds(angles.angle100)) &&
           (!options.angle75.given || options.angle75.holds(angles.angle75));
}

// The shortest text that reads back as the same number, so a script compares what the search compared.
template <typename Number>
void appendExact(std::string& text, Number value)
{
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    text.append(digits, end);
}

int printNearestTo(int wantedDeg, const Choice& pattern)
{
    // The preset's name is a word like the charts' and speaks the user's language; the columns'
    // names are the CSV's own and stay.
    const planning::Language language = shared::systemLanguage();
    std::string text = "micab,micalpha,pattern,angle75,angle100,preset\n";
    // Axis angles that give the same answer share one row, their axis angles as a range in the
    // options' own form ("0-180" where the axis angle changes nothing, as for omnis).
    for (const planning::NearestRun& run : planning::distinctAnswers(
             planning::nearestConfigurations(wantedDeg, pattern.range.first, pattern.range.last))) {
        const planning::Nearest& n = run.pair;
        appendExact(text, n.spacingCm);
        text += ',';
        appendExact(text, run.firstAxisAngleDeg);
        if (run.lastAxisAngleDeg != run.firstAxisAngleDeg) {
            text += '-';
            appendExact(text, run.lastAxisAngleDeg);
        }
        text += ',';
        appendExact(text, n.pattern);
        text += ',';
        if (n.angles.angle75 != planning::kNeverReached) {
            appendExact(text, n.angles.angle75);
        }
        text += ',';
        appendExact(text, n.angles.angle100);
        text += ',';
        if (n.preset >= 0) {
            text += planning::presetCaption(n.preset, language);
        }
        text += '\n';
    }
    out.write(text);
    return out.finish();
}

// Pair B, the one --micab, --micalpha and --pattern give.
planning::PairSetting pairB(const Options& options)
{
    return {options.spacingCm.range.first, options.axisAngleDeg.range.first, options.pattern.range.first};
}

// The table's two rows of a comparison, B and then A, as the table itself writes them.
int printComparedRows(const Options& options)
{
    std::string text = "micab,micalpha,pattern,angle75,angle100\n";
    for (const planning::PairSetting& pair : {pairB(options), *options.compare}) {
        const planning::Angles angles = planning::anglesOfPair(pair);
        for (const int value : {pair.spacingCm, pair.axisAngleDeg, pair.pattern}) {
            appendExact(text, value);
            text += ',';
        }
        if (angles.angle75 != planning::kNeverReached) {
            appendExact(text, angles.angle75);
        }
        text += ',';
        appendExact(text, angles.angle100);
        text += '\n';
    }
    out.write(text);
    return out.finish();
}

// The columns of the curve after the source angle, each name followed by `suffix`.
void appendCurveHeader(std::string& text, std::string_view suffix)
{
    for (const std::string_view name : {"time_shift", "level_shift", "shift", "reached", "time_difference_ms",
                                        "level_difference", "phantom_deg", "level_difference_db"}) {
        text += ',';
        text += name;
        text += suffix;
    }
}

// One row of the curve after its source angle.
void appendCurveRow(std::string& text, const planning::Curve& curve, const planning::CurveRow& row)
{
    text += ',';
    appendExact(text, row.timeShift);
    text += ',';
    appendExact(text, row.levelShift);
    text += ',';
    appendExact(text, row.shift);
    text += ',';
    // A step of 0 is a threshold never reached; the search starts at 1 degree.
    const bool at75 = curve.step75 != 0 && row.sourceAngleDeg == curve.step75;
    const bool at100 = curve.step100 != 0 && row.sourceAngleDeg == curve.step100;
    text += at75 && at100 ? "75 100" : at75 ? "75" : at100 ? "100" : "";
    text += ',';
    appendExact(text, row.timeDifferenceMs);
    text += ',';
    appendExact(text, row.levelDifference);
    text += ',';
    // The shift is a single-precision number; so many digits of the position are all it carries.
    appendExact(text, static_cast<float>(planning::phantomSourceDeg(row.shift)));
    text += ',';
    appendExact(text, row.levelDifferenceDb);
}

} // namespace

int printTable(const Options& options)
{
    if (options.compare) {
        return printComparedRows(options);
    }
    const bool byAngle = options.angle100.given || options.angle75.given;
    const model::SearchGrid grid(options.spacingCm.range, options.axisAngleDeg.range, options.pattern.range);
    RowWriter rows;
    rows.text("micab,micalpha,pattern,angle75,angle100\n");
    grid.forEach([&](int ab, int alpha, int pattern, const model::SearchResult& result) {
        if (byAngle && !keepRow(options, planning::anglesOf(result))) {
            return;
        }
        rows.number(ab);
        rows.text(",");
        rows.number(alpha);
        rows.text(",");
        rows.number(pattern);
        rows.text(",");
        if (result.count == 2) {
            rows.number(model::labelValue(result.calls[0].halfAngle));
        }
        rows.text(",");
        rows.number(model::labelValue(result.calls[static_cast<size_t>(result.count - 1)].halfAngle));
        rows.endRow();
    });
    return rows.finish();
}

int printNearest(const Options& options)
{
    return printNearestTo(options.wantedDeg, options.pattern);
}

int printStage(const Options& options)
{
    const int wanted = planning::stageAngleDeg(options.widthM, options.distanceM);
    // The angle on standard error, so that standard output stays CSV.
    std::fprintf(stderr, "sra-table: an ensemble %g m wide at %g m needs a recording angle of %d°\n", options.widthM,
                 options.distanceM, wanted);
    return printNearestTo(wanted, options.pattern);
}

int printCurve(const Options& options)
{
    // Side by side, B's columns and then A's, one row per source angle: both curves run over the same
    // source angles.
    std::vector<planning::Curve> curves{planning::curveOf(
        options.spacingCm.range.first, options.axisAngleDeg.range.first, options.pattern.range.first)};
    if (options.compare) {
        curves.push_back(
            planning::curveOf(options.compare->spacingCm, options.compare->axisAngleDeg, options.compare->pattern));
    }
    std::string text = "source_angle";
    for (size_t c = 0; c < curves.size(); ++c) {
        appendCurveHeader(text, curves.size() == 1 ? "" : c == 0 ? "_b" : "_a");
    }
    text += '\n';
    for (size_t i = 0; i < curves.front().rows.size(); ++i) {
        appendExact(text, curves.front().rows[i].sourceAngleDeg);
        for (const planning::Curve& curve : curves) {
            appendCurveRow(text, curve, curve.rows[i]);
        }
        text += '\n';
    }
    out.write(text);
    return out.finish();
}

int drawChart(const Options& options)
{
    const int pattern = options.pattern.range.first;
    const int spacingCm = options.spacingCm.range.first;
    const int axisAngleDeg = options.axisAngleDeg.range.first;
    // The charts speak the user's language, as the window does; sra-table's own messages stay English.
    const planning::Language language = shared::systemLanguage();
    std::string error;
    if (options.curve && options.compare) {
        error = chart::writeComparedCurveChart(options.chartFile, pairB(options), *options.compare, language);
    } else if (options.curve) {
        error = chart::writeCurveChart(options.chartFile, spacingCm, axisAngleDeg, pattern, language);
    } else if (options.spacingCm.single() && options.axisAngleDeg.single()) {
        error = chart::writePatternChart(options.chartFile,
                                         chart::markedPatternChartOf(pattern, spacingCm, axisAngleDeg, language));
    } else {
        const auto rangeOf = [](const Choice& choice) {
            return choice.given ? std::optional<model::Range>(choice.range) : std::nullopt;
        };
        error =
            chart::writePatternChart(options.chartFile, chart::patternChartOf(pattern, rangeOf(options.spacingCm),
                                                                              rangeOf(options.axisAngleDeg), language));
    }
    if (!error.empty()) {
        std::fprintf(stderr, "sra-table: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int writeListening(const Options& options)
{
    namespace listening = planning::listening;
    planning::audiofile::Format format{};
    planning::audiofile::formatOf(options.listenFile, format);
    const int spacingCm = options.spacingCm.range.first;
    const int axisAngleDeg = options.axisAngleDeg.range.first;
    const int pattern = options.pattern.range.first;
    const listening::Mode mode = options.headphones ? listening::Mode::Headphones : listening::Mode::Loudspeakers;
    listening::Render render;
    std::vector<double> directionsDeg = options.sourcesDeg;
    if (options.takes.empty()) {
        const std::vector<double>& row = options.sourcesDeg.empty() ? listening::defaultSources() : options.sourcesDeg;
        render = options.compare
                     ? listening::renderInTurn(pairB(options), *options.compare, row, mode, options.sampleRate)
                     : listening::render(spacingCm, axisAngleDeg, pattern, row, mode, options.sampleRate);
        directionsDeg = render.sourcesDeg;
    } else {
        planning::takes::Failure failure;
        render = options.compare ? planning::takes::renderOneAfterOther(pairB(options), *options.compare, options.takes,
                                                                        mode, options.sampleRate, failure)
                                 : planning::takes::render(spacingCm, axisAngleDeg, pattern, options.takes, mode,
                                                           options.sampleRate, failure);
        if (failure.problem != planning::takes::Problem::None) {
            std::fprintf(stderr, "sra-table: %s\n",
                         planning::takes::wordingOf(failure, options.takes, planning::Language::English).c_str());
            return 1;
        }
        directionsDeg.clear();
        for (const planning::takes::Take& take : options.takes) {
            directionsDeg.push_back(take.directionDeg);
        }
    }
    // The file says what it holds in the user's language, as the charts speak it.
    const planning::Language language = shared::systemLanguage();
    const std::string comment =
        options.compare
            ? planning::comparedListeningDescription(pairB(options), *options.compare, directionsDeg, mode,
                                                     options.takes.empty() ? planning::ComparedOrder::InTurn
                                                                           : planning::ComparedOrder::OneAfterOther,
                                                     language)
            : planning::listeningDescription(spacingCm, axisAngleDeg, pattern, directionsDeg, mode, language);
    std::string error;
    std::vector<char> bytes = planning::audiofile::encode(render, format, error, comment);
    render = {}; // ten minutes of takes are 230 MB: not kept beside the encoded file
    if (bytes.empty()) {
        std::fprintf(stderr, "sra-table: %s: %s\n", options.listenFile.c_str(), error.c_str());
        return 1;
    }
    // The encoded bytes as they are, without a copy.
    error = chart::writeWhole(options.listenFile,
                              QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!error.empty()) {
        std::fprintf(stderr, "sra-table: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int printHelp()
{
    out.write(helpText());
    return out.finish();
}

int printVersion()
{
    out.write(kVersion);
    return out.finish();
}

int answer(const Options& options)
{
    switch (options.answer) {
    case Answer::Table:
        return printTable(options);
    case Answer::Nearest:
        return printNearest(options);
    case Answer::Stage:
        return printStage(options);
    case Answer::Curve:
        return printCurve(options);
    case Answer::Chart:
        return drawChart(options);
    case Answer::Listen:
        return writeListening(options);
    case Answer::Help:
        return printHelp();
    case Answer::Version:
        return printVersion();
    }
    return printTable(options);
}

} // namespace cli
