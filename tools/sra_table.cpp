// sra-table: prints the recording angles of the model as CSV, one row per configuration, and
// answers the planning questions from the other end: which pairs give a wanted angle, where each
// source lands between the loudspeakers, and a chart to print.
//
//   sra-table [--micab N|A-B] [--micalpha N|A-B] [--pattern N|A-B] [--angle100 N|A-B] [--angle75 N|A-B]
//   sra-table --curve --micab N --micalpha N --pattern N [--chart FILE]
//   sra-table --chart FILE --pattern N [--micab N --micalpha N]
//
// angle75 is empty when the 75 % angle is never reached, and no --angle75 range keeps such a row;
// angle100 is 180 where full localisation is reached only at 90 degrees or not at all.

#include "model/recordingangle.h"
#include "model/searchgrid.h"
#include "planning/planning.h"
#include "tools/srachart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "usage: sra-table [--micab N|A-B] [--micalpha N|A-B] [--pattern N|A-B] [--angle100 N|A-B] [--angle75 N|A-B]\n"
    "       sra-table --curve --micab N --micalpha N --pattern N [--chart FILE.svg|FILE.png]\n"
    "       sra-table --chart FILE.svg|FILE.png --pattern N [--micab N --micalpha N]\n";

struct Option {
    std::string_view name;
    int max;
    model::Range range;
    bool given = false;

    bool single() const { return given && range.first == range.last; }
    bool holds(int value) const { return value >= range.first && value <= range.last; }
};

enum OptionIndex { Micab, Micalpha, Pattern, Angle100, Angle75 };

