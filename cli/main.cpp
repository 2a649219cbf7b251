// sra-table: prints the recording angles of the model as CSV, one row per configuration, and
// answers the planning questions from the other end: which pairs give a wanted angle, which pair of
// each pattern and axis angle comes nearest to it or to the angle a stage needs, where each source
// lands between the loudspeakers, and a chart to print. `sra-table --help` lists the forms.
//
// angle75 is empty when the 75 % angle is never reached, and no --angle75 range keeps such a row;
// angle100 is 180 where full localisation is reached only at 90 degrees or not at all.

#include "cli/answers.h"
#include "cli/options.h"

#include <cstdio>
#include <string>
#include <variant>

int main(int argc, char** argv)
{
    const auto parsed = cli::parseOptions(argc, argv);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "sra-table: %s (see sra-table --help)\n", error->c_str());
        return 2;
    }
    return cli::answer(std::get<cli::Options>(parsed));
}
