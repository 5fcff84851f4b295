// The Tools menu's commands on an automaton: each rewrites the whole
// document (minimizes it, simplifies its alphabet, ...) and says in one
// line what it did, for the status bar. A command that would gain nothing
// leaves the document as it is, its own texts and all, and says so.
#pragma once

#include <QString>
#include <optional>

#include "core/DfaDocument.h"
#include "ui/history/DfaSteps.h"

enum class TDfaTool {
  Minimize,                 // the fewest states, on the same entries
  SimplifyAlphabet,         // the fewest entries, with the same states
  RemoveUnreachableStates,  // the states no run from state 1 reaches go
  RenumberStates,           // breadth-first numbering from state 1
};

// What a command made of a document.
struct TToolOutcome {
  // The new document; none when the command changes nothing worth a step
  // of the history.
  std::optional<morvane::TDfaDocument> Result;
  // What it did: "Minimized: 7 states to 4.", "Already minimal.", ...
  QString Status;
};

// The command's name in the history: "Minimize" gives "Undo Minimize".
[[nodiscard]] QString ToolStepText(TDfaTool tool);

// The rewrite itself, for the history to make again on Redo.
[[nodiscard]] TDocumentTool ToolFunction(TDfaTool tool);

// Runs the command on `doc`, which must have states.
[[nodiscard]] TToolOutcome RunTool(TDfaTool tool,
                                   const morvane::TDfaDocument& doc);
