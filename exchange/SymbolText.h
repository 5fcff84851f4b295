// The characters of symbols as the exchanged formats write them: UTF-8
// text, in which a byte 128-255 of an automaton is the character of the
// same number (U+0080 to U+00FF), so every byte is one character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// Appends code point `cp` (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t cp);

// The byte's character as UTF-8: itself below 128, two bytes above.
[[nodiscard]] std::string ByteText(unsigned char byte);

// The bytes a symbol's text reads, one per character, or the first
// character that is no byte (beyond U+00FF) in `beyond`. A byte that
// starts no valid UTF-8 sequence is taken as itself, so text written in a
// one-byte code page reads as it stands.
struct TSymbolBytes {
  std::string Bytes;
  std::string Beyond;  // the character beyond U+00FF, "" when none
};
[[nodiscard]] TSymbolBytes SymbolBytes(std::string_view text);

}  // namespace morvane
