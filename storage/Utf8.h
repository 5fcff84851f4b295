// The one rule of well-formed UTF-8, for every reader of it: the byte-order
// mark's decoder and the window's display of file names.
#pragma once

#include <cstddef>
#include <string_view>

namespace morvane {

// What a sequence's first byte says: its length (1 for ASCII, 0 for a byte
// that starts no sequence: a continuation byte, C0, C1, F5 to FF) and the
// range its second byte must fall in, which rules out overlong forms,
// surrogates and values past U+10FFFF. Later bytes are 80 to BF.
struct TUtf8Lead {
  std::size_t Length = 0;
  unsigned char Low = 0x80;
  unsigned char High = 0xBF;
};

[[nodiscard]] TUtf8Lead Utf8Lead(unsigned char lead);

// The length of the well-formed sequence at the start of `bytes`, or 0
// when there is none there (a broken or cut-off sequence, or no bytes).
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view bytes);

}  // namespace morvane
