#include "WindowMenu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "DfaForm.h"
#include "WindowTitle.h"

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
  connect(mnuTile, &QAction::triggered, area_, &QMdiArea::tileSubWindows);
  // A window's changes come and go unseen by the area, so the list is made
  // again when the menu opens; and when windows come, go or take turns in
  // front, so that the commands are enabled as they should be.
  connect(this, &QMenu::aboutToShow, this, &TWindowMenu::Rebuild);
  connect(area_, &QMdiArea::subWindowActivated, this, &TWindowMenu::Rebuild);
  Rebuild();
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
