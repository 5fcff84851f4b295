// Byte strings written as one line of text, and read back.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// Appends `text` to `line` with a tab, backslash, CR or LF written as \t,
// \\, \r or \n, so the result holds no line break and no tab of its own and
// can be split back into the texts it came from. Every other byte, 0-255,
// is appended as it is.
void AppendEscaped(std::string& line, std::string_view text);

// `text` escaped as AppendEscaped does.
[[nodiscard]] std::string Escaped(std::string_view text);

}  // namespace morvane
