// The nondeterministic automaton of a read expression (Thompson's
// construction), the step between the expression and the deterministic
// automaton built from it.
//
// Every node but the accepting one has one or two successors. Only Byte
// nodes read input; the rest are passed without reading: Split to either
// successor, Begin only before the first byte, End only after the last.
// Repetitions are written out copy by copy, so the nodes are at most the
// expression's Size (RegexSyntax.h), and every construction step after this
// one is linear in them.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/RegexSyntax.h"

namespace morvane {

struct TRegexNfa {
  enum class TKind : std::uint8_t { Byte, Split, Begin, End, Accept };
  struct TNode {
    TKind Kind = TKind::Accept;
    std::uint32_t Out = 0;
    std::uint32_t Other = 0;  // Split's second successor
    std::uint32_t Set = 0;    // Byte: the index in Sets of its bytes
  };
  std::vector<TNode> Nodes;
  // The distinct byte sets of the Byte nodes, each once.
  std::vector<TByteSet> Sets;
  std::uint32_t Start = 0;
};

// The automaton of `root`, which ParseRegex gave (so its Size is bounded).
[[nodiscard]] TRegexNfa BuildRegexNfa(const TRegexNode& root);

}  // namespace morvane
