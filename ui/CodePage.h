// The bridge between the automaton's 8-bit characters and Qt's text.
//
// Every byte the program shows or takes goes through the Windows-1252 code
// page, with one change: the five codes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the
// same number, so that every byte 0-255 has exactly one character and comes
// back unchanged. Codes 0-31 are their own characters as well; drawing them
// is the view's business.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

// Each byte of `bytes` becomes exactly one character, so positions agree.
[[nodiscard]] QString FromCodePage(std::string_view bytes);

// The bytes of `text`, or std::nullopt when some character (a letter
// outside the code page, half of a surrogate pair, a C1 control other than
// the five above) has no byte.
[[nodiscard]] std::optional<std::string> ToCodePage(QStringView text);

// The text a grid cell, a header or a list row shows for `bytes`: all of
// it, or its first kShownTextLength characters and "…" when it is longer.
// Texts the editor makes are a few characters; a hand-edited file can hold
// names and cells of megabytes, and measuring those freezes the views.
inline constexpr std::size_t kShownTextLength = 64;
[[nodiscard]] QString ShownText(std::string_view bytes);
