// Byte strings written as one line of text, and read back: the rule of
// --table's cells, the strings in morvane-run's result lines and CASES
// files (where the Test Cases window reads and writes them too).
//
// Writing escapes only what would break the line: tab, backslash, CR and
// LF. Reading takes those four escapes and \xHH for any byte, so a byte
// that cannot be typed can be written by hand. Two other rules exist for
// other readers and stay apart on purpose: a DOT label's (core/StateGraph.h,
// which writes \xHH for invisible bytes because Graphviz shows them
// nowhere) and XML's (tools/JUnitReport.h, character references).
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
// `text` escaped and in double quotes, as results show a string in a line.
[[nodiscard]] std::string QuotedEscaped(std::string_view text);

// Why a text's escapes cannot be read.
enum class TEscapeFault {
  None,
  TrailingBackslash,  // a backslash ends the text
  BadHex,             // \x without two hex digits after it
  UnknownEscape,      // a backslash before another byte
};

struct TUnescaped {
  TEscapeFault Fault = TEscapeFault::None;
  std::size_t At = 0;  // where the faulty escape's backslash stands
};

// Puts `text` with its escapes resolved into `out`: \t tab, \\ backslash,
// \r CR, \n LF, \xHH the byte of two hex digits (either case). Every
// other byte stands for itself.
[[nodiscard]] TUnescaped ReadEscapes(std::string_view text, std::string& out);

// ReadEscapes, with the fault as the text CASES files give it ("\x takes
// two hex digits"), or "" when there is none.
[[nodiscard]] std::string Unescape(std::string_view text, std::string& out);

}  // namespace morvane
