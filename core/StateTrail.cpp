/*
 * Picks the narrowest width that holds the highest state number and puts a state back together
 * from its bytes.
 */
#include "core/StateTrail.h"

namespace morvane {

TStateTrail::TStateTrail(int stateCount)
    : width_(stateCount <= 0xFF     ? 1
             : stateCount <= 0xFFFF ? 2
                                    : 4) {}

int TStateTrail::At(std::size_t step) const {
  std::uint32_t value = 0;
  // Goes from the high byte down: at width 2, the bytes 0x2C, 0x01 give 1 * 256 + 44 = 300.
  for (std::size_t b = width_; b-- > 0;) {
    value = (value << 8) | bytes_[step * width_ + b];
  }
  return static_cast<int>(value);
}

}  // namespace morvane
