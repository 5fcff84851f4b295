// The deterministic automaton of a regular expression (RegexSyntax.h): it
// accepts exactly the byte strings the expression matches whole, as
// grep -xE does.
//
// The expression's Thompson automaton (RegexNfa.h) is made deterministic
// by the subset construction, one step per class of bytes the expression
// tells apart (two bytes are alike when every bracket, "." and literal
// holds both or neither). States are numbered in the order the
// construction meets them, breadth-first from state 1, classes by their
// least byte; the result is exact but not minimal.
//
// The subset construction can need exponentially many states
// ("(a|b)*a(a|b){20}" needs over two million), so it stops once the table
// would exceed its bound in cells (states times classes), or the sets of
// nodes it keeps to recognise the states it met would exceed theirs:
// either way in time and memory bounded by those figures, never by the
// exponent.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "analysis/ByteAutomaton.h"
#include "analysis/RegexSyntax.h"

namespace morvane {

// The largest table an expression may build: as large as the largest a
// .dfa file may bring.
inline constexpr std::size_t kMaxRegexCells = std::size_t{1} << 24;

// The most 32-bit words the construction keeps to recognise states it has
// met (128 MiB).
inline constexpr std::size_t kMaxSubsetWords = std::size_t{1} << 25;

// The refusals of an automaton too large to build.
inline constexpr std::string_view kRegexTooLarge =
    "the expression's automaton is too large (more than 16,777,216 cells)";
inline constexpr std::string_view kRegexSubsetsTooLarge =
    "the expression's automaton is too large to build (its construction "
    "would keep more than 128 MiB)";

// The most Byte nodes (literals, brackets, dots written out) for which the
// construction keeps what each one reaches, as a bit mask per node (2 MiB
// at most), so that a step is a union of masks; beyond it, each step walks
// the nodes afresh.
inline constexpr std::size_t kMaxKeptFollows = 4096;

// The bounds of one construction; tests lower them to reach them quickly,
// or to take the walking steps on small expressions.
struct TRegexBounds {
  std::size_t Cells = kMaxRegexCells;
  std::size_t SubsetWords = kMaxSubsetWords;
  std::size_t KeptFollows = kMaxKeptFollows;
};

// The automaton of an expression, or why there is none.
struct TRegexAutomaton {
  std::optional<TByteAutomaton> Automaton;
  TRegexError Error;
};

// The automaton of `expression`, or the reader's refusal (with its
// position), or a refusal of the whole expression (position 0) when its
// table would exceed bounds.Cells cells (kRegexTooLarge for the default
// bound) or the construction would keep more than bounds.SubsetWords words
// (kRegexSubsetsTooLarge for the default).
[[nodiscard]] TRegexAutomaton BuildRegexAutomaton(std::string_view expression,
                                                  TRegexBounds bounds = {});

}  // namespace morvane
