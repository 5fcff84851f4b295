// A deterministic automaton over bytes in its plainest form, the one the
// analyses that build automata (minimization, regular expressions, import)
// produce and hand on: the 256 bytes split into classes, and for every state
// and class the next state.
//
// States are numbered 1 to StateCount(); state 0 (kStopped) stands for a run
// that has stopped and rejects whatever follows, so a cell holding 0 is an
// "Error" cell. State 1 is the start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane {

struct TByteAutomaton {
  // The class of each byte, 0 to ClassCount - 1. Every class holds at least
  // one byte.
  std::array<std::uint32_t, 256> ClassOf{};
  std::uint32_t ClassCount = 1;
  // Next[s * ClassCount + c]: the state a run in state s reaches on a byte
  // of class c. Row 0 (the stopped state) is all 0. Size
  // (StateCount() + 1) * ClassCount.
  std::vector<std::uint32_t> Next = std::vector<std::uint32_t>(1, 0);
  // Accepting[s]: whether a run whose input ends in state s is accepted.
  // Accepting[0] is false. Size StateCount() + 1.
  std::vector<bool> Accepting = std::vector<bool>(1, false);

  [[nodiscard]] std::size_t StateCount() const { return Accepting.size() - 1; }
  [[nodiscard]] std::uint32_t Step(std::uint32_t state,
                                   unsigned char byte) const {
    return Next[static_cast<std::size_t>(state) * ClassCount + ClassOf[byte]];
  }
};

}  // namespace morvane
