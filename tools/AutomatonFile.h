// Opening the automaton files named on the command line.
//
// Every refusal's text says why without naming the file ("cannot read: No
// such file or directory", "holds no automaton (no key in its Alphabet
// section)"), as the reader gives it, so each line that shows one names
// the file in its own way: "PATH: REASON" for a command about one file,
// "PATH: cannot be graded: REASON" in a grading.
#pragma once

#include <string>

#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"
#include "storage/DfaFile.h"

namespace morvane {

// The automaton in the file at `path`, or the reader's refusal.
[[nodiscard]] TDfaReadResult LoadAutomaton(const std::string& path);

// The automaton in the file at `path` with at least one state, or the
// reader's refusal, or one of the kind NoAutomaton whose text is
// kNoStatesRefusal for an automaton without states, which no string can
// be run through.
[[nodiscard]] TDfaReadResult LoadAutomatonWithStates(const std::string& path);

// LoadAutomatonWithStates, compiled for running and grading.
[[nodiscard]] TReadResult<TCompiledAutomaton, TDfaReadFailure>
LoadRunnableAutomaton(const std::string& path);

// "PATH: REASON", the line that ends a command about one file.
[[nodiscard]] std::string FileErrorLine(
    const std::string& path, const TRefusal<TDfaReadFailure>& refusal);

}  // namespace morvane
