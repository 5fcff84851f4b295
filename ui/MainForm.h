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

#include "ImageList.h"

class QAction;
class QMdiArea;
class QMenu;
class QStatusBar;
class TfrmDfa;

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);

  // The automaton window in front, or nullptr when there is none.
  [[nodiscard]] TfrmDfa* ActiveDfa() const;

  void mnuNewClick();
  void mnuOpenClick();
  void mnuSaveClick();
  // Opens the diagram of the active automaton window, or brings it to the
  // front; one diagram per automaton window.
  void mnuDiagramClick();
  void mnuAboutClick();
  void Exit1Click();

 private:
  // The one place automaton windows are made: a window of its own inside
  // the document area, captioned `caption`, owned by this window.
  TfrmDfa* CreateDfaWindow(const QString& caption);

  // Numbers the untitled automata; it never goes back, and windows opened
  // from files take no number.
  int UntitledCount = 0;

  TImageList ImageList1;
  QMdiArea* mdiArea_ = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* mnuNew = nullptr;
  QAction* N1 = nullptr;
  QAction* mnuOpen = nullptr;
  QAction* mnuSave = nullptr;
  QAction* N2 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* mnuDiagram = nullptr;
  QMenu* Help1 = nullptr;
  QAction* mnuAbout = nullptr;
};
