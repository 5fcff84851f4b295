// Finding the bytes that end the parts of a text of short lines, such as
// the line ends of a .dfa file.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {

// Hands out, in order, the positions in a text of every byte among `Stops`.
// Lines of a .dfa file are a few bytes long: a search per line would
// mispredict its end on nearly every line, so the scanner finds every stop
// of a 64-byte block at once, as a bit mask.
template <char... Stops>
class TLineStops {
 public:
  explicit TLineStops(std::string_view text) : text_(text) { Load(0); }

  // The next stop after those already handed out, or the end of the text.
  std::size_t Next() {
    while (mask_ == 0) {
      if (base_ + kBlock >= text_.size()) return text_.size();
      Load(base_ + kBlock);
    }
    const std::size_t stop =
        base_ + static_cast<std::size_t>(std::countr_zero(mask_));
    mask_ &= mask_ - 1;
    return stop;
  }

 private:
  static constexpr std::size_t kBlock = 64;

  static bool IsStop(char c) { return ((c == Stops) || ...); }

  void Load(std::size_t base) {
    base_ = base;
    const char* block = text_.data() + base;
    const std::size_t size = std::min(kBlock, text_.size() - base);
#if defined(__SSE2__)
    if (size == kBlock) {
      mask_ = FullBlockMask(block);
      return;
    }
#endif
    mask_ = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (IsStop(block[i])) mask_ |= std::uint64_t{1} << i;
    }
  }

#if defined(__SSE2__)
  static std::uint64_t FullBlockMask(const char* block) {
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
      __m128i stops = _mm_setzero_si128();
      ((stops =
            _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)))),
       ...);
      mask |= static_cast<std::uint64_t>(
                  static_cast<unsigned>(_mm_movemask_epi8(stops)))
              << (16 * part);
    }
    return mask;
  }
#endif

  std::string_view text_;
  std::size_t base_ = 0;
  std::uint64_t mask_ = 0;
};

}  // namespace morvane
