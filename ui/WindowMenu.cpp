#include "ui/WindowMenu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "ui/DfaForm.h"
#include "ui/text/WindowTitle.h"

namespace {

// The name a window goes by in the list: an automaton window's caption, or
// the title of another window (a diagram).
QString ListedName(const QWidget* widget) {
  if (const auto* form = qobject_cast<const TfrmDfa*>(widget)) {
    QString name = MenuItemText(form->Caption());
    if (form->IsModified()) name += QStringLiteral(" (modified)");
    return name;
  }
  return MenuItemText(widget->windowTitle());
}

}  // namespace

TWindowMenu::TWindowMenu(QMdiArea* area, QWidget* parent)
    : QMenu(QStringLiteral("&Window"), parent), area_(area) {
  setObjectName(QStringLiteral("Window1"));
  mnuCascade = addAction(QStringLiteral("&Cascade"));
  mnuCascade->setObjectName(QStringLiteral("mnuCascade"));
  mnuTile = addAction(QStringLiteral("&Tile"));
  mnuTile->setObjectName(QStringLiteral("mnuTile"));
  N3 = addSeparator();
  N3->setObjectName(QStringLiteral("N3"));
  connect(mnuCascade, &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
  connect(mnuTile, &QAction::triggered, this, &TWindowMenu::mnuTileClick);
  // A window's changes come and go unseen by the area, so the list is made
  // again when the menu opens; and when windows come, go or take turns in
  // front, so that the commands are enabled as they should be.
  connect(this, &QMenu::aboutToShow, this, &TWindowMenu::Rebuild);
  connect(area_, &QMdiArea::subWindowActivated, this, &TWindowMenu::Rebuild);
  Rebuild();
}

// The area's own tiling makes the whole frame larger when the windows'
// smallest sizes do not fit in it; here the frame stays as the user left
// it, and cramped windows overlap instead, each still showing its caption.
void TWindowMenu::mnuTileClick() {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area_->subWindowList()) {
    if (window->isHidden() || window->isMinimized()) continue;
    if (window->isMaximized()) window->showNormal();
    windows << window;
  }
  if (windows.isEmpty()) return;
  const QRect room = area_->viewport()->rect();
  const auto count = static_cast<int>(windows.size());
  const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    const int column = i % columns;
    const int row = i / columns;
    // The last window of a row takes what the division leaves over.
    const int left = room.width() * column / columns;
    const int top = room.height() * row / rows;
    QSize size(room.width() * (column + 1) / columns - left,
               room.height() * (row + 1) / rows - top);
    size = size.expandedTo(windows[i]->minimumSizeHint());
    windows[i]->setGeometry(
        std::max(0, std::min(left, room.width() - size.width())),
        std::max(0, std::min(top, room.height() - size.height())), size.width(),
        size.height());
  }
}

void TWindowMenu::Rebuild() {
  const QList<QAction*> items = actions();
  for (qsizetype i = items.indexOf(N3) + 1; i < items.size(); ++i) {
    removeAction(items[i]);
    items[i]->setObjectName(QString());
    // Later: the list may be made again from an item's own handler.
    items[i]->deleteLater();
  }
  const QList<QMdiSubWindow*> windows = area_->subWindowList();
  mnuCascade->setEnabled(!windows.isEmpty());
  mnuTile->setEnabled(!windows.isEmpty());
  N3->setVisible(!windows.isEmpty());
  for (qsizetype i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i];
    // "&1" to "&9" give the first nine a key of their own.
    const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1)
                                 : QStringLiteral("%1 ").arg(i + 1);
    QAction* item = addAction(number + ListedName(window->widget()));
    item->setObjectName(QStringLiteral("mnuWindow%1").arg(i + 1));
    item->setCheckable(true);
    item->setChecked(window == area_->currentSubWindow());
    connect(item, &QAction::triggered, area_,
            [area = area_, window = QPointer<QMdiSubWindow>(window)] {
              if (window != nullptr) area->setActiveSubWindow(window);
            });
  }
}
