/*
 * Stores an automaton's edges backwards once, on construction, and follows them forwards on
 * demand. Forward walks read the automaton's cells in the used columns; the backward walk uses the
 * predecessor array, which spares it a scan of the table for each state. Both searches keep a
 * stack of states still to expand and mark a state when pushing it, so none is expanded twice and
 * cycles end.
 */
#include "analysis/TransitionGraph.h"

#include <cstddef>

#include "analysis/ByteClasses.h"

namespace morvane {

// Keeps a reference to `automaton`, which must therefore outlive the graph.
TTransitionGraph::TTransitionGraph(const TCompiledAutomaton& automaton)
    : automaton_(automaton), stateCount_(automaton.StateCount()) {
  std::vector<bool> followed(static_cast<std::size_t>(automaton.ColumnCount()) +
                             1);
  for (int b = 0; b < 256; ++b) {
    followed[static_cast<std::size_t>(
        automaton.ColumnOf(static_cast<unsigned char>(b)))] = true;
  }
  for (int c = 1; c <= automaton.ColumnCount(); ++c) {
    if (followed[static_cast<std::size_t>(c)]) used_.push_back(c);
  }

  // Counted first, then filled, so the edges take one array.
  firstPredecessor_.assign(static_cast<std::size_t>(stateCount_) + 2, 0);
  // A state's count goes one slot past its own, so the running sums become start offsets. Edges 1
  // to 1, 1 to 2 and 2 to 2 give counts 0, 0, 1, 2 and sums 0, 0, 1, 3: state 1 owns [0, 1), state
  // 2 owns [1, 3).
  for (int s = 1; s <= stateCount_; ++s) {
    for (const int c : used_) {
      const int t = NextState(automaton, s, c);
      if (t != kStopped) ++firstPredecessor_[static_cast<std::size_t>(t) + 1];
    }
  }
  for (std::size_t s = 1; s < firstPredecessor_.size(); ++s) {
    firstPredecessor_[s] += firstPredecessor_[s - 1];
  }
  predecessors_.resize(firstPredecessor_.back());
  // The next free slot of each state, kept in a copy because filling advances it while
  // firstPredecessor_ must keep the starts. The loop below has to visit exactly the edges counted
  // above.
  std::vector<std::uint32_t> fill(firstPredecessor_.begin(),
                                  firstPredecessor_.end() - 1);
  for (int s = 1; s <= stateCount_; ++s) {
    for (const int c : used_) {
      const int t = NextState(automaton, s, c);
      if (t != kStopped) {
        predecessors_[fill[static_cast<std::size_t>(t)]++] =
            static_cast<std::uint32_t>(s);
      }
    }
  }
}

std::vector<int> TTransitionGraph::Successors(int state) const {
  std::vector<int> successors;
  for (const int c : used_) {
    const int t = NextState(automaton_, state, c);
    if (t != kStopped) successors.push_back(t);
  }
  return successors;
}

std::vector<bool> TTransitionGraph::ReachableFromStart() const {
  std::vector<bool> reached(static_cast<std::size_t>(stateCount_) + 1);
  // Without states the vector holds entry 0 alone, and marking state 1 would write past its end.
  if (stateCount_ == 0) return reached;
  std::vector<int> pending{1};
  reached[1] = true;
  while (!pending.empty()) {
    const int s = pending.back();
    pending.pop_back();
    for (const int c : used_) {
      const int t = NextState(automaton_, s, c);
      if (t != kStopped && !reached[static_cast<std::size_t>(t)]) {
        reached[static_cast<std::size_t>(t)] = true;
        pending.push_back(t);
      }
    }
  }
  return reached;
}

std::vector<bool> TTransitionGraph::CanAccept() const {
  std::vector<bool> live(static_cast<std::size_t>(stateCount_) + 1);
  std::vector<int> pending;
  for (int s = 1; s <= stateCount_; ++s) {
    if (EndAccepts(automaton_, s)) {
      live[static_cast<std::size_t>(s)] = true;
      pending.push_back(s);
    }
  }
  while (!pending.empty()) {
    const int t = pending.back();
    pending.pop_back();
    for (auto p = PredecessorsBegin(t); p != PredecessorsEnd(t); ++p) {
      if (!live[*p]) {
        live[*p] = true;
        pending.push_back(static_cast<int>(*p));
      }
    }
  }
  return live;
}

}  // namespace morvane
