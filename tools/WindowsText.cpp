/*
 * Converts Windows-1252 bytes to UTF-8 one by one: each is mapped to its code point, which is then
 * encoded, or spelled as a hex escape if it falls among the C1 controls.
 */
#include "tools/WindowsText.h"

#include "storage/ByteOrderMark.h"

namespace morvane {
namespace {

// Writes at most three bytes, so `c` must be below U+10000; U+20AC becomes E2 82 AC.
void AppendCodePoint(std::string& utf8, char32_t c) {
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void AppendWindows1252AsUtf8(std::string& utf8, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const char32_t point = Windows1252Character(byte);
    // The five bytes the code page leaves free stand for no character.
    if (point >= 0x80 && point < 0xA0) {
      utf8 += "\\x";
      utf8 += kHex[byte >> 4];
      utf8 += kHex[byte & 0xF];
      continue;
    }
    AppendCodePoint(utf8, point);
  }
}

}  // namespace morvane
