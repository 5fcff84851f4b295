#include "ui/text/TypedByte.h"

#include <string>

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

int HexDigit(QChar c) {
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
  if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
    return c.unicode() - 'a' + 10;
  if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
    return c.unicode() - 'A' + 10;
  return -1;
}

// The bytes of `typed` with its escapes read, or why they cannot be read.
struct TReadBytes {
  std::string Bytes;
  QString Refusal;
};

TReadBytes ReadEscapes(QStringView typed) {
  TReadBytes read;
  for (qsizetype at = 0; at < typed.size();) {
    if (typed[at] != QLatin1Char('\\')) {
      const QStringView character = typed.mid(at, CharacterLength(typed, at));
      const std::optional<std::string> byte = ToCodePage(character);
      if (!byte) return {{}, NoByteText(character)};
      read.Bytes += *byte;
      at += character.size();
      continue;
    }
    if (at + 1 == typed.size()) {
      return {{},
              QStringLiteral("A \\ at the end begins no escape; \\\\ "
                             "stands for a backslash.")};
    }
    const QChar escape = typed[at + 1];
    if (escape == QLatin1Char('x')) {
      const int high = at + 2 < typed.size() ? HexDigit(typed[at + 2]) : -1;
      const int low = at + 3 < typed.size() ? HexDigit(typed[at + 3]) : -1;
      if (high < 0 || low < 0) {
        return {{},
                QStringLiteral("\\x takes two hexadecimal digits, as in "
                               "\\x5F.")};
      }
      read.Bytes += static_cast<char>(high * 16 + low);
      at += 4;
      continue;
    }
    // \n and \r are read only to be refused by name.
    char byte = 0;
    switch (escape.unicode()) {
      case 't':
        byte = '\t';
        break;
      case '\\':
        byte = '\\';
        break;
      case 'n':
        byte = '\n';
        break;
      case 'r':
        byte = '\r';
        break;
      default:
        break;
    }
    if (byte == 0) {
      const QStringView character =
          typed.mid(at + 1, CharacterLength(typed, at + 1));
      return {{},
              QStringLiteral("Unknown escape \\%1: the escapes are \\t, \\\\ "
                             "and \\xHH.")
                  .arg(VisibleCharacter(character))};
    }
    read.Bytes += byte;
    at += 2;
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
