// sra-table: prints the recording angles of the model as CSV, one row per configuration, and
// answers the planning questions from the other end: which pairs give a wanted angle, which pair of
// each pattern and axis angle comes nearest to it or to the angle a stage needs, where each source
// lands between the loudspeakers, and a chart to print. `sra-table --help` lists the forms.
//
// angle75 is empty when the 75 % angle is never reached, and no --angle75 range keeps such a row;
// angle100 is 180 where full localisation is reached only at 90 degrees or not at all.

#include "model/recordingangle.h"
#include "model/searchgrid.h"
#include "planning/planning.h"
#include "planning/presets.h"
#include "tools/srachart.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kHelp =
    "usage: sra-table [--micab N|A-B] [--micalpha N|A-B] [--pattern N|A-B] [--angle100 N|A-B] [--angle75 N|A-B]\n"
    "       sra-table --nearest A [--pattern N|A-B]\n"
    "       sra-table --width W --distance D [--pattern N|A-B]\n"
    "       sra-table --curve --micab N --micalpha N --pattern N [--chart FILE.svg|FILE.png]\n"
    "       sra-table --chart FILE.svg|FILE.png --pattern N [--micab N|A-B] [--micalpha N|A-B]\n"
    "\n"
    "Prints the stereo recording angles of the model as CSV: micab,micalpha,pattern,angle75,angle100,\n"
    "one row per configuration (the whole range without options).\n"
    "\n"
    "  --micab N|A-B      spacing of the microphones in cm, 0-300\n"
    "  --micalpha N|A-B   angle between the microphone axes in degrees, 0-180\n"
    "  --pattern N|A-B    polar pattern: 0 omni, 1 wide cardioid, 2 cardioid, 3 hypercardioid,\n"
    "                     4 figure-of-eight\n"
    "  --angle100 N|A-B   keep the rows whose full (100 %) recording angle in degrees lies in the range, 0-180\n"
    "  --angle75 N|A-B    the same for the 75 % recording angle\n"
    "  --nearest A        for each pattern and each axis angle 0, 10, ... 180 degrees, the spacing whose\n"
    "                     full recording angle is nearest to A degrees (0-180); a last column names the\n"
    "                     preset where a row is one\n"
    "  --width W          width of the ensemble in metres (> 0), with\n"
    "  --distance D       the distance in metres (> 0) from the pair to the centre of its front line:\n"
    "                     says the angle it needs, 2 atan(W / 2D) in 2-degree steps, on standard error\n"
    "                     and answers as --nearest for that angle\n"
    "  --curve            the localisation curve of one configuration, source angles 0-90 degrees:\n"
    "                     the shift in percent, the time difference in ms, the level difference and\n"
    "                     where the phantom source sits on a +-30 degree loudspeaker base\n"
    "  --chart FILE       draw a chart instead (SVG or PNG by the extension): the lines of equal angle of\n"
    "                     one pattern, over ranges of --micab and --micalpha if given, or marking the\n"
    "                     configuration given by single values; with --curve the curve\n"
    "  -h, --help         print this help\n"
    "  --version          print the version\n"
    "\n"
    "Options take their value as --option VALUE or --option=VALUE.\n"
    "Example: sra-table --width 16 --distance 8 --pattern 2\n"
    "\n"
    "Exit status: 0 done, 1 the output or the chart could not be written, 2 wrong options.\n"
    "The manual page sra-table(1) tells more.\n";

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

int usageError(const std::string& message)
{
    std::fprintf(stderr, "sra-table: %s (see sra-table --help)\n", message.c_str());
    return 2;
}

struct Option {
    std::string_view name;
    int max;
    model::Range range;
    bool given = false;

    bool single() const { return given && range.first == range.last; }
    bool holds(int value) const { return value >= range.first && value <= range.last; }
};

