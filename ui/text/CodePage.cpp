#include "ui/text/CodePage.h"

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

// The character of byte `code`.
constexpr QChar Character(unsigned char code) {
  return QChar(IsHighControlCode(code) ? kHighControls[code - 0x80]
                                       : char16_t{code});
}

// Around the code of a character that draws as nothing, as a small box:
// box-drawing characters, which no byte stands for and which the views'
// fonts and their look-alikes hold. A character taken from a fallback font
// splits a row into runs, and a trace row full of codes then costs half as
// much again to draw.
constexpr QChar kOpenCode(0x251C);   // ├
constexpr QChar kCloseCode(0x2524);  // ┤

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
  for (const char byte : bytes)
    *out++ = Character(static_cast<unsigned char>(byte));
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

bool IsInvisibleByte(unsigned char code) {
  switch (code) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
    case 0xA0:
    case 0xAD:
      return true;
    default:
      return code < 0x20;
  }
}

QString VisibleText(std::string_view bytes) {
  const auto invisible = [](char byte) {
    return IsInvisibleByte(static_cast<unsigned char>(byte));
  };
  const auto codes = std::count_if(bytes.begin(), bytes.end(), invisible);
  if (codes == 0) return FromCodePage(bytes);
  // Written in place, one pass: a trace row of an input full of such bytes
  // holds hundreds of them, and it is made again each time it is painted.
  static constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
  QString text(static_cast<qsizetype>(bytes.size()) + 3 * codes,
               Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (!IsInvisibleByte(code)) {
      *out++ = Character(code);
      continue;
    }
    *out++ = kOpenCode;
    *out++ = QChar(kHexDigits[code >> 4]);
    *out++ = QChar(kHexDigits[code & 0xF]);
    *out++ = kCloseCode;
  }
  return text;
}

QString BoxedCode(unsigned char code) {
  return kOpenCode +
         QStringLiteral("%1").arg(code, 2, 16, QChar(u'0')).toUpper() +
         kCloseCode;
}

QString VisibleCharacter(QStringView character) {
  if (character.isEmpty()) return {};
  switch (character.front().category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      break;
    default:
      return character.toString();
  }
  return kOpenCode +
         QStringLiteral("U+%1")
             .arg(character.front().unicode(), 4, 16, QChar(u'0'))
             .toUpper() +
         kCloseCode;
}

QString NoByteText(QStringView character) {
  return QStringLiteral(
             "\"%1\" is not one of the 256 characters of the Windows-1252 "
             "code page, which are all an automaton reads.")
      .arg(VisibleCharacter(character));
}

QString ShownText(std::string_view bytes) {
  if (bytes.size() <= kShownTextLength) return VisibleText(bytes);
  return VisibleText(bytes.substr(0, kShownTextLength)) + QChar(0x2026);
}
