// What looks wrong in an automaton's table: cells a run cannot follow,
// states and entries that play no part, an automaton that accepts nothing.
#pragma once

#include <string_view>
#include <vector>

#include "DfaDocument.h"

namespace morvane {

enum class TFindingKind {
  // A symbol cell that names no state of the automaton ("State 7" with
  // three states, "Accept", a stale number), so a run that reads it ends
  // "Fatal: pointer to undefined state".
  UndefinedState,
  // A cell, symbol or "EOS", where nothing was chosen yet.
  EmptyCell,
  // A state that no run from state 1 reaches.
  Unreachable,
  // A state from which no input ends accepted.
  Dead,
  // An alphabet entry no byte follows: a name that covers no byte, or one
  // whose bytes all belong to earlier entries.
  UnusedEntry,
  // No "EOS" cell accepts: the automaton accepts nothing.
  NoAcceptingState,
  // Reached states that accept the same language, so could be one
  // (EquivalentStates.h).
  EquivalentStates,
};

// The word a finding's line starts with: "undefined-state", "empty-cell",
// "unreachable", "dead", "unused-entry", "no-accepting-state",
// "equivalent-states".
[[nodiscard]] std::string_view FindingName(TFindingKind kind);

struct TFinding {
  TFindingKind Kind;
  int State = 0;   // the state row, 1 up; 0 for entries and the whole table
  int Column = 0;  // the column, 1 up ("EOS" included); 0 for whole states
  std::vector<int> States{};  // EquivalentStates: the group, smallest first
};

// The findings of `doc` in table order: first the header row (unused
// entries, left to right), then each state row in turn (its cells left to
// right, then the state itself: unreachable, then dead), then the table as
// a whole (no accepting state), then each group of equivalent states in
// the order of its first state. Cells are judged as a run judges them, and
// a state's edges are the cells of the columns some byte follows. A
// document without states has no findings.
[[nodiscard]] std::vector<TFinding> CheckTable(const TDfaDocument& doc);

}  // namespace morvane
