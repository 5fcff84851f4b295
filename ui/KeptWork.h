// The main window's side of the kept automata (KeptAutomata.h): the File
// menu's "Reopen Closed Automaton", the status bar's line that says
// automata are kept, the status bar's mark of a window with changes, and a
// keeper (WindowKeeper.h) for every automaton window.
//
// "Reopen Closed Automaton" is a submenu of the entries that can be
// reopened, newest first, each with its window's caption; the newest also
// comes back with Ctrl+Shift+T. They are the windows closed with changes,
// the work of windows whose program ended without closing them (a crash, a
// killed process), and the earlier bytes of files whose saving in place was
// cut short. The work of windows open in a running Morvane, this one or
// another, is not offered. On start, entries older than 30 days go.
//
// A reopened window shows the kept document as unsaved work, with the kept
// caption and the kept file path as its origin; its own keeper takes the
// work over, so the entry leaves the menu and goes for good once the
// window is saved.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include "storage/KeptAutomata.h"

class QLabel;
class QMenu;
class QStatusBar;
class QWidget;
class TfrmDfa;

class TKeptWork : public QObject {
  Q_OBJECT

 public:
  // The entries the submenu lists at most; older ones follow as newer ones
  // are reopened.
  static constexpr int kMenuEntries = 10;

  // Makes an automaton window captioned as given, as "New DFA" does.
  using TWindowMaker = std::function<TfrmDfa*(const QString& caption)>;

  // `status` is the main window's status bar, `owner` the owner of the
  // submenu; both outlive this object.
  TKeptWork(QWidget* owner, QStatusBar* status, TWindowMaker makeWindow);

  // "Reopen Closed Automaton", to be put in the File menu.
  [[nodiscard]] QMenu* ReopenMenu() const { return mnuReopen; }

  // Gives `form`, a new automaton window, its keeper.
  void Watch(TfrmDfa* form);
  // `form` was opened from the file at `path`, or saved there. An open
  // says in the status bar when the earlier content of that file, from a
  // save cut short, is kept.
  void Opened(TfrmDfa* form, std::filesystem::path path);
  void Saved(TfrmDfa* form, std::filesystem::path path);
  // The automaton window in front is `form` (nullptr: none); the status
  // bar marks it when it has changes.
  void ShowActive(TfrmDfa* form);
  // The program ends with `forms` open: each is kept as if closed.
  void KeepOpenWindows(const std::vector<TfrmDfa*>& forms);

  // Lists the folder again and brings the submenu and the status line up
  // to date.
  void Refresh();

  // Reopens `entry` in a new window and returns it; nullptr when its file
  // cannot be read, which the error box reports.
  TfrmDfa* Reopen(const morvane::TKeptAutomaton& entry);

  // The entries the submenu offers, newest first, all of them.
  [[nodiscard]] const std::vector<morvane::TKeptAutomaton>& Offered() const {
    return offered_;
  }

 private:
  void RebuildMenu();
  // Shows or hides the line of kept automata, never over a message.
  void ShowKeptLine(bool visible);
  void UpdateModifiedMark();

  QStatusBar* status_;
  TWindowMaker makeWindow_;
  QMenu* mnuReopen = nullptr;
  QLabel* lblKept_ = nullptr;
  QLabel* lblModified_ = nullptr;
  TfrmDfa* active_ = nullptr;
  std::vector<morvane::TKeptAutomaton> offered_;
};
