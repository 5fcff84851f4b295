// The classes of a byte automaton that no state tells apart: classes whose
// cells are equal in every state lead every run alike, so they can be one.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteAutomaton.h"

namespace morvane {

struct TAlikeClasses {
  // Per class: its group; groups are numbered by increasing least byte.
  // Classes that hold no byte belong to no group and read 0 here.
  std::vector<std::uint32_t> GroupOf;
  // Per group: its class with the least byte.
  std::vector<std::uint32_t> FirstClass;
  // Per group: whether every state stops on it (all its cells 0).
  std::vector<bool> Stops;
};

// The groups of classes of `automaton` with equal cells in every state.
// Columns are compared by a hash first, so the time is linear in the table
// unless columns are equal.
[[nodiscard]] TAlikeClasses AlikeClasses(const TByteAutomaton& automaton);

}  // namespace morvane
