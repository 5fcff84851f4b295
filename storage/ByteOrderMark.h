// Text that starts with a byte-order mark, read the way the Windows profile
// functions read it: as Unicode, turned into the 8-bit code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// When `bytes` starts with a byte-order mark, the text after the mark as
// Windows-1252 bytes; nothing for bytes without a mark, which are read as
// they stand. The marks:
//   EF BB BF  UTF-8
//   FF FE     UTF-16 little-endian
//   FE FF     UTF-16 big-endian
// Every character becomes its Windows-1252 byte: U+0000 to U+007F and
// U+00A0 to U+00FF stand for themselves, the 27 characters of 0x80 to 0x9F
// ("€" U+20AC is 0x80) have their bytes, and so do U+0081, U+008D, U+008F,
// U+0090 and U+009D, which Windows maps to the five bytes left free there.
// Any other character, and every broken sequence (a stray or missing UTF-8
// continuation byte, an overlong or surrogate form, a lone UTF-16
// surrogate, an odd last byte), becomes one "?". The result is never longer
// than the text after the mark.
[[nodiscard]] std::optional<std::string> DecodeMarkedText(
    std::string_view bytes);

// The character Windows-1252 byte `byte` stands for, by the table above
// (the five free bytes giving their C1 controls).
[[nodiscard]] char32_t Windows1252Character(unsigned char byte);

}  // namespace morvane
