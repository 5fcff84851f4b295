// The main window: the frame of every automaton window, with the commands
// that create, open and save automata, the About box and Exit. It holds the
// shared icon set.
//
// Member names: the menu and its items (File1, mnuNew, N1, ..., mnuAbout),
// StatusBar1, ImageList1, UntitledCount and the handlers (mnuNewClick, ...)
// are the program's established names, controls prefixed by their kind;
// every other member is Morvane's own and ends in an underscore.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <vector>

#include "ui/DfaTools.h"
#include "ui/widgets/ImageList.h"

class QAction;
class QMdiArea;
class QMenu;
class QStatusBar;
class QUndoGroup;
class TKeptWork;
class TWindowMenu;
class TfrmDfa;
class TfrmDiagram;
class TfrmTestCases;

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The automaton window in front, or the one whose diagram is in front;
  // nullptr when there is none.
  [[nodiscard]] TfrmDfa* ActiveDfa() const;

  // Whether a file that holds no automaton is reported: a file picked in
  // the open dialog is not, a file asked for by name is.
  enum class TNoAutomatonNotice { Silent, Report };

  // Opens the automaton in the file at `path` in a new window, captioned
  // with the path, on its test page, and returns that window. Nothing opens
  // for a file without an automaton, nor for one that cannot be read or is
  // too large, which the error box reports.
  // The path is the system's own bytes, so a name that is not UTF-8 opens
  // too; the caption shows it as ShownPath does.
  TfrmDfa* OpenDfaFile(
      const std::filesystem::path& path,
      TNoAutomatonNotice noAutomaton = TNoAutomatonNotice::Silent);
  // Opens each file as OpenDfaFile does, in order, each failure reported
  // as it happens, so the files after it still open.
  void OpenDfaFiles(const std::vector<std::filesystem::path>& paths);

  void mnuNewClick();
  void mnuOpenClick();
  void mnuSaveClick();
  // File > Import: another tool's automaton in a new untitled window;
  // File > Export: the automaton in front in another tool's format.
  void mnuImportClick();
  void mnuExportClick();
  // Undo and Redo act on the history of the automaton window in front.
  void mnuUndoClick();
  void mnuRedoClick();
  // Opens the diagram of the active automaton window, or brings it to the
  // front; one diagram per automaton window.
  void mnuDiagramClick();
  // Opens the Test Cases window of the active automaton window, or brings
  // it to the front; one per automaton window.
  void mnuTestCasesClick();
  void mnuAboutClick();
  void Exit1Click();

 private:
  // The one place automaton windows are made: a window of its own inside
  // the document area, captioned `caption`, owned by this window.
  TfrmDfa* CreateDfaWindow(const QString& caption);
  // Names the step that Undo and Redo would take, and enables them only
  // when there is one.
  void UpdateEditMenu();
  // The diagram in front, or nullptr; the View menu's zoom commands act on
  // it, and only while it shows a picture.
  [[nodiscard]] TfrmDiagram* ActiveDiagram() const;
  void UpdateViewMenu();
  // File > "Reopen Closed Automaton", the status bar's kept line and
  // modified mark, and the keeping of every automaton window's work.
  void AddKeptWork();
  // File > "New from Regular Expression...", after "New DFA": the
  // automaton of an expression in a new window, untitled and unmodified.
  void AddNewFromRegex();
  void mnuNewFromRegexClick();
  // The automaton windows, in the order they were made.
  [[nodiscard]] std::vector<TfrmDfa*> DfaWindows() const;
  // The Tools menu, after View: whole-document commands on the active
  // automaton, enabled only while it has states, as File > Export is.
  void AddToolsMenu();
  void UpdateToolsMenu();
  void RunTool(TDfaTool tool);

  // Numbers the untitled automata; it never goes back, and windows opened
  // from files take no number.
  int UntitledCount = 0;

  TImageList ImageList1;
  QMdiArea* mdiArea_ = nullptr;
  // The automaton windows' histories; the one in front is the active one.
  QUndoGroup* undoGroup_ = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* mnuNew = nullptr;
  QAction* mnuNewFromRegex = nullptr;
  QAction* N1 = nullptr;
  QAction* mnuOpen = nullptr;
  QAction* mnuSave = nullptr;
  QAction* mnuImport = nullptr;
  QAction* mnuExport = nullptr;
  QAction* N2 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* mnuUndo = nullptr;
  QAction* mnuRedo = nullptr;
  QMenu* View1 = nullptr;
  QAction* mnuDiagram = nullptr;
  QAction* mnuTestCases = nullptr;
  QAction* mnuZoomIn = nullptr;
  QAction* mnuZoomOut = nullptr;
  QAction* mnuFitToWindow = nullptr;
  QMenu* Tools1 = nullptr;
  QAction* mnuMinimize = nullptr;
  QAction* mnuSimplifyAlphabet = nullptr;
  QAction* mnuRemoveUnreachable = nullptr;
  QAction* mnuRenumber = nullptr;
  TWindowMenu* Window1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* mnuAbout = nullptr;
  TKeptWork* keptWork_ = nullptr;
};
