#include "ui/alphabet/AlphabetList.h"

#include <QHeaderView>
#include <algorithm>

TAlphabetList::TAlphabetList(int minimumWidth, QWidget* parent)
    : QTreeView(parent), minimumWidth_(minimumWidth) {
  header()->setStretchLastSection(false);
  header()->resizeSection(0, minimumWidth);
}

void TAlphabetList::doItemsLayout() {
  QTreeView::doItemsLayout();
  // A tree view measures at most the header's precision of rows, so a list
  // of thousands of entries costs no more than one of a thousand.
  rowsWidth_ =
      model() != nullptr && model()->rowCount() > 0 ? sizeHintForColumn(0) : 0;
  FitColumn();
}

void TAlphabetList::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  FitColumn();
}

void TAlphabetList::FitColumn() {
  header()->resizeSection(
      0, std::max({minimumWidth_, viewport()->width(), rowsWidth_}));
}
