#include "storage/ByteOrderMark.h"

#include <array>
#include <cstdint>

#include "storage/Utf8.h"

namespace morvane {
namespace {

// The character each byte 0x80 to 0x9F of Windows-1252 stands for. The five
// bytes the code page leaves free map to the C1 controls of the same value,
// as Windows maps them.
constexpr std::array<char32_t, 32> kBytes80To9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kNoByte = '?';

char Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kBytes80To9F.size(); ++i) {
    if (kBytes80To9F[i] == c) return static_cast<char>(0x80 + i);
  }
  return kNoByte;
}

// UTF-8 as the Unicode standard defines it: a broken sequence stands for
// one character, and ends before the first byte that cannot continue it,
// which then starts the next character.
std::string FromUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    ++i;
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      continue;
    }
    const TUtf8Lead form = Utf8Lead(lead);
    if (form.Length == 0) {
      out += kNoByte;
      continue;
    }
    const int length = static_cast<int>(form.Length);
    unsigned char low = form.Low;
    unsigned char high = form.High;
    char32_t c = lead & (0x7F >> length);
    bool whole = true;
    for (int k = 1; k < length; ++k) {
      const bool continues = i < text.size() &&
                             static_cast<unsigned char>(text[i]) >= low &&
                             static_cast<unsigned char>(text[i]) <= high;
      if (!continues) {
        whole = false;
        break;
      }
      const auto next = static_cast<unsigned char>(text[i]);
      c = (c << 6) | (next & 0x3F);
      ++i;
      low = 0x80;
      high = 0xBF;
    }
    out += whole ? Windows1252Byte(c) : kNoByte;
  }
  return out;
}

std::string FromUtf16(std::string_view text, bool bigEndian) {
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const auto first =
        static_cast<char32_t>(static_cast<unsigned char>(text[i]));
    const auto second =
        static_cast<char32_t>(static_cast<unsigned char>(text[i + 1]));
    return bigEndian ? (first << 8) | second : (second << 8) | first;
  };
  const auto isHigh = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto isLow = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };

  std::string out;
  out.reserve(text.size() / 2 + 1);
  std::size_t i = 0;
  while (i + 1 < text.size()) {
    const char32_t unit = unitAt(i);
    i += 2;
    if (isHigh(unit) && i + 1 < text.size() && isLow(unitAt(i))) {
      i += 2;  // a character beyond U+FFFF: no byte of the code page
      out += kNoByte;
    } else if (isHigh(unit) || isLow(unit)) {
      out += kNoByte;
    } else {
      out += Windows1252Byte(unit);
    }
  }
  if (i < text.size()) out += kNoByte;
  return out;
}

}  // namespace

std::optional<std::string> DecodeMarkedText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return FromUtf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), true);
  return std::nullopt;
}

char32_t Windows1252Character(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kBytes80To9F[byte - 0x80u];
  return byte;
}

}  // namespace morvane