enum OptionIndex { Micab, Micalpha, Pattern, Angle100, Angle75, Nearest };

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A run of digits as a number; nothing when it does not fit into an int, which lies outside every range.
std::optional<int> digitsValue(std::string_view digits)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// "N" or "A-B" in whole numbers, each within 0..max; returns an error text or nothing.
std::optional<std::string> parseRange(std::string_view text, Option& option, bool rangeAllowed)
{
    const std::string quoted = "--" + std::string(option.name) + ": '" + std::string(text) + "'";
    const std::string limits = "0-" + std::to_string(option.max);
    const auto dash = text.find('-', 1);
    const bool negative = !text.empty() && text[0] == '-' && allDigits(text.substr(1));
    const bool range =
        dash != std::string_view::npos && allDigits(text.substr(0, dash)) && allDigits(text.substr(dash + 1));
    if (negative) {
        return quoted + " is outside " + limits;
    }
    if (!allDigits(text) && !range) {
        return quoted + (rangeAllowed ? " is not a whole number N or a range A-B" : " is not a whole number");
    }
    if (range && !rangeAllowed) {
        return quoted + " is a range; one whole number is needed";
    }
    const auto first = digitsValue(range ? text.substr(0, dash) : text);
    const auto last = range ? digitsValue(text.substr(dash + 1)) : first;
    if (!first || !last || *first > option.max || *last > option.max) {
        return quoted + " is outside " + limits;
    }
    if (*first > *last) {
        return quoted + " runs backwards";
    }
    option.range = {*first, *last};
    option.given = true;
    return std::nullopt;
}

