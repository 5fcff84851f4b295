// Reading one byte from what the user typed for it: a character of the
// code page, or an escape for a byte that cannot be typed.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The byte `typed` gives, or none, with the line the dialog shows under it:
// for a byte, its code ("Code 95, hexadecimal 5F"); otherwise why there is
// none.
struct TTypedByte {
  std::optional<unsigned char> Byte;
  QString Note;
};

// Reads `typed` as one byte:
//   - one character, whatever it is, is its byte in the code page
//     (CodePage.h), "\" included;
//   - otherwise the escapes of one-line strings (storage/EscapedText.h:
//     \t, \\, \r, \n and \xHH) stand for their bytes, and every other
//     character for its own;
// and the whole must come to exactly one byte. CR and LF are refused as
// well, typed as \r, \n or \x0D, \x0A: a .dfa file keeps each name on a
// line of its own, so such an entry could not be saved.
[[nodiscard]] TTypedByte ReadTypedByte(QStringView typed);
