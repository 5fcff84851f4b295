// Whether two automata accept the same byte strings, and if not, the
// string that shows it.
#pragma once

#include <cstddef>
#include <string>

#include "core/CompiledAutomaton.h"

namespace morvane {

// The most pairs of states one comparison holds, about 30 bytes each
// (some 120 MB at most). Pairs are only stored as the search reaches them,
// so automata of thousands of states compare far below this; two huge
// automata whose product would exceed it are refused rather than left to
// exhaust memory.
inline constexpr std::size_t kMaxComparedPairs = std::size_t{1} << 22;

enum class TComparisonVerdict {
  Equivalent,  // every byte string gets the same verdict from both
  Differs,     // Witness is accepted by exactly one of them
  TooLarge,    // more than the allowed pairs of states would be needed
};

struct TLanguageComparison {
  TComparisonVerdict Verdict = TComparisonVerdict::Equivalent;
  // For Differs: a shortest string on which the two differ, and the least
  // in byte order (bytes compared as unsigned) among the shortest, so the
  // answer is the same on every run. "" when the empty string differs.
  std::string Witness;
  // How many pairs of states the search reached.
  std::size_t PairsReached = 0;
};

// Compares the languages of `first` and `second`: a string is accepted
// exactly when its run ends with "String ACCEPTED!"; every other ending,
// and any string for an automaton without states, is a rejection.
//
// Breadth-first search over pairs of states (a stopped run being a state
// of its own) from the pair of start states, stepping once per class of
// bytes that both automata treat alike, in increasing order of the class's
// least byte. The first pair found whose two end verdicts differ ends the
// search, and the path that found it is the witness. Time is linear in the
// pairs reached times the classes; memory linear in the pairs reached, at
// most `maxPairs`.
[[nodiscard]] TLanguageComparison CompareLanguages(
    const TCompiledAutomaton& first, const TCompiledAutomaton& second,
    std::size_t maxPairs = kMaxComparedPairs);

}  // namespace morvane