// A length in metres: a decimal number above 0, with a point.
std::optional<std::string> parseMetres(std::string_view name, std::string_view text, double& metres)
{
    const std::string quoted = "--" + std::string(name) + ": '" + std::string(text) + "'";
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || end != text.data() + text.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        return quoted + " is not a number of metres such as 16 or 7.5";
    }
    if (ec == std::errc::result_out_of_range || !std::isfinite(value)) {
        return quoted + " is out of range";
    }
    if (value <= 0) {
        return quoted + " is not above 0 m";
    }
    metres = value;
    return std::nullopt;
}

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
bool keepRow(const Option* options, const planning::Angles& angles)
{
    return (!options[Angle100].given || options[Angle100].holds(angles.angle100)) &&
           (!options[Angle75].given || options[Angle75].holds(angles.angle75));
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

int printCurve(int spacingCm, int axisAngleDeg, int pattern)
{
    const planning::Curve curve = planning::curveOf(spacingCm, axisAngleDeg, pattern);
    std::string text = "source_angle,time_shift,level_shift,shift,reached,time_difference_ms,level_difference,"
                       "phantom_deg\n";
    for (const auto& row : curve.rows) {
        appendExact(text, row.sourceAngleDeg);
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
        text += '\n';
    }
    out.write(text);
    return out.finish();
}

int printNearest(int wantedDeg, const Option& pattern)
{
    std::string text = "micab,micalpha,pattern,angle75,angle100,preset\n";
    for (const planning::Nearest& n :
         planning::nearestConfigurations(wantedDeg, pattern.range.first, pattern.range.last)) {
        for (const int value : {n.spacingCm, n.axisAngleDeg, n.pattern}) {
            appendExact(text, value);
            text += ',';
        }
        if (n.angles.angle75 != planning::kNeverReached) {
            appendExact(text, n.angles.angle75);
        }
        text += ',';
        appendExact(text, n.angles.angle100);
        text += ',';
        if (n.preset >= 0) {
            text += planning::kPresets[static_cast<size_t>(n.preset)].caption;
        }
        text += '\n';
    }
    out.write(text);
    return out.finish();
}

bool hasExtension(std::string_view file, std::string_view extension)
{
    return file.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(), file.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// One configuration's curve, as CSV or drawn, or one pattern's chart.
int curveOrChart(const Option* options, bool curve, const std::string& chartFile)
{
    if (options[Angle100].given || options[Angle75].given) {
        return usageError("--angle100 and --angle75 select table rows; they do not go with --curve or --chart");
    }
    const Option& ab = options[Micab];
    const Option& alpha = options[Micalpha];
    const Option& pattern = options[Pattern];
    if (curve && !(ab.single() && alpha.single() && pattern.single())) {
        return usageError("--curve needs exactly one configuration: --micab N --micalpha N --pattern N");
    }
    if (!curve && !pattern.single()) {
        return usageError("--chart needs one pattern: --pattern N");
    }
    // One value each marks a configuration; ranges show only those configurations.
    const bool marked = ab.single() && alpha.single();
    if (!curve && !marked && (ab.single() || alpha.single())) {
        return usageError("--chart marks one configuration, given with both --micab N and --micalpha N, or shows "
                          "ranges of them, --micab A-B and --micalpha A-B");
    }
    if (chartFile.empty()) {
        return printCurve(ab.range.first, alpha.range.first, pattern.range.first);
    }
    std::string error;
    if (curve) {
        error = chart::writeCurveChart(chartFile, ab.range.first, alpha.range.first, pattern.range.first);
    } else if (marked) {
        error = chart::writePatternChart(
            chartFile, chart::markedPatternChartOf(pattern.range.first, ab.range.first, alpha.range.first));
    } else {
        const auto rangeOf = [](const Option& option) {
            return option.given ? std::optional<model::Range>(option.range) : std::nullopt;
        };
        error = chart::writePatternChart(chartFile,
                                         chart::patternChartOf(pattern.range.first, rangeOf(ab), rangeOf(alpha)));
    }
    if (!error.empty()) {
        std::fprintf(stderr, "sra-table: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Option options[] = {
        {"micab", model::kMaxSpacingCm, {0, model::kMaxSpacingCm}},
        {"micalpha", model::kMaxAxisAngleDeg, {0, model::kMaxAxisAngleDeg}},
        {"pattern", model::kPatternCount - 1, {0, model::kPatternCount - 1}},
        {"angle100", 2 * model::kLastSourceAngleDeg, {0, 2 * model::kLastSourceAngleDeg}},
        {"angle75", 2 * model::kLastSourceAngleDeg, {0, 2 * model::kLastSourceAngleDeg}},
        {"nearest", 2 * model::kLastSourceAngleDeg, {0, 2 * model::kLastSourceAngleDeg}},
    };
    bool curve = false;
    std::string chartFile;
    std::optional<double> width;
    std::optional<double> distance;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h") {
            out.write(kHelp);
            return out.finish();
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            return usageError("unknown option '" + std::string(arg) + "'");
        }
        // --name VALUE or --name=VALUE
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
        const std::string dashed = "--" + std::string(name);
        if (name == "help" || name == "version" || name == "curve") {
            if (equals != std::string_view::npos) {
                return usageError(dashed + " takes no value");
            }
            if (name == "curve") {
                curve = true;
                continue;
            }
            out.write(name == "help" ? kHelp : kVersion);
            return out.finish();
        }
        Option* option = nullptr;
        for (auto& candidate : options) {
            if (name == candidate.name) {
                option = &candidate;
            }
        }
        if (option == nullptr && name != "chart" && name != "width" && name != "distance") {
            return usageError("unknown option '" + std::string(arg) + "'");
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return usageError(dashed + " needs a value");
        }
        if (name == "chart") {
            chartFile = value;
            if (!hasExtension(chartFile, ".svg") && !hasExtension(chartFile, ".png")) {
                return usageError("--chart: '" + chartFile + "' does not end in .svg or .png");
            }
            continue;
        }
        if (name == "width" || name == "distance") {
            double metres = 0;
            if (const auto error = parseMetres(name, value, metres)) {
                return usageError(*error);
            }
            (name == "width" ? width : distance) = metres;
            continue;
        }
        if (const auto error = parseRange(value, *option, option != &options[Nearest])) {
            return usageError(*error);
        }
    }

    const bool stage = width || distance;
    if (stage || options[Nearest].given) {
        if (stage && options[Nearest].given) {
            return usageError("--nearest and --width/--distance are two ways to give the angle; give one");
        }
        if (stage && !(width && distance)) {
            return usageError("--width and --distance go together");
        }
        if (curve || !chartFile.empty() || options[Micab].given || options[Micalpha].given || options[Angle100].given ||
            options[Angle75].given) {
            return usageError(std::string(stage ? "--width/--distance" : "--nearest") +
                              " chooses spacing and axis angle itself and goes only with --pattern");
        }
        int wanted = options[Nearest].range.first;
        if (stage) {
            wanted = planning::stageAngleDeg(*width, *distance);
            // The angle on standard error, so that standard output stays CSV.
            std::fprintf(stderr, "sra-table: an ensemble %g m wide at %g m needs a recording angle of %d°\n", *width,
                         *distance, wanted);
        }
        return printNearest(wanted, options[Pattern]);
    }
    if (curve || !chartFile.empty()) {
        return curveOrChart(options, curve, chartFile);
    }

    const bool byAngle = options[Angle100].given || options[Angle75].given;
    const model::SearchGrid grid(options[Micab].range, options[Micalpha].range, options[Pattern].range);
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
