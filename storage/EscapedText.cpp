#include "storage/EscapedText.h"

namespace morvane {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void AppendEscaped(std::string& line, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\t':
        line += "\\t";
        break;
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

std::string Unescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return "a backslash ends the string (write \\\\)";
    switch (text[i]) {
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 'x': {
        const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) return "\\x takes two hex digits";
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return "unknown escape \\" + std::string(1, text[i]) +
               " (the escapes are \\t \\\\ \\r \\n \\xHH)";
    }
  }
  return "";
}

}  // namespace morvane
