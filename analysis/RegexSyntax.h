// Reading a regular expression: POSIX extended syntax as grep -E reads it
// in the C locale, every byte 0-255 a character of its own.
//
// The expression is matched against whole strings, so "^" and "$" are
// assertions that hold only at the start and at the end of the string.
// Besides the POSIX syntax, \xHH (two hexadecimal digits), \t, \n and \r
// stand for their bytes, outside and inside brackets. Everything that is
// not regular, or looks at text around a whole string, is refused rather
// than read in some other sense: back-references, word and boundary
// operators, an escape that means nothing here, a repetition of nothing, a
// "{" or ")" that grep would take as the character itself.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A set of bytes, bit b for byte b.
using TByteSet = std::bitset<256>;

// The greatest count a repetition may name ("{1000}"); a larger one would
// write the expression out a thousand times over for nothing a class of
// students needs.
inline constexpr int kMaxRepetitionCount = 1000;

// How deep groups and repetitions may nest; deeper ones are refused before
// the reading, which recurses once per level, could run out of stack.
inline constexpr int kMaxNestingDepth = 1000;

// The most automaton nodes the expression may take once every repetition
// is written out: a{1000}{1000} is a million. It bounds the memory and the
// time of the construction that follows, whatever the counts multiply to.
inline constexpr std::size_t kMaxExpressionNodes = std::size_t{1} << 21;

// Why an expression cannot be read: the text, and the position it names,
// counted in bytes from 1 (0 for a refusal of the whole expression).
struct TRegexError {
  std::size_t Position = 0;
  std::string Text;
};

// The line that shows a refusal to the user:
//   regular expression, position 5: "(" is not closed
// or, without a position, the text alone.
[[nodiscard]] std::string RegexErrorLine(const TRegexError& error);

// One node of a read expression.
struct TRegexNode {
  enum class TKind {
    Empty,        // matches the empty string: "()", an empty alternative
    Bytes,        // one byte of Set: a literal, ".", a bracket expression
    Concat,       // Children one after the other
    Alternation,  // any one of Children
    Repeat,       // Children[0], from Min to Max times (Max -1: no bound)
    Begin,        // "^": holds only before the first byte
    End,          // "$": holds only after the last byte
  };
  TKind Kind = TKind::Empty;
  TByteSet Set;
  int Min = 0;
  int Max = 0;
  std::vector<TRegexNode> Children;
  // The automaton nodes this node takes written out (at least 1), an
  // upper bound that the reader keeps below kMaxExpressionNodes.
  std::size_t Size = 1;
};

// The expression read, or why it cannot be.
struct TRegexParse {
  std::optional<TRegexNode> Root;
  TRegexError Error;
};

// Reads `expression`. Time and memory linear in its length times the
// nesting; no byte is special but . [ ] ( ) * + ? { | ^ $ and \.
[[nodiscard]] TRegexParse ParseRegex(std::string_view expression);

}  // namespace morvane
