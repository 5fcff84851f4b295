// The window of one automaton: a child of the main window's document area
// with three pages, "Alphabet Configuration", "State Transitions" and "Test
// String". It owns its document and its copy of the template tree; both die
// with it.
//
// Member names: the controls (PageControl1, TabSheet1 to TabSheet3, Label1 to
// Label4, Panel1 to Panel3, lstAlphabet, cmdAdd, ..., lstResult), the
// handlers (cmdAddClick, sgStateDblClick, FormClose, ...) and PressedRow and
// PressedCol are the program's established names, controls prefixed by their
// kind; every other member is Morvane's own and ends in an underscore.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"
#include "ui/DfaTools.h"
#include "ui/history/DfaSteps.h"

class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;
class QTreeWidget;
class TAlphabetModel;
class TDfaHistory;
class TImageList;
class TStateGrid;
class TStateTableModel;
class TTraceList;
class TTraceModel;
namespace morvane {
class TTestRun;
}

// Every edit of the document, from a handler or from the history's Undo
// and Redo, goes through ChangeAlphabet or the TDfaEditor functions, which
// tell every view.
class TfrmDfa : public QWidget, private TDfaEditor {
  Q_OBJECT

 public:
  // `images` is the main window's icon set; it must outlive the window.
  explicit TfrmDfa(const TImageList& images, QWidget* parent = nullptr);
  ~TfrmDfa() override;

  [[nodiscard]] const morvane::TDfaDocument& Document() const { return doc_; }

  // The window's own history of edits; it dies with the window.
  [[nodiscard]] TDfaHistory* History() const { return history_; }

  // The window's caption ("Untitled DFA " and a number, or a file's path),
  // shown as it is, whatever characters it holds (one that draws as nothing
  // or breaks the title's line as its code).
  void SetCaption(const QString& caption);
  [[nodiscard]] const QString& Caption() const { return caption_; }

  // Shows `doc` in place of the present document (used when a file is
  // opened), with an empty history.
  void TakeDocument(morvane::TDfaDocument doc);

  // Brings the "Test String" page to the front, with the keys in the
  // string to test.
  void ShowTestPage();

  // Runs a Tools command on the document, which must have states: what it
  // makes of it becomes the document as one step of the history, named
  // after the command; a command that gains nothing changes nothing. Gives
  // back what it did, in a line for the status bar.
  QString ApplyTool(TDfaTool tool);

  // Whether the document has changes since it was last saved or opened: an
  // edit makes it so, undoing back to that point makes it not. A new
  // window has none; SetModified says the document was just saved (false)
  // or holds work that is in no file (true, as a reopened one does).
  [[nodiscard]] bool IsModified() const;
  void SetModified(bool modified);

  // The test run the trace list shows, or nullptr; and its selected row,
  // or -1.
  [[nodiscard]] const morvane::TTestRun* TraceRun() const;
  [[nodiscard]] int TraceRow() const;

  // The cell under the last press of a mouse button over the grid (or the
  // last cell an arrow key moved to), in table coordinates: row 0 and column
  // 0 are the headers, the corner is 0, 0. Both 0 until the first press;
  // both -1 when the press was over no cell, beyond the last row or column.
  int PressedRow = 0;
  int PressedCol = 0;

  // Alphabet page.
  void cmdAddClick();
  // "Add &Character..." in the alphabet list's context menu (and Insert on
  // the page): asks for any single byte and adds it as "< &Add" adds a
  // node, with the same refusals.
  void mnuAddCharacterClick();
  void cmdRemoveClick();
  void cmdClearClick();
  void lstAlphabetChange();
  // Whether a drag from `source` may be dropped on the list: only nodes of
  // this window's own tree are.
  [[nodiscard]] bool lstAlphabetDragOver(const QObject* source) const;
  void lstAlphabetDragDrop(const QObject* source);

