// The bytes that a set of automata cannot tell apart, and the one step
// rule every analysis follows.
//
// Two bytes are alike when every automaton of the set sends them to the
// same column, or both to no column. Alike bytes lead every state to the
// same place, so an analysis steps once per class instead of once per
// byte; the class's least byte stands for it, which keeps every string an
// analysis builds the least in byte order among its alike strings.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/CompiledAutomaton.h"

namespace morvane {

// State 0 stands for a run that has stopped: on a byte no header covers,
// on an "" or "Error" cell, or on a cell naming no state. A stopped run
// rejects, whatever follows.
inline constexpr int kStopped = 0;

// The state a run in `state` reaches on a byte of `column` (0 for a byte
// no header covers), or kStopped.
[[nodiscard]] inline int NextState(const TCompiledAutomaton& automaton,
                                   int state, int column) {
  const TCellTarget target = automaton.Target(state, column);
  return target.Action == TCellAction::GoTo ? target.Number : kStopped;
}

// Whether a run whose input ends in `state` is accepted; never for
// kStopped.
[[nodiscard]] inline bool EndAccepts(const TCompiledAutomaton& automaton,
                                     int state) {
  return automaton.EndOf(state).Accepts;
}

// One class of alike bytes: its least byte and the column it follows in
// each automaton, in the order the automata were given.
struct TByteClass {
  unsigned char Least = 0;
  std::vector<int> Columns;
};

// The classes of alike bytes for `automata`, by increasing least byte.
// Every byte 0-255 belongs to exactly one class.
[[nodiscard]] std::vector<TByteClass> ByteClasses(
    std::initializer_list<const TCompiledAutomaton*> automata);

}  // namespace morvane
