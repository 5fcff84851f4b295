#include "EquivalentStates.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "Minimize.h"
#include "StatePartition.h"
#include "TransitionGraph.h"

namespace morvane {

std::vector<std::vector<int>> EquivalentStateGroups(
    const TCompiledAutomaton& automaton) {
  const std::vector<std::uint32_t> blocks =
      EquivalentStateBlocks(ByteAutomatonOf(automaton));
  const std::vector<bool> reachable =
      TTransitionGraph(automaton).ReachableFromStart();
  // Visiting states in increasing order puts each group's states in order
  // and the groups in the order of their first state.
  std::vector<std::vector<int>> groups;
  std::unordered_map<std::uint32_t, std::size_t> groupOf;
  for (int s = 1; s <= automaton.StateCount(); ++s) {
    if (!reachable[static_cast<std::size_t>(s)]) continue;
    const auto [at, fresh] =
        groupOf.try_emplace(blocks[static_cast<std::size_t>(s)], groups.size());
    if (fresh) groups.emplace_back();
    groups[at->second].push_back(s);
  }
  std::erase_if(groups, [](const std::vector<int>& g) { return g.size() < 2; });
  return groups;
}

}  // namespace morvane
