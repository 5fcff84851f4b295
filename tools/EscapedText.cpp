/*
 * Gives tabs, backslashes and line breaks two-character escapes; Escaped runs AppendEscaped on a
 * fresh string.
 */
#include "tools/EscapedText.h"

namespace morvane {

void AppendEscaped(std::string& line, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\t':
        line += "\\t";
        break;
      // Doubled, so that a backslash followed by an n stays distinct from an escaped LF.
      case '\\':
        line += "\\\\";
        break;
      case '\r':
        line += "\\r";
        break;
      case '\n':
        line += "\\n";
        break;
      default:
        line += c;
    }
  }
}

std::string Escaped(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  AppendEscaped(line, text);
  return line;
}

}  // namespace morvane
