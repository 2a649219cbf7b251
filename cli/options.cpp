/*
 * Turns sra-table's command line into an Options value or a one-line error text. parseOptions
 * walks the arguments once and accepts --name VALUE and --name=VALUE. It sends each name to its
 * reader: readChoice for the whole-number ranges, readMetres, readSources, readPlace, readCompare,
 * or the checks on files and rate. A later occurrence of an option replaces the earlier one,
 * except for --place, which adds a take each time. Only after all arguments are read does
 * chooseAnswer judge the combination and set o.answer. As a result, an error in a single value is
 * reported before an error in the combination.
 */
#include "cli/options.h"

#include "planning/audiofile.h"
#include "planning/listening.h"
#include "planning/wording.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace cli {

namespace {

// helpText returns this text. It states limits and rules that the readers and chooseAnswer below
// enforce, so a change to either needs the matching change here.
constexpr std::string_view kHelp =
    "usage: sra-table [--micab N|A-B] [--micalpha N|A-B] [--pattern N|A-B] [--angle100 N|A-B] [--angle75 N|A-B]\n"
    "       sra-table --nearest A [--pattern N|A-B]\n"
    "       sra-table --width W --distance D [--pattern N|A-B]\n"
    "       sra-table --curve --micab N --micalpha N --pattern N [--chart FILE.svg|FILE.png]\n"
    "       sra-table --chart FILE.svg|FILE.png --pattern N [--micab N|A-B] [--micalpha N|A-B]\n"
    "       sra-table --listen FILE.wav|FILE.flac --micab N --micalpha N --pattern N [--headphones]\n"
    "                 [--sources A,B,...] [--rate 44100|48000]\n"
    "       sra-table --listen FILE.wav|FILE.flac --place TAKE=DEG [--place TAKE=DEG ...] --micab N\n"
    "                 --micalpha N --pattern N [--headphones] [--rate 44100|48000]\n"
    "       sra-table --compare MICAB,MICALPHA,PATTERN --micab N --micalpha N --pattern N\n"
    "                 [--curve [--chart FILE.svg|FILE.png]] [--listen FILE.wav|FILE.flac ...]\n"
    "\n"
    "Prints the model's stereo recording angle (SRA) of each pair as CSV: micab,micalpha,pattern,angle75,\n"
    "angle100, one row per pair (every pair without options).\n"
    "\n"
    "  --micab N|A-B      spacing between the microphones in cm, 0-300\n"
    "  --micalpha N|A-B   axis angle in degrees, 0-180\n"
    "  --pattern N|A-B    polar pattern: 0 omni, 1 wide cardioid, 2 cardioid, 3 hypercardioid,\n"
    "                     4 figure-of-eight\n"
    "  --angle100 N|A-B   only the rows whose SRA 100 % in degrees lies in the range, 0-180\n"
    "  --angle75 N|A-B    the same for SRA 75 %\n"
    "  --nearest A        for each pattern and each axis angle 0, 10, ... 180 degrees, the spacing whose\n"
    "                     SRA 100 % comes closest to A degrees (0-180); a last column names the preset\n"
    "                     where a row is one\n"
    "  --width W          width of the ensemble in metres (> 0; 7.5 or 7,5), with\n"
    "  --distance D       the distance in metres (> 0) from the pair to the middle of the front row:\n"
    "                     prints the recording angle this stage needs, 2 atan(W / 2D) in 2-degree steps,\n"
    "                     on standard error and answers as --nearest does for that angle\n"
    "  --curve            the localisation curve of one pair, source angles 0-90 degrees: the phantom\n"
    "                     source shift in percent, the time difference in ms, the level difference (in\n"
    "                     the model's unit, 20 ln of the gain ratio, and in dB) and where the phantom\n"
    "                     source appears between loudspeakers at +-30 degrees\n"
    "  --chart FILE       draw a chart instead (SVG or PNG, by the extension): the lines of equal SRA of\n"
    "                     one pattern, over the ranges of --micab and --micalpha if given, or marking the\n"
    "                     pair given by single values; with --curve, the curve\n"
    "  --listen FILE      write the pair's audio example (WAV, 32-bit float, or FLAC, 24-bit, by the\n"
    "                     extension): a burst of pink noise from each source direction, as the pair\n"
    "                     picks it up in the model, for two loudspeakers at +-30 degrees\n"
    "  --headphones       with --listen: for headphones, through a dummy head's responses to the two\n"
    "                     loudspeakers (MIT Media Lab KEMAR, Bill Gardner and Keith Martin, 1994)\n"
    "  --sources A,B,...  with --listen: the source directions in degrees, -90 (left) to 90 (right),\n"
    "                     at most 1000, separated by commas (12,5 is two sources; 12.5 is one);\n"
    "                     without it, -90 to 90 in 15-degree steps. The file's comment names the pair\n"
    "                     and the sources\n"
    "  --place TAKE=DEG   with --listen, instead of --sources: a recording (a sound file libsndfile reads:\n"
    "                     WAV, FLAC, Ogg Vorbis, AIFF, ...; several channels mixed to one, another rate\n"
    "                     resampled) placed at a direction in degrees, -90 (left) to 90 (right); up to 16\n"
    "                     takes sound at once, each at most 10 minutes, each a point source in a free field\n"
    "  --rate R           with --listen: the sample rate in Hz, 44100 (the default) or 48000\n"
    "  --compare S,A,P    pair A, its spacing in cm, axis angle and pattern (40,0,0 is AB 40 cm), beside\n"
    "                     pair B, given by --micab N --micalpha N --pattern N. Alone: the table's rows of\n"
    "                     B and then A. With --curve: both curves side by side, source_angle once, then\n"
    "                     each column of B with _b and each of A with _a. With --curve --chart: both\n"
    "                     curves in one chart, A dashed. With --listen: B and A in turn, source by source\n"
    "                     (B at -90, A at -90, B at -75, ...), the same burst for both, each segment as\n"
    "                     long as one pair's (0.65 s), at most 500 sources; with --place: B's whole\n"
    "                     render, then A's at once, no pause added (A starts at half the file). One gain\n"
    "                     for the whole file, so the louder pair stays louder\n"
    "  -h, --help         print this help\n"
    "  --version          print the version\n"
    "  --                 end of the options; nothing may follow it\n"
    "\n"
    "Options take their value as --option VALUE or --option=VALUE.\n"
    "An option given twice counts as given last, every option alike but --place, which adds a take each time.\n"
    "A comma separates the directions of --sources; in --width and --distance it is the decimal point.\n"
    "Example: sra-table --width 16 --distance 8 --pattern 2\n"
    "Example: sra-table --micab 17 --micalpha 110 --pattern 2 --compare 40,0,0 --listen ortf-ab40.wav\n"
    "         (ORTF as B, AB 40 cm as A, in turn)\n"
    "\n"
    "Exit status: 0 done, 1 the output, the chart or the audio example could not be written, 2 wrong options.\n"
    "The charts and the preset names follow the language of the environment (German or English).\n"
    "See sra-table(1) for more.\n";

// The help names these limits in words.
static_assert(planning::listening::kMaxSources == 1000);
// If a constant changes, the build stops here instead of leaving the help stating an old value.
static_assert(planning::listening::kSampleRate == 44100 && planning::listening::kVideoSampleRate == 48000);

// Empty text counts as not digits, so "", the rest of "-", or the part after the dash in "5-" all
// fail. No sign or blank is accepted.
bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A run of digits as a number; nothing when it does not fit into an int, which lies outside every range.
std::optional<int> digitsValue(std::string_view digits)
{
    int value = 0;
    // from_chars fails on a value too large for an int, such as 99999999999. That yields nothing,
    // which readChoice reports as outside the limits.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters also give nothing, though callers pass only text that allDigits has
    // already accepted.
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
    // The search starts at index 1, so a leading minus is not taken for the range dash. '3-7'
    // splits at index 1, while '-5' goes to the negative test.
    const auto dash = text.find('-', 1);
    // A negative whole number is reported as outside the limits, not as malformed text.
    const bool negative = !text.empty() && text[0] == '-' && allDigits(text.substr(1));
    const bool range =
        dash != std::string_view::npos && allDigits(text.substr(0, dash)) && allDigits(text.substr(dash + 1));
    if (negative) {
        return quoted + " is outside " + limits;
    }
    // '3.5' fails both forms; so does '3-', whose part after the dash is empty.
    if (!allDigits(text) && !range) {
        return quoted + (rangeAllowed ? " is not a whole number N or a range A-B" : " is not a whole number");
    }
    // This is the case for --nearest, the only option that passes rangeAllowed as false.
    if (range && !rangeAllowed) {
        return quoted + " is a range; one whole number is needed";
    }
    // For a single number, first and last are the same value, so range becomes {N, N}.
    const auto first = digitsValue(range ? text.substr(0, dash) : text);
    const auto last = range ? digitsValue(text.substr(dash + 1)) : first;
    // A number too large for an int arrives here as nothing and is reported the same way as one
    // above max.
    if (!first || !last || *first > max || *last > max) {
        return quoted + " is outside " + limits;
    }
    // A range such as '7-3' is refused, not swapped.
    if (*first > *last) {
        return quoted + " runs backwards";
    }
    choice.range = {*first, *last};
    // given tells chooseAnswer that the option was on the command line, whatever value it holds.
    choice.given = true;
    return std::nullopt;
}

// A length in metres read as the window reads a typed one: above 0, with a decimal point or a comma,
// without sign, exponent or unit.
std::optional<std::string> readMetres(std::string_view name, std::string_view text, double& metres)
{
    const std::string quoted = "--" + std::string(name) + ": '" + std::string(text) + "'";
    const planning::Length length = planning::readLength(text);
    // readLength does the parsing; this switch only turns its error kind into a message.
    switch (length.error) {
    case planning::LengthError::None:
        metres = length.metres;
        return std::nullopt;
    case planning::LengthError::NotANumber:
        // NotANumber leaves the switch and gets the general hint with an example below.
        break;
    case planning::LengthError::OutOfRange:
        return quoted + " is out of range";
    case planning::LengthError::NotAbove0:
        return quoted + " is not above 0 m";
    }
    return quoted + " is not a number of metres such as 16 or 7.5";
}

// Directions in degrees, -90..90, separated by commas: "-30,0,30", "12.5,45".
// Whether a file name is valid UTF-8: the files are written through Qt, which reads names as UTF-8
// and would put U+FFFD in place of any other byte, so such a name is refused rather than changed.
bool validUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xxxxxxx is one byte, 110xxxxx two,
        // 1110xxxx three and 11110xxx four. A continuation byte, or any byte from 0xF8 up, in the
        // lead position gives 0 and is refused.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // A sequence cut off by the end of the text is refused.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // For an n-byte lead, 0x7f >> n keeps its payload bits. For example, n = 2 masks with
        // 0x1f, the five bits after 110.
        std::uint32_t code = length == 1 ? c : c & (0x7fu >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Each following byte must have the form 10xxxxxx; its six low bits are shifted into
            // the code point.
            if ((next >> 6) != 0x2) {
                return false;
            }
            code = code << 6 | (next & 0x3fu);
        }
        // Overlong forms, surrogates and beyond U+10FFFF are no UTF-8 either.
        constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // kSmallest[n] is the lowest code point that needs n bytes. For example, C0 80 decodes to
        // 0, which is below 0x80, and is refused as overlong.
        if (code < kSmallest[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> readSources(std::string_view text, std::vector<double>& sources)
{
    const std::string quoted = "--sources: '" + std::string(text) + "'";
    // The list is cleared first, so a repeated --sources replaces the earlier list instead of
    // adding to it.
    sources.clear();
    // Counted before any is read: a row grows by more than half a megabyte a source.
    const auto count = std::count(text.begin(), text.end(), ',') + 1;
    if (count > planning::listening::kMaxSources) {
        return "--sources: " + std::to_string(count) + " directions; a row takes at most " +
               std::to_string(planning::listening::kMaxSources);
    }
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        // Without a further comma, the last item runs to the end of the text.
        std::string_view item = text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
        // The minus is stripped here and applied again after readLength, which takes no sign:
        // '-12.5' reads as 12.5 and then becomes -12.5.
        const bool negative = !item.empty() && item.front() == '-';
        if (negative) {
            item.remove_prefix(1);
        }
        // Digits with an optional point, read as a typed length is (no sign, exponent or blank).
        const bool digits = !item.empty() && std::all_of(item.begin(), item.end(),
                                                         [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
        const planning::Length value = digits ? planning::readLength(item) : planning::Length{};
        // Only NotANumber and OutOfRange end the read. NotAbove0 is let through, because
        // directions of 0 and below are valid here.
        if (value.error == planning::LengthError::NotANumber || value.error == planning::LengthError::OutOfRange) {
            return quoted + " is not a list of directions in degrees such as -30,0,30";
        }
        const double degrees = negative ? -value.metres : value.metres;
        // Because the sign is applied only after reading, this bound is checked on the signed
        // value.
        if (degrees < -90.0 || degrees > 90.0) {
            return quoted + " holds a direction outside -90 to 90 degrees";
        }
        sources.push_back(degrees);
        // The item without a comma after it ends the list and the read.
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
    // rfind takes the last '=', so 'a=b.wav=-30' is the take 'a=b.wav' at -30. An '=' at the very
    // start leaves no file name and is refused.
    const size_t equals = text.rfind('=');
    if (equals == std::string_view::npos || equals == 0) {
        return quoted + " is not TAKE=DEG, a sound file and its direction in degrees such as violins.wav=-30";
    }
    std::string_view degrees = text.substr(equals + 1);
    // Sign and digits are handled the same way as a --sources item: the minus is stripped, and the
    // number is read as a typed length.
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
    // The limit is checked before adding, so the list holds at most kMaxTakes takes.
    if (takes.size() == static_cast<size_t>(planning::takes::kMaxTakes)) {
        return "--place: more than 16 takes; at most 16 sound at once";
    }
    // Only the file name is stored; nothing is opened while parsing.
    takes.push_back({std::string(text.substr(0, equals)), direction});
    return std::nullopt;
}

// Pair A: "40,0,0", spacing, axis angle and pattern, each a whole number within its range.
std::optional<std::string> readCompare(std::string_view text, std::optional<planning::PairSetting>& compare)
{
    // readPairTriple alone decides whether the text is valid. The code after it only chooses the
    // clearer of two messages when the text is refused.
    compare = planning::readPairTriple(text);
    if (compare) {
        return std::nullopt;
    }
    // Three whole numbers that only lie outside their ranges are told so.
    const std::string quoted = "--compare: '" + std::string(text) + "'";
    int parts = 0;
    bool numbers = true;
    // Counts the comma-separated parts, trimming blanks and one leading minus from each, and
    // checks whether every part is digits. So a refused '500,0,0' or '40,-5,0' counts as three
    // numbers, while '40,0' or '40,x,0' does not.
    for (size_t from = 0;; ++parts) {
        const size_t comma = text.find(',', from);
        std::string_view part = text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        if (!part.empty() && part.front() == '-') {
            part.remove_prefix(1);
        }
        numbers = numbers && allDigits(part);
        if (comma == std::string_view::npos) {
            // The last part has no comma after it. It is counted here, because the loop's ++parts
            // runs only when the loop goes on.
            ++parts;
            break;
        }
        from = comma + 1;
    }
    if (parts == 3 && numbers) {
        return quoted + " lies outside the ranges: spacing 0-300, axis angle 0-180, pattern 0-4";
    }
    return quoted + " is not MICAB,MICALPHA,PATTERN, three whole numbers such as 40,0,0";
}

bool hasExtension(std::string_view file, std::string_view extension)
{
    // Lowercases only the file's characters before comparing them with the extension, so
    // 'CHART.SVG' matches '.svg'. The extension passed in must already be lowercase.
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
    // The --compare checks run first, so their messages take the place of the general ones below.
    if (o.compare) {
        if (stage || nearest) {
            return "--compare sets pair A beside one given pair B; --nearest and --width/--distance choose pairs "
                   "themselves and do not go with it";
        }
        if (o.angle100.given || o.angle75.given) {
            return "--angle100 and --angle75 select table rows; they do not go with --compare";
        }
        if (!(o.spacingCm.single() && o.axisAngleDeg.single() && o.pattern.single())) {
            return "--compare sets pair A beside one pair B: give --micab N --micalpha N --pattern N";
        }
        if (!o.chartFile.empty() && !o.curve) {
            return "--compare draws the two pairs' curves: --chart goes with --curve here";
        }
        // Each source sounds twice, once for each pair.
        if (o.sourcesDeg.size() > static_cast<size_t>(planning::listening::kMaxSources / 2)) {
            return "--sources: " + std::to_string(o.sourcesDeg.size()) +
                   " directions; compared, each sounds twice and a row takes at most " +
                   std::to_string(planning::listening::kMaxSources / 2);
        }
    }
    // sampleRateGiven, not the rate's value, is tested, so --rate 44100 without --listen is
    // refused even though it is the default.
    if ((o.headphones || !o.sourcesDeg.empty() || o.sampleRateGiven) && o.listenFile.empty()) {
        return "--headphones, --sources and --rate go with --listen";
    }
    if (!o.takes.empty() && o.listenFile.empty()) {
        return "--place goes with --listen";
    }
    if (!o.sourcesDeg.empty() && !o.takes.empty()) {
        return "--place and --sources both give what the pair hears; give one";
    }
    // --listen is judged before --nearest and --curve, so a mix of them gets this message.
    if (!o.listenFile.empty()) {
        if (stage || nearest || o.curve || !o.chartFile.empty() || o.angle100.given || o.angle75.given) {
            return "--listen writes one pair's row of sources or takes and goes only with --micab, --micalpha, "
                   "--pattern, --headphones, --sources, --place, --rate and --compare";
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
        // One of --width and --distance came without the other.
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
    // With neither --curve nor --chart the answer is the table, and the range filters stay for it.
    if (!o.curve && o.chartFile.empty()) {
        o.answer = Answer::Table;
        return std::nullopt;
    }
    // Under --compare the earlier checks already required one pair B and --curve alongside
    // --chart, so the checks below are skipped.
    if (o.compare) {
        o.answer = o.chartFile.empty() ? Answer::Curve : Answer::Chart;
        return std::nullopt;
    }
    if (o.angle100.given || o.angle75.given) {
        return "--angle100 and --angle75 select table rows; they do not go with --curve or --chart";
    }
    if (o.curve && !(o.spacingCm.single() && o.axisAngleDeg.single() && o.pattern.single())) {
        return "--curve needs exactly one configuration: --micab N --micalpha N --pattern N";
    }
    // A chart without --curve is the pattern chart, which shows a single pattern.
    if (!o.curve && !o.pattern.single()) {
        return "--chart needs one pattern: --pattern N";
    }
    // One value each marks a configuration; ranges show only those configurations.
    const bool marked = o.spacingCm.single() && o.axisAngleDeg.single();
    // Refused when one of the two is a single value and the other is not, as in --micab 40
    // --micalpha 0-90. That is neither a marked pair nor two ranges.
    if (!o.curve && !marked && (o.spacingCm.single() || o.axisAngleDeg.single())) {
        return "--chart marks one configuration, given with both --micab N and --micalpha N, or shows ranges of "
               "them, --micab A-B and --micalpha A-B";
    }
    // With --curve, Chart draws the curve; otherwise it draws the pattern chart.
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
    // --nearest is read like the ranged options but into a local Choice. Only the first value of
    // its range is kept, as wantedDeg.
    Choice nearest{{0, 2 * model::kLastSourceAngleDeg}};
    bool width = false;
    bool distance = false;
    struct Ranged {
        std::string_view name;
        Choice* choice;
        int max;
    };
    // Each whole-number option with its upper limit, which readChoice uses to fill the Choice it
    // points to.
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
        // Any argument after '--' is refused, so '--' can only come last.
        if (optionsEnded) {
            return "'" + std::string(arg) + "' after '--': sra-table takes options only, no other arguments";
        }
        // "--" ends the options (the GNU convention); sra-table takes no other arguments.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // -h is the only short form. Other single-dash arguments fail the prefix test below.
        if (arg == "-h") {
            o.answer = Answer::Help;
            return o;
        }
        // With '--' handled above, a name needs at least one character after the two dashes; '-x'
        // and plain words fail here.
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
            // Help and version return at once, so later arguments are not checked, even invalid
            // ones.
            o.answer = name == "help" ? Answer::Help : Answer::Version;
            return o;
        }
        const auto option =
            std::find_if(std::begin(ranged), std::end(ranged), [&](const Ranged& r) { return r.name == name; });
        if (option == std::end(ranged) && name != "chart" && name != "width" && name != "distance" &&
            name != "listen" && name != "sources" && name != "place" && name != "rate" && name != "compare") {
            return "unknown option '" + std::string(arg) + "'";
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken as the value even when it starts with '--'. For example,
            // --chart --curve names a file '--curve', which then fails the extension test.
            value = argv[++i];
        } else {
            return dashed + " needs a value";
        }
        // Only file names are tested, because only they are handed on as file paths.
        if ((name == "chart" || name == "listen") && !validUtf8(value)) {
            return dashed + ": the file name is not valid UTF-8; give it in UTF-8, so that it is written as given";
        }
        if (name == "chart") {
            o.chartFile = value;
            // hasExtension ignores case in the file name, so '.PNG' is accepted.
            if (!hasExtension(o.chartFile, ".svg") && !hasExtension(o.chartFile, ".png")) {
                return "--chart: '" + o.chartFile + "' does not end in .svg or .png";
            }
            continue;
        }
        if (name == "listen") {
            o.listenFile = value;
            planning::audiofile::Format format{};
            // Only the extension test matters here; the format that is found is not kept.
            if (!planning::audiofile::formatOf(o.listenFile, format)) {
                return "--listen: '" + o.listenFile + "' does not end in .wav or .flac";
            }
            continue;
        }
        if (name == "rate") {
            // allDigits runs first, because from_chars would accept a leading minus; '-44100' and
            // '+44100' both fail.
            const auto rate = allDigits(value) ? digitsValue(value) : std::nullopt;
            if (!rate || !planning::listening::supportedRate(*rate)) {
                return "--rate: '" + std::string(value) + "' is not 44100 or 48000";
            }
            o.sampleRate = *rate;
            // Recorded separately so that chooseAnswer can tell a given --rate from the default.
            o.sampleRateGiven = true;
            continue;
        }
        if (name == "compare") {
            if (auto error = readCompare(value, o.compare)) {
                return std::move(*error);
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
        // option cannot be the end of ranged here, because every name outside it has returned or
        // continued above. rangeAllowed is false only for --nearest.
        if (auto error = readChoice(name, value, option->max, option->choice != &nearest, *option->choice)) {
            return std::move(*error);
        }
    }
    // Without --nearest this keeps the default start of nearest's range, 0.
    o.wantedDeg = nearest.range.first;
    // Combinations are judged only after every argument is read, so the order of the options does
    // not change which answer is chosen.
    if (auto error = chooseAnswer(o, nearest.given, width, distance)) {
        return std::move(*error);
    }
    return o;
}

} // namespace cli
