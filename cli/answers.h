// sra-table's answers, one function each, on standard output (the stage's angle also on standard
// error). Each returns the run's exit code: 0, or 1 when the output or the chart could not be written.
#pragma once

#include "cli/options.h"

namespace cli {

int printTable(const Options& options);
int printNearest(const Options& options);
int printStage(const Options& options);
int printCurve(const Options& options);
int drawChart(const Options& options);
int writeListening(const Options& options);
int printHelp();
int printVersion();

// The answer the options ask for.
int answer(const Options& options);

} // namespace cli
