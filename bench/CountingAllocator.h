// Peak memory of a piece of work, counted by the global operator new and
// delete of CountingAllocator.cpp, which every allocation of a benchmark
// that links it goes through.
#pragma once

#include <cstddef>

namespace morvane::bench {

// Bytes allocated and not yet freed.
[[nodiscard]] std::size_t LiveBytes();

// The most bytes live at once since it was made, above what was live then.
class TPeakMeter {
 public:
  TPeakMeter();
  [[nodiscard]] std::size_t Peak() const;

 private:
  std::size_t before_;
};

}  // namespace morvane::bench
