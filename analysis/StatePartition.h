// Which states of a byte automaton accept the same language, found once
// for every analysis that merges or reports equivalent states.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteAutomaton.h"

namespace morvane {

// The block of every state 0 to StateCount(): two states share a block
// exactly when the same byte strings, read from each, end accepted. The
// stopped state 0 accepts nothing, so every state from which no input ends
// accepted shares its block. Blocks are numbered from 0 in no particular
// order; every state is judged, reached from state 1 or not.
//
// Hopcroft's partition refinement over the classes: start from the
// accepting and the other states, and split blocks by the states that
// lead into a block on a class until no split is left. A block, once
// split, goes back to the work list only by its smaller half, so each
// state and class is taken up at most log2(StateCount() + 1) times: time
// O(n k log n) for n states and k classes, memory about 12 bytes a cell.
[[nodiscard]] std::vector<std::uint32_t> EquivalentStateBlocks(
    const TByteAutomaton& automaton);

}  // namespace morvane
