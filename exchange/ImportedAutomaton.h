// An automaton as another tool's file gives it, before it becomes a
// document: named states and arcs labelled with text, each with the line
// it came from, so that a refusal can say where.
//
// Making the document: a label of one character reads that byte (the
// characters of SymbolText.h), an empty label reads nothing (a
// λ-transition); a longer label is refused with the state and label named,
// unless the format reads it as a sequence of characters (.jff), which
// then passes through new states of its own. A deterministic result keeps
// the file's states: the initial state becomes "State 1", the others
// follow in the file's order, and the new states of sequences after them.
// Any other is made deterministic by the subset construction. Missing
// transitions become "Error" cells; the alphabet is then the fewest
// entries that keep the language (DocumentOf, SimplestAlphabet.h), so a
// lowercase alphabet becomes "Lowercase". With `minimize` the states are
// the fewest that accept the same strings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/DfaDocument.h"

namespace morvane {

struct TImportedAutomaton {
  struct TState {
    std::string Name;
    bool Final = false;
  };
  struct TArc {
    std::size_t From = 0;
    std::size_t To = 0;
    std::string Label;
    std::size_t Line = 0;
  };
  std::vector<TState> States;
  std::optional<std::size_t> Initial;
  std::vector<TArc> Arcs;
  // Whether a label of several characters reads them one after another.
  bool LabelsAreSequences = false;
};

// The document, or the refusal: "line 4: a transition of state 'q2' reads
// 'ab', which is more than one character".
struct TImportResult {
  std::optional<TDfaDocument> Document;
  std::string Error;
};

[[nodiscard]] TImportResult DocumentOfImport(
    const TImportedAutomaton& automaton, bool minimize);

}  // namespace morvane
