#include "ui/grid/StateGrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "ui/grid/StateGridPainting.h"
#include "ui/grid/StateTableModel.h"

namespace {

constexpr int kColumnWidth = 50;
constexpr int kRowHeight = 18;
const QPoint kNoCell(-1, -1);  // x is the row, y the column, as everywhere here

// A header sized from its first and last sections. The state names, "State
// 1" to "State n", are each at least as wide as the ones before; the symbol
// names and "EOS" are one line of the same font each, all as high. A header
// otherwise measures two hundred of its sections each time the table
// changes, to find its size.
class TEndsSizedHeader : public TGridHeader {
 public:
  using TGridHeader::TGridHeader;

  QSize sizeHint() const override {
    if (count() == 0) return QHeaderView::sizeHint();
    return sectionSizeFromContents(0).expandedTo(
        sectionSizeFromContents(count() - 1));
  }
};

}  // namespace

TStateGrid::TStateGrid(QWidget* parent) : QTableView(parent) {
  setHorizontalHeader(new TEndsSizedHeader(Qt::Horizontal, this));
  setVerticalHeader(new TEndsSizedHeader(Qt::Vertical, this));
  setItemDelegate(new TGridCellDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setShowGrid(true);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  verticalScrollBar()->setTracking(true);
  horizontalScrollBar()->setTracking(true);

  // Uniform default sizes keep a table of thousands of rows as cheap to lay
  // out as a table of ten; nothing here measures the cells' contents.
  QHeaderView* columns = horizontalHeader();
  columns->setMinimumSectionSize(0);
  columns->setDefaultSectionSize(kColumnWidth);
  columns->setSectionResizeMode(QHeaderView::Interactive);
  QHeaderView* rows = verticalHeader();
  rows->setMinimumSectionSize(0);
  rows->setDefaultSectionSize(kRowHeight);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  for (QHeaderView* header : {columns, rows}) {
    // The headers are the table's fixed row and column: pressing them
    // selects nothing, and they are never moved.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->viewport()->installEventFilter(this);
  }
  viewport()->installEventFilter(this);
  if (auto* corner =
          findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
    corner->installEventFilter(this);
}

void TStateGrid::setModel(QAbstractItemModel* model) {
  if (states_) disconnect(states_, nullptr, this, nullptr);
  QTableView::setModel(model);
  states_ = qobject_cast<TStateTableModel*>(model);
  // Only a reset adds or removes the headers: the first state and the
  // removal of the last one are resets.
  if (states_)
    connect(states_, &QAbstractItemModel::modelReset, this,
            &TStateGrid::ShowHeadersIfAny);
  ShowHeadersIfAny();
}

void TStateGrid::ShowHeadersIfAny() {
  const bool shown = !states_ || states_->HasHeaders();
  horizontalHeader()->setVisible(shown);
  verticalHeader()->setVisible(shown);
}

QPoint TStateGrid::TableCellOf(const QModelIndex& index) const {
  return QPoint(states_->TableRow(index.row()),
                states_->TableColumn(index.column()));
}

QPoint TStateGrid::TableCellAt(const QObject* area, QPoint pos) const {
  if (!states_) return kNoCell;
  if (area == horizontalHeader()->viewport()) {
    const int col = horizontalHeader()->logicalIndexAt(pos);
    return col < 0 ? kNoCell : QPoint(0, states_->TableColumn(col));
  }
  if (area == verticalHeader()->viewport()) {
    const int row = verticalHeader()->logicalIndexAt(pos);
    return row < 0 ? kNoCell : QPoint(states_->TableRow(row), 0);
  }
  if (area == viewport()) {
    const QModelIndex cell = indexAt(pos);
    return cell.isValid() ? TableCellOf(cell) : kNoCell;
  }
  return QPoint(0, 0);  // the corner between the headers
}

bool TStateGrid::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    // A double-click is a press as well: the remembered cell is then the
    // one double-clicked even where no separate press was delivered.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint cell = TableCellAt(watched, mouse->position().toPoint());
    emit MousePressed(cell.x(), cell.y());
    if (type == QEvent::MouseButtonDblClick) emit DoubleClicked();
  }
  return QTableView::eventFilter(watched, event);
}

void TStateGrid::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == 0;
  const QModelIndex current = currentIndex();
  switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
    case Qt::Key_F2:
      if (plain && current.isValid() && states_) {
        const QPoint cell = TableCellOf(current);
        emit ChooseRequested(cell.x(), cell.y());
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  QTableView::keyPressEvent(event);
  const QModelIndex moved = currentIndex();
  if (moved.isValid() && moved != current && states_) {
    const QPoint cell = TableCellOf(moved);
    emit CursorMoved(cell.x(), cell.y());
  }
}
