// --import and --export: automata in the formats of other tools.
#pragma once

#include "tools/AnalysisCommand.h"
#include "tools/LineWriter.h"
#include "tools/RunOptions.h"

namespace morvane {

// True for the modes RunExchangeCommand runs.
[[nodiscard]] bool IsExchangeMode(TRunMode mode);

// --import writes the .dfa text of the file's automaton, --export the
// automaton in the format; a refusal names the file: "FILE: line 4: ...".
// TikZ and .jff place the states on a circle, state 1 on its left, as
// morvane-run has no diagram layout of its own.
[[nodiscard]] TCommandOutcome RunExchangeCommand(const TRunOptions& options,
                                                 TLineWriter& out);

}  // namespace morvane
