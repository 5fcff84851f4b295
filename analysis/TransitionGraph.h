// The states of one automaton as a graph, for the questions that follow
// its edges forwards (which states a run reaches) or backwards (from which
// states a run can still be accepted).
#pragma once

#include <cstdint>
#include <vector>

#include "core/CompiledAutomaton.h"

namespace morvane {

// An edge from s to t for every column that some byte follows and whose
// cell in state s goes to state t. Columns that no byte follows are never
// read by a run and give no edge; neither do cells that stop a run.
// Vectors indexed by state have StateCount() + 1 entries, entry 0 unused.
class TTransitionGraph {
 public:
  explicit TTransitionGraph(const TCompiledAutomaton& automaton);

  [[nodiscard]] int StateCount() const { return stateCount_; }
  // The columns some byte follows, in increasing order.
  [[nodiscard]] const std::vector<int>& UsedColumns() const { return used_; }

  // The states a run from state 1 can reach (state 1 included).
  [[nodiscard]] std::vector<bool> ReachableFromStart() const;
  // The states from which some input ends accepted (accepting states
  // included).
  [[nodiscard]] std::vector<bool> CanAccept() const;

  // The states with an edge into `state`, once for each such edge.
  [[nodiscard]] const std::uint32_t* PredecessorsBegin(int state) const {
    return predecessors_.data() +
           firstPredecessor_[static_cast<std::size_t>(state)];
  }
  [[nodiscard]] const std::uint32_t* PredecessorsEnd(int state) const {
    return predecessors_.data() +
           firstPredecessor_[static_cast<std::size_t>(state) + 1];
  }
  // The states `state` has an edge to, once for each used column.
  [[nodiscard]] std::vector<int> Successors(int state) const;

 private:
  const TCompiledAutomaton& automaton_;
  int stateCount_;
  std::vector<int> used_;
  // Predecessors of state s: predecessors_[firstPredecessor_[s] ..
  // firstPredecessor_[s + 1]).
  std::vector<std::uint32_t> firstPredecessor_;
  std::vector<std::uint32_t> predecessors_;
};

}  // namespace morvane
