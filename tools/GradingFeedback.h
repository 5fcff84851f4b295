// The lines a comparison adds for a grader: the strings a file gets wrong
// (--feedback), the one-change hint, the score (--score) and the size
// check (--max-states).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"

namespace morvane {

// Up to `k` lines each way, "  accepts "S", which REFERENCE rejects" then
// "  rejects "S", which REFERENCE accepts", and the hint's line:
//   one change makes it equivalent: State 3, "Digit": State 2 instead of Error
[[nodiscard]] std::vector<std::string> FeedbackLines(
    const TDfaDocument& doc, const TCompiledAutomaton& file,
    const TCompiledAutomaton& reference, const std::string& referenceName,
    unsigned long long k);

// The score of `file` against `reference`, 0 to 100, by the density of the
// strings it gets wrong (analysis/Feedback.h); nullopt when the two are too
// large to compare.
[[nodiscard]] std::optional<int> ScoreOf(const TCompiledAutomaton& file,
                                         const TCompiledAutomaton& reference);

// The states a run from state 1 reaches in `doc`.
[[nodiscard]] int ReachableStates(const TDfaDocument& doc);

// The minimal states of `automaton`'s language.
[[nodiscard]] std::size_t MinimalStates(const TCompiledAutomaton& automaton);

}  // namespace morvane
