// The subset construction: a nondeterministic automaton of nodes
// (RegexNfa.h, the form regular expressions build and imported automata
// are written in) made deterministic over classes of alike bytes.
//
// A state of the result is a set of Byte nodes a run may stand before and
// whether the run may end there. States are numbered in the order the
// construction meets them, breadth-first from state 1, classes by their
// least byte; the result is exact but not minimal. The construction stops
// once the table would exceed bounds.Cells cells or the sets it keeps
// would exceed bounds.SubsetWords words, so it is bounded in time and
// memory by those figures, never by the exponent a subset construction
// can reach.
#pragma once

#include <optional>

#include "analysis/ByteAutomaton.h"
#include "analysis/RegexAutomaton.h"
#include "analysis/RegexNfa.h"

namespace morvane {

// The deterministic automaton, or none when a bound was reached, and which
// one: the sets' words when SubsetsFull, the table's cells otherwise.
struct TSubsetResult {
  std::optional<TByteAutomaton> Automaton;
  bool SubsetsFull = false;
};

[[nodiscard]] TSubsetResult Determinize(const TRegexNfa& nfa,
                                        TRegexBounds bounds = {});

}  // namespace morvane
