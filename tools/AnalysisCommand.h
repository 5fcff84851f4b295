// The commands of morvane-run that judge whole automata rather than trace
// strings: --expect, --against and --against-regex grade files, --check and
// --accepted look into one, --minimize rewrites one, --from-regex writes a
// regular expression's automaton.
#pragma once

#include <string>

#include "tools/LineWriter.h"
#include "tools/RunOptions.h"

namespace morvane {

// How a command ended: its exit status, and for status 2 the error line
// (without the program's name) that goes to standard error.
struct TCommandOutcome {
  int Status = 0;  // 0 all passed, 1 something failed, 2 trouble
  std::string Error;
  // A line for standard error that reports rather than complains, as
  // --minimize's "FILE: 7 states, 12 entries -> 4 states, 2 entries".
  std::string Note{};
};

// True for the modes RunAnalysisCommand runs.
[[nodiscard]] bool IsAnalysisMode(TRunMode mode);

// Runs the command of `options` (an analysis mode), writing its results to
// `out`. Output that fails stops the command; the caller reports it.
[[nodiscard]] TCommandOutcome RunAnalysisCommand(const TRunOptions& options,
                                                 TLineWriter& out);

}  // namespace morvane
