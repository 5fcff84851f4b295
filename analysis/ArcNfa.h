// An automaton as other tools write one: states, an initial state, final
// states and arcs that each read one byte or nothing (a λ-arc), with no
// promise of determinism. Imported automata come in this form.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "analysis/ByteAutomaton.h"
#include "analysis/RegexAutomaton.h"

namespace morvane {

struct TArcNfa {
  // An arc's Byte when it reads nothing.
  static constexpr int kLambda = -1;
  struct TArc {
    std::size_t From = 0;
    std::size_t To = 0;
    int Byte = kLambda;  // 0-255, or kLambda
  };
  // States are 0 to Final.size() - 1.
  std::vector<bool> Final;
  std::size_t Initial = 0;
  std::vector<TArc> Arcs;
};

// True when no arc reads nothing and no state has two arcs that read the
// same byte into different states.
[[nodiscard]] bool IsDeterministic(const TArcNfa& nfa);

// The byte automaton of `nfa`, or none when it would pass `bounds` (and
// SubsetsFull says which, as the subset construction's result does).
//
// A deterministic `nfa` keeps its states: the initial state becomes state
// 1, the others follow in their order, each state's missing arcs stop the
// run. Any other is made deterministic by the subset construction
// (SubsetConstruction.h), whose states are numbered breadth-first from
// the initial state.
struct TArcNfaAutomaton {
  std::optional<TByteAutomaton> Automaton;
  bool SubsetsFull = false;
};
[[nodiscard]] TArcNfaAutomaton ByteAutomatonOfArcs(const TArcNfa& nfa,
                                                   TRegexBounds bounds = {});

}  // namespace morvane
