// Texts for failure messages: the bytes of a random document or input
// written so that a failure can be read and the case rebuilt.
#pragma once

#include <string>

namespace morvane::test {

// `text` with control and high bytes as \xHH, for failure messages.
inline std::string Escaped(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      escaped += '\n';
    } else if (c < 32 || c >= 127 || c == '\\') {
      escaped += "\\x";
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

}  // namespace morvane::test
