/*
 * Converts byte strings to single-line escaped text and back. The writing side funnels through
 * AppendEscaped, and the reading side through ReadEscapes, which stops at the first bad escape and
 * returns its kind and position. Unescape only turns that result into a message.
 */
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

// Adds to what `line` already holds, which lets QuotedEscaped start from an opening quote. `text`
// must not view `line` itself, whose buffer may move as it grows.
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

std::string QuotedEscaped(std::string_view text) {
  std::string quoted = "\"";
  AppendEscaped(quoted, text);
  return quoted + "\"";
}

// `out` is cleared first, so `text` must not view it. After a fault it keeps what was decoded
// before the bad escape.
TUnescaped ReadEscapes(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    const std::size_t at = i;
    if (++i == text.size()) return {TEscapeFault::TrailingBackslash, at};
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
        // A digit past the end counts as -1, like a non-hex one. For \x4A, 4 * 16 + 10 gives byte
        // 74.
        const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) return {TEscapeFault::BadHex, at};
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return {TEscapeFault::UnknownEscape, at};
    }
  }
  return {};
}

std::string Unescape(std::string_view text, std::string& out) {
  const TUnescaped read = ReadEscapes(text, out);
  switch (read.Fault) {
    case TEscapeFault::None:
      return "";
    case TEscapeFault::TrailingBackslash:
      return "a backslash ends the string (write \\\\)";
    case TEscapeFault::BadHex:
      return "\\x takes two hex digits";
    case TEscapeFault::UnknownEscape:
      // At + 1 is in range: a backslash ending the text was already reported as TrailingBackslash.
      return "unknown escape \\" + std::string(1, text[read.At + 1]) +
             " (the escapes are \\t \\\\ \\r \\n \\xHH)";
  }
  return "";
}

}  // namespace morvane
