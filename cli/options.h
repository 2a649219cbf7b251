// sra-table's command line, read in one place: every option, its value and which options go
// together. The answers (answers.h) take the result and never look at the arguments again.
#pragma once

#include "model/searchgrid.h"
#include "planning/compare.h"
#include "planning/takes.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli {

// What the run answers.
enum class Answer {
    Table,   // the CSV table, perhaps restricted and filtered by angle
    Nearest, // --nearest A
    Stage,   // --width W --distance D
    Curve,   // --curve as CSV
    Chart,   // --chart FILE, the pattern chart or with --curve the curve chart
    Listen,  // --listen FILE, the pair's row of sources, or the takes placed with --place, as a sound file
    Help,
    Version,
};

// A whole number or a range, "N" or "A-B"; an option not given covers its whole range.
struct Choice {
    model::Range range;
    bool given = false;

    bool single() const { return given && range.first == range.last; }
    bool holds(int value) const { return value >= range.first && value <= range.last; }
};

struct Options {
    Answer answer = Answer::Table;
    Choice spacingCm{{0, model::kMaxSpacingCm}};
    Choice axisAngleDeg{{0, model::kMaxAxisAngleDeg}};
    Choice pattern{{0, model::kPatternCount - 1}};
    Choice angle100{{0, 2 * model::kLastSourceAngleDeg}};
    Choice angle75{{0, 2 * model::kLastSourceAngleDeg}};
    int wantedDeg = 0;                        // Nearest
    double widthM = 0.0;                      // Stage
    double distanceM = 0.0;                   // Stage
    bool curve = false;                       // Curve, or Chart of the curve
    std::string chartFile;                    // Chart
    std::string listenFile;                   // Listen
    bool headphones = false;                  // Listen: for headphones instead of loudspeakers
    std::vector<double> sourcesDeg;           // Listen: the row, or empty for the default one
    std::vector<planning::takes::Take> takes; // Listen: takes placed at their directions instead of the row
    int sampleRate = 44100;                   // Listen: 44100 or 48000
    bool sampleRateGiven = false;
    // Pair A, compared with the pair the single --micab, --micalpha and --pattern give (B): in the
    // table's rows, the curve's columns, the curve chart and the listening file.
    std::optional<planning::PairSetting> compare;
};

// The options of one run, or the one-line text of what is wrong with them (without the program's
// name). --help and --version end the reading where they stand; "--" ends the options, and
// sra-table takes no other arguments. An option given twice counts as given last, every option alike.
std::variant<Options, std::string> parseOptions(int argc, const char* const* argv);

// The text of --help.
std::string_view helpText();

} // namespace cli
