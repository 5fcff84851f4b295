// The diagram window's edits: each one the automaton window's own handler
// or the one step of several cells the grid's chooser would make a cell at a
// time.
#include <QAction>
#include <QMenu>
#include <string>
#include <utility>
#include <vector>

#include "core/DfaDocument.h"
#include "core/RunTrace.h"
#include "ui/DfaForm.h"
#include "ui/DiagramForm.h"
#include "ui/diagram/DiagramScene.h"
#include "ui/diagram/TransitionsPopup.h"
#include "ui/widgets/ContextMenu.h"

namespace {

const std::string kErrorCell = "Error";
const std::string kAcceptCell = "Accept";

// The cells of `row` that `after` changes, with their columns; after[i] is
// the text of column i + 1.
std::vector<std::pair<int, std::string>> Columns(
    std::vector<std::string> after) {
  // Shifts the index by one: {"2", "Error"} becomes {1, "2"}, {2, "Error"}.
  std::vector<std::pair<int, std::string>> cells;
  cells.reserve(after.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    cells.emplace_back(static_cast<int>(i) + 1, std::move(after[i]));
  return cells;
}

}  // namespace

void TfrmDiagram::AddStateAt(QPointF centre) {
  if (dfa_ == nullptr) return;
  keepPlaces_ = true;
  // Must be set before the click: RedrawAfterEdit, run by the window's DocumentChanged signal,
  // takes placing_ and clears it.
  placing_.NewAt = centre;
  dfa_->cmdAddStateClick();
  // If the click added nothing, no redraw took the place; clearing it here keeps it from reaching
  // some later edit.
  placing_ = TStatePlacing();
}

void TfrmDiagram::SetTransitions(int source, int target) {
  if (dfa_ == nullptr) return;
  const morvane::TDfaDocument& doc = dfa_->Document();
  if (source < 1 || source > doc.StateCount()) return;
  TTransitionsRequest request;
  request.Source = source;
  request.StateCount = doc.StateCount();
  // An edge to a number that is no state has no target to check: the
  // popup starts at the source, where any target can be chosen.
  request.Target = target >= 1 && target <= doc.StateCount() ? target : source;
  request.Entries = doc.Alphabet();
  // Starts at column 1 and stops before the "EOS" column, the same columns that Columns() numbers
  // when the answer comes back.
  for (int col = 1; col < doc.EosColumn(); ++col)
    request.Cells.push_back(doc.Cell(source, col));
  std::optional<std::vector<std::string>> cells =
      TTransitionsPopup::Ask(this, std::move(request));
  // The window may have gone while the popup was open.
  if (!cells || dfa_ == nullptr) return;
  // Set only once the popup was answered, so cancelling it leaves the layout mode as it was.
  keepPlaces_ = true;
  dfa_->SetStateCells(source, Columns(std::move(*cells)));
}

void TfrmDiagram::RemoveState(int state) {
  if (dfa_ == nullptr) return;
  // Set before the edit, because RedrawAfterEdit reads it to choose between ShowKeptPlaces and a
  // fresh layout. The removed state's number and place are noted by FollowRenumbering, not here.
  keepPlaces_ = true;
  dfa_->RemoveStateAsked(state);
}

void TfrmDiagram::RemoveEdge(int source, int target) {
  if (dfa_ == nullptr) return;
  const morvane::TDfaDocument& doc = dfa_->Document();
  if (source < 1 || source > doc.StateCount()) return;
  // The matching columns are gathered first and handed over in one call, so the edge goes as a
  // single edit. With target 2 and cells "2", "3", "2", columns 1 and 3 become "Error" and column
  // 2 stays.
  std::vector<std::pair<int, std::string>> cells;
  for (int col = 1; col < doc.EosColumn(); ++col) {
    if (morvane::ParseStateNumber(doc.Cell(source, col)) == target)
      cells.emplace_back(col, kErrorCell);
  }
  keepPlaces_ = true;
  dfa_->SetStateCells(source, cells);
}

void TfrmDiagram::ToggleAccepting(int state) {
  if (dfa_ == nullptr) return;
  const morvane::TDfaDocument& doc = dfa_->Document();
  if (state < 1 || state > doc.StateCount()) return;
  const int eos = doc.EosColumn();
  const std::string& cell = doc.Cell(state, eos);
  // An empty cell counts as not accepting, just like "Error", so toggling it gives "Accept". Any
  // other text counts as accepting and is replaced by "Error".
  const bool accepting = !cell.empty() && cell != kErrorCell;
  keepPlaces_ = true;
  dfa_->SetStateCells(state, {{eos, accepting ? kErrorCell : kAcceptCell}});
}

void TfrmDiagram::ShowStateMenu(int state, QPoint screen) {
  if (dfa_ == nullptr) return;
  const morvane::TDfaDocument& doc = dfa_->Document();
  if (state < 1 || state > doc.StateCount()) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("stateMenu"));
  QAction* accept = menu.addAction(QStringLiteral("Accept at End"));
  accept->setCheckable(true);
  const std::string& eos = doc.Cell(state, doc.EosColumn());
  // The same test as in ToggleAccepting, so the check mark agrees with what a click will reverse.
  // The click reads the cell again and does not rely on the mark.
  accept->setChecked(!eos.empty() && eos != kErrorCell);
  connect(accept, &QAction::triggered, this,
          [this, state] { ToggleAccepting(state); });
  connect(menu.addAction(QStringLiteral("Remove State")), &QAction::triggered,
          this, [this, state] { RemoveState(state); });
  // No state has the number 0, so SetTransitions falls back to the source as the target first
  // shown.
  connect(menu.addAction(QStringLiteral("Set Transitions...")),
          &QAction::triggered, this,
          [this, state] { SetTransitions(state, 0); });
  ExecMenu(menu, screen);
}

// Passes the numbers on unchecked; SetTransitions and RemoveEdge each check the source against the
// document when chosen.
void TfrmDiagram::ShowEdgeMenu(int source, int target, QPoint screen) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("edgeMenu"));
  connect(menu.addAction(QStringLiteral("Change Entries...")),
          &QAction::triggered, this,
          [this, source, target] { SetTransitions(source, target); });
  connect(menu.addAction(QStringLiteral("Remove")), &QAction::triggered, this,
          [this, source, target] { RemoveEdge(source, target); });
  ExecMenu(menu, screen);
}

void TfrmDiagram::ShowPaperMenu(QPointF point, QPoint screen) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("paperMenu"));
  // The point clicked is captured by value and becomes the new state's centre, so the state
  // appears where the menu was opened.
  connect(menu.addAction(QStringLiteral("Add State")), &QAction::triggered,
          this, [this, point] { AddStateAt(point); });
  menu.addSeparator();
  AddPictureCommands(menu);
  ExecMenu(menu, screen);
}
