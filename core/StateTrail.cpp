#include "StateTrail.h"

namespace morvane {

TStateTrail::TStateTrail(int stateCount)
    : width_(stateCount <= 0xFF ? 1 : stateCount <= 0xFFFF ? 2 : 4) {}

void TStateTrail::Push(int state) {
  auto value = static_cast<std::uint32_t>(state);
  for (std::size_t b = 0; b < width_; ++b, value >>= 8) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  }
}

int TStateTrail::At(std::size_t step) const {
  std::uint32_t value = 0;
  for (std::size_t b = width_; b-- > 0;) {
    value = (value << 8) | bytes_[step * width_ + b];
  }
  return static_cast<int>(value);
}

}  // namespace morvane
