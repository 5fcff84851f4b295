// The bridge between the automaton's 8-bit characters and Qt's text.
//
// Every byte the program shows or takes goes through the Windows-1252 code
// page, with one change: the five codes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the
// same number, so that every byte 0-255 has exactly one character and comes
// back unchanged. Codes 0-31 are their own characters as well.
//
// What the user reads goes through VisibleText: some bytes draw as nothing
// (the controls, the five undefined codes, the no-break space, the soft
// hyphen), and the tree, the list, the grid, the trace and the messages show
// each of them as its code in brackets. What is stored, compared or copied
// keeps the real byte.
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Each byte of `bytes` becomes exactly one character, so positions agree.
[[nodiscard]] QString FromCodePage(std::string_view bytes);

// The bytes of `text`, or std::nullopt when some character (a letter
// outside the code page, half of a surrogate pair, a C1 control other than
// the five above) has no byte.
[[nodiscard]] std::optional<std::string> ToCodePage(QStringView text);

// True for the bytes that draw as nothing or as blank look-alikes of other
// bytes: 0-31 and 127, the undefined 0x81, 0x8D, 0x8F, 0x90 and 0x9D, the
// no-break space 0xA0 and the soft hyphen 0xAD. The blank 0x20 draws as a
// blank and stays one.
[[nodiscard]] bool IsInvisibleByte(unsigned char code);

// `bytes` as the user reads them: FromCodePage's text with every invisible
// byte shown as its two-digit hexadecimal code between "├" and "┤" (a tab
// reads ├09┤), a small box. No byte draws as either, so no typed text looks
// the same.
// For showing only: positions no longer agree with the bytes.
[[nodiscard]] QString VisibleText(std::string_view bytes);

// The code of one byte as VisibleText shows it, "├FF┤" for 0xFF: for a
// byte that stands for no character where the text is UTF-8 (a file name).
[[nodiscard]] QString BoxedCode(unsigned char code);

// One character of a text the user typed or pasted, as a message shows it:
// itself, or, when it draws as nothing (a control, a format character, a
// line or paragraph separator), its code point in the same box
// (├U+200B┤).
[[nodiscard]] QString VisibleCharacter(QStringView character);

// Why one character the user typed (a surrogate pair being one) stands for
// no byte: ""Ω" is not one of the 256 characters of the Windows-1252 code
// page, which are all an automaton reads."
[[nodiscard]] QString NoByteText(QStringView character);

// The text a grid cell, a header or a list row shows for `bytes`: all of
// it, or its first kShownTextLength bytes and "…" when it is longer, each
// through VisibleText.
// Texts the editor makes are a few characters; a hand-edited file can hold
// names and cells of megabytes, and measuring those freezes the views.
inline constexpr std::size_t kShownTextLength = 64;
[[nodiscard]] QString ShownText(std::string_view bytes);
