/*
 * Sends a context menu to Qt's modal loop or, while a recorder is registered in the one shared
 * pointer, to that recorder's queue of picks.
 */
#include "ui/widgets/ContextMenu.h"

#include <QAction>
#include <QMenu>

namespace {

TMenuRecorder* recorder = nullptr;

}  // namespace

QAction* ExecMenu(QMenu& menu, const QPoint& screen) {
  if (recorder != nullptr) return recorder->Pick(menu);
  return menu.exec(screen);
}

TMenuRecorder::TMenuRecorder() { recorder = this; }

TMenuRecorder::~TMenuRecorder() { recorder = nullptr; }

QAction* TMenuRecorder::Pick(QMenu& menu) {
  QStringList texts;
  QAction* picked = nullptr;
  const QString wanted = picks_.empty() ? QString() : picks_.front();
  // The pick is used up even when no action matches it, so it cannot carry over to the next menu.
  if (!picks_.empty()) picks_.pop_front();
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    texts << (action->isChecked() ? QStringLiteral("[x] ") : QString()) +
                 action->text();
    if (picked == nullptr && !wanted.isEmpty() && action->text() == wanted &&
        action->isEnabled())
      picked = action;
  }
  // Stored before the trigger, so a menu opened by the action's own slot is listed after this one.
  menus_.push_back(texts);
  // As a click on it would: a checkable action changes its check first.
  if (picked != nullptr) picked->trigger();
  return picked;
}