  // Transitions page.
  void cmdAddStateClick();
  void cmdRemoveStateClick();
  void sgStateDblClick();
  void sgStateMouseDown(int row, int col);
  // What "&Remove State" does for state `state` (its question, its
  // removal), whatever PressedRow is: the diagram's way to remove a state.
  void RemoveStateAsked(int state);
  // Sets the cells of state `row` to the texts `cells` gives their columns
  // as one step of the history (a single cell's step is the chooser's);
  // cells given the text they hold are left out, and nothing at all
  // changed is no step.
  void SetStateCells(int row,
                     const std::vector<std::pair<int, std::string>>& cells);

  // Test page.
  void cmdTestClick();
  // Puts `input` in the edit box on the test page, brings the page to the
  // front and tests it; the trace's last row is then selected, so a
  // diagram marks where the run stopped.
  void TestInput(std::string_view input);
  // Brings the "State Transitions" page to the front with cell (row, col)
  // of the table (row 0 and column 0 are the headers) current, as a press
  // on it would make it.
  void ShowCell(int row, int col);

 signals:
  // After every change of the document, from AfterDocumentChange alone.
  void DocumentChanged();
  // IsModified() has changed.
  void ModifiedChanged();
  // State `state` was removed (`inserted` false) or put back: the states
  // after it changed their numbers. Comes before DocumentChanged.
  void StatesRenumbered(int state, bool inserted);
  // Another trace row is selected (-1: none, also when a new trace is
  // shown).
  void TraceRowSelected(int row);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormClose(QCloseEvent* event);
  QWidget* BuildAlphabetPage();
  QWidget* BuildTransitionsPage();
  QWidget* BuildTestPage();
  void FillTemplateTree();
  // The tree's selected node, or nullptr when none is selected.
  [[nodiscard]] const morvane::TTemplateNode* SelectedNode() const;
  // Adds `node` to the alphabet as one step of the history, or shows the
  // refusal.
  void AddNode(const morvane::TTemplateNode& node);
  // Opens the chooser for cell (row, col) of the table and writes the
  // chosen text; a header or a place outside the table does nothing.
  void ChooseTransition(int row, int col);
  // Runs an alphabet change inside one reset of the alphabet list's model
  // and the grid's.
  void ChangeAlphabet(const std::function<void()>& change);
  // TDfaEditor.
  void EditAlphabet(
      const std::function<void(morvane::TDfaDocument&)>& change) override;
  void EditStates(
      const std::function<void(morvane::TDfaDocument&)>& change) override;
  void AppendState() override;
  void EditCell(int row, int col, std::string_view text) override;
  void RemoveStateRow(int k) override;
  void InsertStateRow(int k, const std::vector<std::string>& cells) override;
  // Enables the controls that depend on the document and the selection.
  void UpdateControls();
  // The one path every change of the document ends in: the controls follow
  // it and DocumentChanged tells the views outside this window.
  void AfterDocumentChange();

  QString caption_;
  morvane::TAlphabetTemplate template_;
  morvane::TDfaDocument doc_;
  TAlphabetModel* alphabetModel_ = nullptr;
  TStateTableModel* stateModel_ = nullptr;
  TTraceModel* traceModel_ = nullptr;
  TDfaHistory* history_ = nullptr;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;

  QLabel* Label1 = nullptr;
  QTreeView* lstAlphabet = nullptr;
  QWidget* Panel3 = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdRemove = nullptr;
  QPushButton* cmdClear = nullptr;
  QAction* mnuAddCharacter = nullptr;
  QLabel* Label2 = nullptr;
  QTreeWidget* treeTemplate = nullptr;

  QWidget* Panel1 = nullptr;
  QPushButton* cmdAddState = nullptr;
  QPushButton* cmdRemoveState = nullptr;
  QLabel* Label4 = nullptr;
  TStateGrid* sgState = nullptr;

  QWidget* Panel2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txtString = nullptr;
  QPushButton* cmdTest = nullptr;
  TTraceList* lstResult = nullptr;
};
