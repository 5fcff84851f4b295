#include "ui/text/TypedByte.h"

#include <string>
#include <vector>

#include "storage/EscapedText.h"
#include "ui/text/CodePage.h"

namespace {

TTypedByte Refused(QString why) { return {std::nullopt, std::move(why)}; }

// The length of the character that starts at `at`: 2 for a surrogate pair,
// which is one character, 1 for anything else.
qsizetype CharacterLength(QStringView text, qsizetype at) {
  return text[at].isHighSurrogate() && at + 1 < text.size() &&
                 text[at + 1].isLowSurrogate()
             ? 2
             : 1;
}

// The bytes of `typed` with its escapes read, or why they cannot be read.
struct TReadBytes {
  std::string Bytes;
  QString Refusal;
};

// The escapes are those of every one-line string (storage/EscapedText.h),
// read from the typed characters' bytes in the code page.
TReadBytes ReadEscapes(QStringView typed) {
  std::string bytes;
  std::vector<qsizetype> characterAt;  // where each byte's character starts
  for (qsizetype at = 0; at < typed.size();) {
    const QStringView character = typed.mid(at, CharacterLength(typed, at));
    const std::optional<std::string> byte = ToCodePage(character);
    if (!byte) return {{}, NoByteText(character)};
    bytes += *byte;
    characterAt.insert(characterAt.end(), byte->size(), at);
    at += character.size();
  }
  TReadBytes read;
  const morvane::TUnescaped unescaped = morvane::ReadEscapes(bytes, read.Bytes);
  switch (unescaped.Fault) {
    case morvane::TEscapeFault::None:
      return read;
    case morvane::TEscapeFault::TrailingBackslash:
      return {{},
              QStringLiteral("A \\ at the end begins no escape; \\\\ "
                             "stands for a backslash.")};
    case morvane::TEscapeFault::BadHex:
      return {{},
              QStringLiteral("\\x takes two hexadecimal digits, as in "
                             "\\x5F.")};
    case morvane::TEscapeFault::UnknownEscape: {
      const qsizetype at = characterAt[unescaped.At + 1];
      return {{},
              QStringLiteral("Unknown escape \\%1: the escapes are \\t, \\\\ "
                             "and \\xHH.")
                  .arg(VisibleCharacter(
                      typed.mid(at, CharacterLength(typed, at))))};
    }
  }
  return read;
}

}  // namespace

TTypedByte ReadTypedByte(QStringView typed) {
  if (typed.isEmpty()) {
    return Refused(QStringLiteral(
        "Type one character, or \\xHH for the byte of hexadecimal code HH "
        "(\\t for a tab, \\\\ for a backslash)."));
  }
  // One character is itself, so a lone backslash is one.
  const bool oneCharacter = CharacterLength(typed, 0) == typed.size();
  TReadBytes read;
  if (oneCharacter) {
    const std::optional<std::string> byte = ToCodePage(typed);
    if (!byte) return Refused(NoByteText(typed));
    read.Bytes = *byte;
  } else {
    read = ReadEscapes(typed);
    if (!read.Refusal.isEmpty()) return Refused(std::move(read.Refusal));
  }
  if (read.Bytes.size() != 1) {
    return Refused(
        QStringLiteral("\"%1\" is %2 characters: an alphabet entry is one.")
            .arg(VisibleText(read.Bytes))
            .arg(read.Bytes.size()));
  }
  const auto code = static_cast<unsigned char>(read.Bytes.front());
  if (code == '\n' || code == '\r') {
    return Refused(
        QStringLiteral("A line break (%1) cannot be an entry: a .dfa file "
                       "keeps each name on a line of its own.")
            .arg(code == '\n' ? QStringLiteral("LF, \\n")
                              : QStringLiteral("CR, \\r")));
  }
  return {code,
          QStringLiteral("Code %1, hexadecimal %2")
              .arg(code)
              .arg(QString::number(code, 16).rightJustified(2, '0').toUpper())};
}
