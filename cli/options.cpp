#include "cli/options.h"

#include "planning/audiofile.h"
#include "planning/wording.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace cli {

namespace {

constexpr std::string_view kHelp =
    "usage: sra-table [--micab N|A-B] [--micalpha N|A-B] [--pattern N|A-B] [--angle100 N|A-B] [--angle75 N|A-B]\n"
    "       sra-table --nearest A [--pattern N|A-B]\n"
    "       sra-table --width W --distance D [--pattern N|A-B]\n"
    "       sra-table --curve --micab N --micalpha N --pattern N [--chart FILE.svg|FILE.png]\n"
    "       sra-table --chart FILE.svg|FILE.png --pattern N [--micab N|A-B] [--micalpha N|A-B]\n"
    "       sra-table --listen FILE.wav|FILE.flac --micab N --micalpha N --pattern N [--headphones]\n"
    "                 [--sources A,B,...]\n"
    "       sra-table --listen FILE.wav|FILE.flac --place TAKE=DEG [--place TAKE=DEG ...] --micab N\n"
    "                 --micalpha N --pattern N [--headphones]\n"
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
    "  --width W          width of the ensemble in metres (> 0; 7.5 or 7,5), with\n"
    "  --distance D       the distance in metres (> 0) from the pair to the centre of its front line:\n"
    "                     says the angle it needs, 2 atan(W / 2D) in 2-degree steps, on standard error\n"
    "                     and answers as --nearest for that angle\n"
    "  --curve            the localisation curve of one configuration, source angles 0-90 degrees:\n"
    "                     the shift in percent, the time difference in ms, the level difference and\n"
    "                     where the phantom source sits on a +-30 degree loudspeaker base\n"
    "  --chart FILE       draw a chart instead (SVG or PNG by the extension): the lines of equal angle of\n"
    "                     one pattern, over ranges of --micab and --micalpha if given, or marking the\n"
    "                     configuration given by single values; with --curve the curve\n"
    "  --listen FILE      write the pair's row of sources as a sound file (WAV, 32-bit float, or FLAC,\n"
    "                     24-bit, by the extension): a burst of pink noise per source as the pair picks\n"
    "                     it up in the model, for two loudspeakers at +-30 degrees\n"
    "  --headphones       with --listen: for headphones, through a dummy head's responses to the two\n"
    "                     loudspeakers (MIT Media Lab KEMAR, Bill Gardner and Keith Martin, 1994)\n"
    "  --sources A,B,...  with --listen: the sources' directions in degrees, -90 (left) to 90 (right);\n"
    "                     without it -90 to 90 in 15-degree steps\n"
    "  --place TAKE=DEG   with --listen, instead of --sources: a recording (a sound file libsndfile reads:\n"
    "                     WAV, FLAC, Ogg Vorbis, AIFF, ...; several channels mixed to one, another rate\n"
    "                     resampled) placed at a direction in degrees, -90 (left) to 90 (right); up to 16\n"
    "                     takes sound at once, each at most 10 minutes, each a point source in a free field\n"
    "  -h, --help         print this help\n"
    "  --version          print the version\n"
    "  --                 end of the options; nothing may follow it\n"
    "\n"
    "Options take their value as --option VALUE or --option=VALUE.\n"
    "Example: sra-table --width 16 --distance 8 --pattern 2\n"
    "\n"
    "Exit status: 0 done, 1 the output, the chart or the sound file could not be written, 2 wrong options.\n"
    "The manual page sra-table(1) tells more.\n";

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
std::optional<std::string> readChoice(std::string_view name, std::string_view text, int max, bool rangeAllowed,
                                      Choice& choice)
{
    const std::string quoted = "--" + std::string(name) + ": '" + std::string(text) + "'";
    const std::string limits = "0-" + std::to_string(max);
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
    if (!first || !last || *first > max || *last > max) {
        return quoted + " is outside " + limits;
    }
    if (*first > *last) {
        return quoted + " runs backwards";
    }
    choice.range = {*first, *last};
    choice.given = true;
    return std::nullopt;
}

// A length in metres read as the window reads a typed one: above 0, with a decimal point or a comma,
// without sign, exponent or unit.
std::optional<std::string> readMetres(std::string_view name, std::string_view text, double& metres)
{
    const std::string quoted = "--" + std::string(name) + ": '" + std::string(text) + "'";
    const planning::Length length = planning::readLength(text);
    switch (length.error) {
    case planning::LengthError::None:
        metres = length.metres;
        return std::nullopt;
    case planning::LengthError::NotANumber:
        break;
    case planning::LengthError::OutOfRange:
        return quoted + " is out of range";
    case planning::LengthError::NotAbove0:
        return quoted + " is not above 0 m";
    }
    return quoted + " is not a number of metres such as 16 or 7.5";
}

// Directions in degrees, -90..90, separated by commas: "-30,0,30", "12.5,45".
std::optional<std::string> readSources(std::string_view text, std::vector<double>& sources)
{
    const std::string quoted = "--sources: '" + std::string(text) + "'";
    sources.clear();
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        std::string_view item = text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
        const bool negative = !item.empty() && item.front() == '-';
        if (negative) {
            item.remove_prefix(1);
        }
        // Digits with an optional point, read as a typed length is (no sign, exponent or blank).
        const bool digits = !item.empty() && std::all_of(item.begin(), item.end(),
                                                         [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
        const planning::Length value = digits ? planning::readLength(item) : planning::Length{};
        if (value.error == planning::LengthError::NotANumber || value.error == planning::LengthError::OutOfRange) {
            return quoted + " is not a list of directions in degrees such as -30,0,30";
        }
        const double degrees = negative ? -value.metres : value.metres;
        if (degrees < -90.0 || degrees > 90.0) {
            return quoted + " holds a direction outside -90 to 90 degrees";
        }
        sources.push_back(degrees);
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        from = comma + 1;
    }
}

// A take and its direction: "violins.wav=-30". The last '=' parts them, so a file name may hold one.
std::optional<std::string> readPlace(std::string_view text, std::vector<planning::takes::Take>& takes)
{
    const std::string quoted = "--place: '" + std::string(text) + "'";
    const size_t equals = text.rfind('=');
    if (equals == std::string_view::npos || equals == 0) {
        return quoted + " is not TAKE=DEG, a sound file and its direction in degrees such as violins.wav=-30";
    }
    std::string_view degrees = text.substr(equals + 1);
    const bool negative = !degrees.empty() && degrees.front() == '-';
    if (negative) {
        degrees.remove_prefix(1);
    }
    const bool digits = !degrees.empty() && std::all_of(degrees.begin(), degrees.end(),
                                                        [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    const planning::Length value = digits ? planning::readLength(degrees) : planning::Length{};
    if (value.error == planning::LengthError::NotANumber || value.error == planning::LengthError::OutOfRange) {
        return quoted + ": '" + std::string(text.substr(equals + 1)) +
               "' is not a direction in degrees such as -30 or 12.5";
    }
    const double direction = negative ? -value.metres : value.metres;
    if (direction < -90.0 || direction > 90.0) {
        return quoted + ": the direction lies outside -90 to 90 degrees";
    }
    if (takes.size() == static_cast<size_t>(planning::takes::kMaxTakes)) {
        return "--place: more than 16 takes; at most 16 sound at once";
    }
    takes.push_back({std::string(text.substr(0, equals)), direction});
    return std::nullopt;
}

bool hasExtension(std::string_view file, std::string_view extension)
{
    return file.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(), file.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Which answer the options ask for, or what does not go together. The wanted angle, given as a
// number or as a stage, chooses the pair itself; a curve and a chart show one pattern and take no
// filter of table rows.
std::optional<std::string> chooseAnswer(Options& o, bool nearest, bool width, bool distance)
{
    const bool stage = width || distance;
    if ((o.headphones || !o.sourcesDeg.empty()) && o.listenFile.empty()) {
        return "--headphones and --sources go with --listen";
    }
    if (!o.takes.empty() && o.listenFile.empty()) {
        return "--place goes with --listen";
    }
    if (!o.sourcesDeg.empty() && !o.takes.empty()) {
        return "--place and --sources both give what the pair hears; give one";
    }
    if (!o.listenFile.empty()) {
        if (stage || nearest || o.curve || !o.chartFile.empty() || o.angle100.given || o.angle75.given) {
            return "--listen writes one pair's row of sources or takes and goes only with --micab, --micalpha, "
                   "--pattern, --headphones, --sources and --place";
        }
        if (!(o.spacingCm.single() && o.axisAngleDeg.single() && o.pattern.single())) {
            return "--listen needs exactly one configuration: --micab N --micalpha N --pattern N";
        }
        o.answer = Answer::Listen;
        return std::nullopt;
    }
    if (stage || nearest) {
        if (stage && nearest) {
            return "--nearest and --width/--distance are two ways to give the angle; give one";
        }
        if (stage && !(width && distance)) {
            return "--width and --distance go together";
        }
        if (o.curve || !o.chartFile.empty() || o.spacingCm.given || o.axisAngleDeg.given || o.angle100.given ||
            o.angle75.given) {
            return std::string(stage ? "--width/--distance" : "--nearest") +
                   " chooses spacing and axis angle itself and goes only with --pattern";
        }
        o.answer = stage ? Answer::Stage : Answer::Nearest;
        return std::nullopt;
    }
    if (!o.curve && o.chartFile.empty()) {
        o.answer = Answer::Table;
        return std::nullopt;
    }
    if (o.angle100.given || o.angle75.given) {
        return "--angle100 and --angle75 select table rows; they do not go with --curve or --chart";
    }
    if (o.curve && !(o.spacingCm.single() && o.axisAngleDeg.single() && o.pattern.single())) {
        return "--curve needs exactly one configuration: --micab N --micalpha N --pattern N";
    }
    if (!o.curve && !o.pattern.single()) {
        return "--chart needs one pattern: --pattern N";
    }
    // One value each marks a configuration; ranges show only those configurations.
    const bool marked = o.spacingCm.single() && o.axisAngleDeg.single();
    if (!o.curve && !marked && (o.spacingCm.single() || o.axisAngleDeg.single())) {
        return "--chart marks one configuration, given with both --micab N and --micalpha N, or shows ranges of "
               "them, --micab A-B and --micalpha A-B";
    }
    o.answer = o.chartFile.empty() ? Answer::Curve : Answer::Chart;
    return std::nullopt;
}

} // namespace

std::string_view helpText()
{
    return kHelp;
}

std::variant<Options, std::string> parseOptions(int argc, const char* const* argv)
{
    Options o;
    Choice nearest{{0, 2 * model::kLastSourceAngleDeg}};
    bool width = false;
    bool distance = false;
    struct Ranged {
        std::string_view name;
        Choice* choice;
        int max;
    };
    const Ranged ranged[] = {
        {"micab", &o.spacingCm, model::kMaxSpacingCm},
        {"micalpha", &o.axisAngleDeg, model::kMaxAxisAngleDeg},
        {"pattern", &o.pattern, model::kPatternCount - 1},
        {"angle100", &o.angle100, 2 * model::kLastSourceAngleDeg},
        {"angle75", &o.angle75, 2 * model::kLastSourceAngleDeg},
        {"nearest", &nearest, 2 * model::kLastSourceAngleDeg},
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded) {
            return "'" + std::string(arg) + "' after '--': sra-table takes options only, no other arguments";
        }
        // "--" ends the options (the GNU convention); sra-table takes no other arguments.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h") {
            o.answer = Answer::Help;
            return o;
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            return "unknown option '" + std::string(arg) + "'";
        }
        // --name VALUE or --name=VALUE
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
        const std::string dashed = "--" + std::string(name);
        if (name == "help" || name == "version" || name == "curve" || name == "headphones") {
            if (equals != std::string_view::npos) {
                return dashed + " takes no value";
            }
            if (name == "curve" || name == "headphones") {
                (name == "curve" ? o.curve : o.headphones) = true;
                continue;
            }
            o.answer = name == "help" ? Answer::Help : Answer::Version;
            return o;
        }
        const auto option =
            std::find_if(std::begin(ranged), std::end(ranged), [&](const Ranged& r) { return r.name == name; });
        if (option == std::end(ranged) && name != "chart" && name != "width" && name != "distance" &&
            name != "listen" && name != "sources" && name != "place") {
            return "unknown option '" + std::string(arg) + "'";
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return dashed + " needs a value";
        }
        if (name == "chart") {
            o.chartFile = value;
            if (!hasExtension(o.chartFile, ".svg") && !hasExtension(o.chartFile, ".png")) {
                return "--chart: '" + o.chartFile + "' does not end in .svg or .png";
            }
            continue;
        }
        if (name == "listen") {
            o.listenFile = value;
            planning::audiofile::Format format{};
            if (!planning::audiofile::formatOf(o.listenFile, format)) {
                return "--listen: '" + o.listenFile + "' does not end in .wav or .flac";
            }
            continue;
        }
        if (name == "place") {
            if (auto error = readPlace(value, o.takes)) {
                return std::move(*error);
            }
            continue;
        }
        if (name == "sources") {
            if (auto error = readSources(value, o.sourcesDeg)) {
                return std::move(*error);
            }
            continue;
        }
        if (name == "width" || name == "distance") {
            if (auto error = readMetres(name, value, name == "width" ? o.widthM : o.distanceM)) {
                return std::move(*error);
            }
            (name == "width" ? width : distance) = true;
            continue;
        }
        if (auto error = readChoice(name, value, option->max, option->choice != &nearest, *option->choice)) {
            return std::move(*error);
        }
    }
    o.wantedDeg = nearest.range.first;
    if (auto error = chooseAnswer(o, nearest.given, width, distance)) {
        return std::move(*error);
    }
    return o;
}

} // namespace cli
