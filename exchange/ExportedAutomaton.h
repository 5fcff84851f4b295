// A document as the exchanged formats write automata: states numbered
// from 0 ("State 1" is 0, the initial state), the accepting ones, and one
// arc per state and byte whose cell leads to a state. Cells that stop a
// run ("Error", "", a cell naming no state) and the bytes no entry covers
// give no arc, so the result is a partial DFA, which every format allows;
// entries that are classes expand to their bytes, since the formats have
// no classes.
#pragma once

#include <cstddef>
#include <vector>

#include "core/DfaDocument.h"

namespace morvane {

struct TExportedAutomaton {
  struct TArc {
    std::size_t From = 0;
    std::size_t To = 0;
    unsigned char Byte = 0;
  };
  std::vector<bool> Final;  // by state; its size is the number of states
  std::vector<TArc> Arcs;   // by state, then byte
};

[[nodiscard]] TExportedAutomaton ExportedAutomatonOf(const TDfaDocument& doc);

// The bytes that some arc reads, in increasing order.
[[nodiscard]] std::vector<unsigned char> BytesRead(
    const TExportedAutomaton& automaton);

// Where a state is drawn, in centimetres, y growing upwards.
struct TStatePlace {
  double X = 0;
  double Y = 0;
};

// The states on a circle, state 0 on its left and the others clockwise,
// spaced about 2.5 cm apart: the placement of a program that has no
// diagram layout at hand.
[[nodiscard]] std::vector<TStatePlace> CirclePlaces(std::size_t states);

}  // namespace morvane