std::optional<int> parseNumber(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// "N" or "A-B", each within 0..max; returns an error text or nothing.
std::optional<std::string> parseRange(std::string_view text, Option& option)
{
    const auto dash = text.find('-', 1);
    const auto first = parseNumber(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : parseNumber(text.substr(dash + 1));
    const std::string name(option.name);
    if (!first || !last) {
        return "--" + name + ": '" + std::string(text) + "' is not a number or a range A-B";
    }
    if (*first < 0 || *last > option.max || *first > option.max || *last < 0) {
        return "--" + name + ": '" + std::string(text) + "' is outside 0-" + std::to_string(option.max);
    }
    if (*first > *last) {
        return "--" + name + ": range '" + std::string(text) + "' runs backwards";
    }
    option.range = {*first, *last};
    option.given = true;
    return std::nullopt;
}

void append(std::string& out, int value)
{
    char digits[12];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    out.append(digits, end);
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
    // Writes what is left; false when the output failed.
    bool finish()
    {
        write();
        return std::fflush(stdout) == 0 && !failed_;
    }

private:
    static constexpr std::ptrdiff_t kLongestRow = 128; // five numbers of at most 11 characters and commas
    void write()
    {
        const auto size = static_cast<size_t>(at_ - block_.data());
        failed_ = failed_ || std::fwrite(block_.data(), 1, size, stdout) != size;
        at_ = block_.data();
    }
    std::array<char, 1 << 16> block_{};
    char* at_ = block_.data();
    bool failed_ = false;
};

// The wanted angle. A row without a 75 % angle (kNeverReached, below 0) lies in no --angle75 range.
bool keepRow(const Option* options, const planning::Angles& angles)
{
    return (!options[Angle100].given || options[Angle100].holds(angles.angle100)) &&
           (!options[Angle75].given || options[Angle75].holds(angles.angle75));
}

// The shortest text that reads back as the same number, so a script compares what the search compared.
template <typename Number>
void appendExact(std::string& out, Number value)
{
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    out.append(digits, end);
}

int printCurve(int spacingCm, int axisAngleDeg, int pattern)
{
    const planning::Curve curve = planning::curveOf(spacingCm, axisAngleDeg, pattern);
    std::string out = "source_angle,time_shift,level_shift,shift,reached\n";
    for (const auto& row : curve.rows) {
        append(out, row.sourceAngleDeg);
        out += ',';
        appendExact(out, row.timeShift);
        out += ',';
        appendExact(out, row.levelShift);
        out += ',';
        appendExact(out, row.shift);
        out += ',';
        // A step of 0 is a threshold never reached; the search starts at 1 degree.
        const bool at75 = curve.step75 != 0 && row.sourceAngleDeg == curve.step75;
        const bool at100 = curve.step100 != 0 && row.sourceAngleDeg == curve.step100;
        out += at75 && at100 ? "75 100" : at75 ? "75" : at100 ? "100" : "";
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

int refuse(const char* message)
{
    std::fprintf(stderr, "sra-table: %s\n", message);
    return 2;
}

// One configuration's curve, as CSV or drawn, or one pattern's chart.
int curveOrChart(const Option* options, bool curve, const std::string& chartFile)
{
    if (options[Angle100].given || options[Angle75].given) {
        return refuse("--angle100 and --angle75 select table rows; they do not go with --curve or --chart");
    }
    const Option& ab = options[Micab];
    const Option& alpha = options[Micalpha];
    const Option& pattern = options[Pattern];
    if (curve && !(ab.single() && alpha.single() && pattern.single())) {
        return refuse("--curve needs exactly one configuration: --micab N --micalpha N --pattern N");
    }
    if (!curve && !pattern.single()) {
        return refuse("--chart needs one pattern: --pattern N");
    }
    if (!curve && (ab.given || alpha.given) && !(ab.single() && alpha.single())) {
        return refuse("--chart marks one configuration, given with both --micab N and --micalpha N");
    }
    if (chartFile.empty()) {
        return printCurve(ab.range.first, alpha.range.first, pattern.range.first);
    }
    const std::string error =
        curve ? chart::writeCurveChart(chartFile, ab.range.first, alpha.range.first, pattern.range.first)
              : chart::writePatternChart(chartFile, pattern.range.first, ab.given, ab.range.first, alpha.range.first);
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
    };
    bool curve = false;
    std::string chartFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (arg == "--curve") {
            curve = true;
            continue;
        }
        Option* option = nullptr;
        for (auto& candidate : options) {
            if (arg.size() > 2 && arg.substr(0, 2) == "--" && arg.substr(2) == candidate.name) {
                option = &candidate;
            }
        }
        if (option == nullptr && arg != "--chart") {
            std::fprintf(stderr, "sra-table: unknown option '%s'\n", argv[i]);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "sra-table: %s needs a value\n", argv[i]);
            return 2;
        }
        if (option == nullptr) {
            chartFile = argv[++i];
            if (!endsWith(chartFile, ".svg") && !endsWith(chartFile, ".png")) {
                std::fprintf(stderr, "sra-table: --chart: '%s' does not end in .svg or .png\n", chartFile.c_str());
                return 2;
            }
            continue;
        }
        if (const auto error = parseRange(argv[++i], *option)) {
            std::fprintf(stderr, "sra-table: %s\n", error->c_str());
            return 2;
        }
    }

    const bool byAngle = options[Angle100].given || options[Angle75].given;
    if (curve || !chartFile.empty()) {
        return curveOrChart(options, curve, chartFile);
    }

    const model::SearchGrid grid(options[Micab].range, options[Micalpha].range, options[Pattern].range);
    RowWriter out;
    out.text("micab,micalpha,pattern,angle75,angle100\n");
    grid.forEach([&](int ab, int alpha, int pattern, const model::SearchResult& result) {
        if (byAngle && !keepRow(options, planning::anglesOf(result))) {
            return;
        }
        out.number(ab);
        out.text(",");
        out.number(alpha);
        out.text(",");
        out.number(pattern);
        out.text(",");
        if (result.count == 2) {
            out.number(model::labelValue(result.calls[0].halfAngle));
        }
        out.text(",");
        out.number(model::labelValue(result.calls[static_cast<size_t>(result.count - 1)].halfAngle));
        out.endRow();
    });
    return out.finish() ? 0 : 1;
}
