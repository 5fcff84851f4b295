// States that could be one: reached by a run, and accepting the same byte
// strings from there, so merging them changes nothing a run does.
#pragma once

#include <vector>

#include "CompiledAutomaton.h"

namespace morvane {

// Each group of two or more states that a run from state 1 reaches and
// that accept the same language (StatePartition.h), states in increasing
// order, groups in the order of their first state. Reached states from
// which nothing is accepted accept the same (empty) language, so they form
// a group too.
[[nodiscard]] std::vector<std::vector<int>> EquivalentStateGroups(
    const TCompiledAutomaton& automaton);

}  // namespace morvane
