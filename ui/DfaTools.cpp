/*
 * Maps each tool to its name and its rewrite function, and runs a tool on a document to decide
 * whether the result is worth keeping. RunTool gets the rewrite from ToolFunction, applies it
 * first, and then compares the new document with the old one to choose the status line. When
 * nothing was gained it returns early with only Status set, so an empty Result is what tells the
 * caller to leave the document alone. A new tool needs a case in each of the three switches.
 */
#include "ui/DfaTools.h"

#include "analysis/Minimize.h"

namespace {

using morvane::TDfaDocument;

// The sizes are compared first, so the loops can index both documents with the bounds of `a`. One
// differing cell text is enough to make them differ.
bool SameDocument(const TDfaDocument& a, const TDfaDocument& b) {
  if (a.Alphabet() != b.Alphabet() || a.RowCount() != b.RowCount() ||
      a.ColCount() != b.ColCount()) {
    return false;
  }
  for (int r = 0; r < a.RowCount(); ++r) {
    for (int c = 0; c < a.ColCount(); ++c) {
      if (a.Cell(r, c) != b.Cell(r, c)) return false;
    }
  }
  return true;
}

}  // namespace

QString ToolStepText(TDfaTool tool) {
  switch (tool) {
    case TDfaTool::Minimize:
      return QStringLiteral("Minimize");
    case TDfaTool::SimplifyAlphabet:
      return QStringLiteral("Simplify Alphabet");
    case TDfaTool::RemoveUnreachableStates:
      return QStringLiteral("Remove Unreachable States");
    case TDfaTool::RenumberStates:
      return QStringLiteral("Renumber States");
  }
  return {};
}

TDocumentTool ToolFunction(TDfaTool tool) {
  switch (tool) {
    case TDfaTool::Minimize:
      return &morvane::MinimizeStates;
    case TDfaTool::SimplifyAlphabet:
      return &morvane::SimplifyAlphabet;
    case TDfaTool::RemoveUnreachableStates:
      return &morvane::RemoveUnreachableStates;
    case TDfaTool::RenumberStates:
      return &morvane::Renumber;
  }
  // Reached only by a value outside the enumerators; the caller calls the pointer unchecked, so it
  // must not be null.
  return &morvane::Renumber;
}

TToolOutcome RunTool(TDfaTool tool, const TDfaDocument& doc) {
  TDfaDocument result = ToolFunction(tool)(doc);
  const int states = doc.StateCount();
  const int statesAfter = result.StateCount();
  TToolOutcome outcome;
  switch (tool) {
    // As many states as before means the table is minimal already; its
    // numbering and texts stay (Renumber States is the command for those).
    case TDfaTool::Minimize:
      if (statesAfter == states) {
        outcome.Status = QStringLiteral("Already minimal.");
        return outcome;
      }
      outcome.Status = QStringLiteral("Minimized: %1 states to %2.")
                           .arg(states)
                           .arg(statesAfter);
      break;
    case TDfaTool::SimplifyAlphabet: {
      const auto entries = static_cast<qsizetype>(doc.Alphabet().size());
      const auto entriesAfter =
          static_cast<qsizetype>(result.Alphabet().size());
      if (entriesAfter == entries) {
        outcome.Status = QStringLiteral("Alphabet already simplest.");
        return outcome;
      }
      outcome.Status = QStringLiteral("Simplified: %1 alphabet entries to %2.")
                           .arg(entries)
                           .arg(entriesAfter);
      break;
    }
    case TDfaTool::RemoveUnreachableStates: {
      // Going from 7 states to 6 gives 1 and the singular text; 7 to 4 gives 3 and the plural.
      const int removed = states - statesAfter;
      if (removed == 0) {
        outcome.Status = QStringLiteral("No unreachable states.");
        return outcome;
      }
      outcome.Status =
          removed == 1
              ? QStringLiteral("Removed 1 unreachable state.")
              : QStringLiteral("Removed %1 unreachable states.").arg(removed);
      break;
    }
    case TDfaTool::RenumberStates:
      // Renumbering is judged by the cells, since a count would not show a changed order.
      if (SameDocument(result, doc)) {
        outcome.Status =
            QStringLiteral("Already numbered in breadth-first order.");
        return outcome;
      }
      outcome.Status =
          QStringLiteral("States renumbered in breadth-first order.");
      break;
  }
  // Only the cases that left the switch by break get here.
  outcome.Result = std::move(result);
  return outcome;
}
