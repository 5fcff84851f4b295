/*
 * Turns one automaton document into a list of findings. The document is compiled first and a graph
 * of its edges is built over the compiled form; the two answer what cell texts alone do not, such
 * as where a run goes and which states it reaches. Findings are appended as the code walks the
 * columns, then the states, then the whole table, so the order of these steps is the order of the
 * result and nothing is sorted afterwards.
 */
#include "analysis/TableChecks.h"

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/EquivalentStates.h"
#include "analysis/TransitionGraph.h"
#include "core/CompiledAutomaton.h"
#include "core/RunTrace.h"

namespace morvane {

std::string_view FindingName(TFindingKind kind) {
  switch (kind) {
    case TFindingKind::UndefinedState:
      return "undefined-state";
    case TFindingKind::EmptyCell:
      return "empty-cell";
    case TFindingKind::LooseState:
      return "loose-state";
    case TFindingKind::LooseEos:
      return "loose-eos";
    case TFindingKind::Unreachable:
      return "unreachable";
    case TFindingKind::Dead:
      return "dead";
    case TFindingKind::UnusedEntry:
      return "unused-entry";
    case TFindingKind::NoAcceptingState:
      return "no-accepting-state";
    case TFindingKind::EquivalentStates:
      return "equivalent-states";
  }
  // Reached only when no case matches, as each case returns; without a default label, compilers
  // can warn about an enumerator left out.
  return "";
}

std::vector<TFinding> CheckTable(const TDfaDocument& doc) {
  std::vector<TFinding> findings;
  const int states = doc.StateCount();
  // Leaves before the entries are judged too, so a table without states reports neither unused
  // entries nor a missing accepting state.
  if (states == 0) return findings;
  const TCompiledAutomaton automaton(doc);
  const TTransitionGraph graph(automaton);

  std::vector<bool> used(static_cast<std::size_t>(automaton.ColumnCount()) + 1);
  for (const int c : graph.UsedColumns())
    used[static_cast<std::size_t>(c)] = true;
  for (int c = 1; c <= automaton.ColumnCount(); ++c) {
    if (!used[static_cast<std::size_t>(c)]) {
      findings.push_back({TFindingKind::UnusedEntry, 0, c});
    }
  }

  const std::vector<bool> reachable = graph.ReachableFromStart();
  const std::vector<bool> canAccept = graph.CanAccept();
  // Whether a cell's text names its state loosely ("State 01") depends on
  // the text alone, so it is worked out once per distinct text.
  const TCellTexts& texts = doc.Texts();
  std::vector<bool> looseText(texts.Count());
  for (std::size_t id = 0; id < texts.Count(); ++id) {
    const std::string& text = texts.Text(static_cast<TCellTextId>(id));
    const int k = ParseStateNumber(text);
    // Consulted only for a cell that goes to a state, so the flag of other texts, "Accept" for
    // one, has no effect.
    looseText[id] = !IsErrorCell(text) && text != StateName(k);
  }
  bool anyAccepting = false;
  for (int s = 1; s <= states; ++s) {
    for (int c = 1; c <= doc.EosColumn(); ++c) {
      const std::string& text = doc.Cell(s, c);
      // The tests form one chain, so a cell gets at most one finding, and a loosely written name
      // of an undefined state counts as undefined, not loose.
      if (text.empty()) {
        findings.push_back({TFindingKind::EmptyCell, s, c});
      } else if (c == doc.EosColumn()) {
        if (text != kAccept && text != kError) {
          findings.push_back({TFindingKind::LooseEos, s, c});
        }
      } else if (const TCellTarget target = automaton.Target(s, c);
                 target.Action == TCellAction::UndefinedState) {
        findings.push_back({TFindingKind::UndefinedState, s, c});
      } else if (target.Action == TCellAction::GoTo &&
                 looseText[doc.CellId(s, c)]) {
        findings.push_back({TFindingKind::LooseState, s, c});
      }
    }
    const auto index = static_cast<std::size_t>(s);
    if (!reachable[index]) findings.push_back({TFindingKind::Unreachable, s});
    if (!canAccept[index]) findings.push_back({TFindingKind::Dead, s});
    anyAccepting = anyAccepting || automaton.EndOf(s).Accepts;
  }
  if (!anyAccepting) findings.push_back({TFindingKind::NoAcceptingState});
  // Not const, so that each group's list can be moved into its finding rather than copied.
  for (std::vector<int>& group : EquivalentStateGroups(automaton)) {
    findings.push_back(
        {TFindingKind::EquivalentStates, 0, 0, std::move(group)});
  }
  return findings;
}

}  // namespace morvane
