// Two automata run side by side: the pairs of states that runs of both
// reach from their start states together, a stopped run being a state of
// its own, and the step of each pair on each class of alike bytes. The
// analyses that look at where two languages differ (counterexamples,
// scores) walk this product instead of stepping the automata themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/LanguageComparison.h"
#include "core/CompiledAutomaton.h"

namespace morvane {

struct TProductAutomaton {
  // The classes of alike bytes by increasing least byte: each class's
  // least byte and how many bytes it holds.
  std::vector<unsigned char> Least;
  std::vector<std::uint32_t> Weight;
  // The class of each byte.
  std::array<std::uint32_t, 256> ClassOf{};
  // Pair 0 is the pair of start states; the others follow in the order a
  // breadth-first search meets them, trying the classes in order. The
  // pair of two stopped runs is one of them when a run reaches it.
  // Next[p * ClassCount() + c]: the pair pair p reaches on class c.
  std::vector<std::uint32_t> Next;
  // Per pair: whether a run ending there is accepted by the first and by
  // the second automaton.
  std::vector<bool> FirstAccepts;
  std::vector<bool> SecondAccepts;
  // More than the allowed pairs would be needed; the rest is then empty.
  bool TooLarge = false;

  [[nodiscard]] std::size_t ClassCount() const { return Least.size(); }
  [[nodiscard]] std::size_t PairCount() const { return FirstAccepts.size(); }
  [[nodiscard]] std::uint32_t Step(std::size_t pair, std::size_t c) const {
    return Next[pair * ClassCount() + c];
  }
};

// The product of `first` and `second` (an automaton without states runs
// as one that has stopped). Time and memory linear in the pairs reached
// times the classes; refused (TooLarge) past `maxPairs` pairs.
[[nodiscard]] TProductAutomaton ProductOf(
    const TCompiledAutomaton& first, const TCompiledAutomaton& second,
    std::size_t maxPairs = kMaxComparedPairs);

// Which pairs some string leads from to a pair for which `target` holds
// (those pairs included). Linear in the steps of `product`.
[[nodiscard]] std::vector<bool> PairsLeadingTo(const TProductAutomaton& product,
                                               const std::vector<bool>& target);

}  // namespace morvane
