#include "FittedColumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace {

class TColumnFitter : public QObject {
 public:
  TColumnFitter(QTreeView* view, int minimum)
      : QObject(view), view_(view), minimum_(minimum) {
    view->viewport()->installEventFilter(this);
    QAbstractItemModel* rows = view->model();
    connect(rows, &QAbstractItemModel::modelReset, this, &TColumnFitter::Fit);
    connect(rows, &QAbstractItemModel::layoutChanged, this,
            &TColumnFitter::Fit);
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            &TColumnFitter::Fit);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TColumnFitter::Fit);
    connect(rows, &QAbstractItemModel::dataChanged, this,
            &TColumnFitter::Fit);
    Fit();
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Resize) Fit();
    return false;
  }

 private:
  void Fit() {
    // A tree view measures at most the header's precision of rows, so a
    // list of thousands of entries costs no more than one of a thousand.
    const QAbstractItemView* list = view_;
    const int rows =
        view_->model()->rowCount() > 0 ? list->sizeHintForColumn(0) : 0;
    view_->header()->resizeSection(
        0, std::max({minimum_, view_->viewport()->width(), rows}));
  }

  QTreeView* view_;
  int minimum_;
};

}  // namespace

void KeepColumnFitted(QTreeView* view, int minimum) {
  view->header()->setStretchLastSection(false);
  new TColumnFitter(view, minimum);
}
