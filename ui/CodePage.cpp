#include "CodePage.h"

#include <algorithm>
#include <array>

namespace {

// Characters of 0x80-0x9F. Everything else is its own code: 0x00-0x7F as in
// ASCII, 0xA0-0xFF as in Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool IsHighControlCode(char16_t c) { return c >= 0x80 && c < 0xA0; }

// The way back, one entry for every character up to the highest that has a
// byte: the byte, or 0 for none (the character U+0000 aside). A table
// rather than a search, since a pasted string may hold megabytes.
constexpr std::size_t kBackSize =
    *std::max_element(kHighControls.begin(), kHighControls.end()) + 1;
constexpr std::array<unsigned char, kBackSize> kBytes = [] {
  std::array<unsigned char, kBackSize> bytes{};
  for (std::size_t c = 0; c < 0x100; ++c)
    if (!IsHighControlCode(static_cast<char16_t>(c)))
      bytes[c] = static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    bytes[kHighControls[i]] = static_cast<unsigned char>(0x80 + i);
  return bytes;
}();

}  // namespace

QString FromCodePage(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    *out++ = QChar(IsHighControlCode(code) ? kHighControls[code - 0x80]
                                           : char16_t{code});
  }
  return text;
}

std::optional<std::string> ToCodePage(QStringView text) {
  std::string bytes(static_cast<std::size_t>(text.size()), '\0');
  char* out = bytes.data();
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    const unsigned char byte = c < kBackSize ? kBytes[c] : 0;
    if (byte == 0 && c != 0) return std::nullopt;
    *out++ = static_cast<char>(byte);
  }
  return bytes;
}

QString ShownText(std::string_view bytes) {
  if (bytes.size() <= kShownTextLength) return FromCodePage(bytes);
  return FromCodePage(bytes.substr(0, kShownTextLength)) + QChar(0x2026);
}
