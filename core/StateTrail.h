// The states a run visits, one per position line of its trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane {

// States stored as narrow as the automaton's state count allows: one byte a
// state up to 255 states, two up to 65535, four beyond, little-endian byte
// by byte so the layout is the same on every machine. A compiled
// automaton's Trace fills it.
class TStateTrail {
 public:
  explicit TStateTrail(int stateCount);
  [[nodiscard]] int At(std::size_t step) const;
  [[nodiscard]] std::size_t Size() const { return bytes_.size() / width_; }
  void Clear() { bytes_.clear(); }

 private:
  // Runs write their steps straight into the bytes, a width at a time.
  friend class TCompiledAutomaton;

  std::size_t width_;  // 1, 2 or 4 bytes a state
  std::vector<std::uint8_t> bytes_;
};

}  // namespace morvane
