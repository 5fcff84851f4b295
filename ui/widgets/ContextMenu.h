// The program's one way to open a context menu, and the hook that lets
// tests pick from it without a modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class QAction;
class QMenu;
class QPoint;

// Shows `menu` at `screen` until it closes; the action picked (whose
// triggered signal has been sent), or nullptr.
QAction* ExecMenu(QMenu& menu, const QPoint& screen);

// While one of these lives, ExecMenu shows nothing: it records the texts of
// the menu's actions ("[x] " before a checked one, separators left out) and
// triggers the one whose text is the next queued pick. With none queued, or
// no such action, nothing is picked, as when a menu is closed.
class TMenuRecorder {
 public:
  TMenuRecorder();
  ~TMenuRecorder();
  // ExecMenu finds the recorder through one pointer; two at once would
  // steal each other's picks.
  TMenuRecorder(const TMenuRecorder&) = delete;
  TMenuRecorder& operator=(const TMenuRecorder&) = delete;

  void QueuePick(QString text) { picks_.push_back(std::move(text)); }
  [[nodiscard]] const std::vector<QStringList>& Menus() const { return menus_; }
  [[nodiscard]] int PendingPicks() const {
    return static_cast<int>(picks_.size());
  }

 private:
  friend QAction* ExecMenu(QMenu&, const QPoint&);
  QAction* Pick(QMenu& menu);

  std::deque<QString> picks_;
  std::vector<QStringList> menus_;
};
