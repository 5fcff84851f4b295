/*
 * Presents the document's table to Qt views without keeping a copy: each query reads the document,
 * shifted by Offset(), which is 1 while there are states and 0 otherwise. AddState() and
 * SetTransition() change the document and send the matching model signals, so views stay in step
 * only with edits announced this way.
 */
#include "ui/grid/StateTableModel.h"

#include <QScopeGuard>

#include "ui/text/CodePage.h"

namespace {

// A string grid draws every cell, fixed ones included, from the left.
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

TStateTableModel::TStateTableModel(morvane::TDfaDocument& doc, QObject* parent)
    : TResettableModel(parent), doc_(doc) {}

bool TStateTableModel::HasHeaders() const { return doc_.StateCount() > 0; }

int TStateTableModel::rowCount(const QModelIndex& parent) const {
  // A table of 4 rows with headers gives 3 model rows. A valid parent has none, since cells have
  // no children.
  return parent.isValid() ? 0 : doc_.RowCount() - Offset();
}

int TStateTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : doc_.ColCount() - Offset();
}

QVariant TStateTableModel::data(const QModelIndex& index, int role) const {
  // Views ask about the invalid index as a matter of course; any other
  // index must be one of ours, and checkIndex says so loudly when it is not.
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
    return {};
  switch (role) {
    case Qt::DisplayRole:
      return ShownText(
          doc_.Cell(TableRow(index.row()), TableColumn(index.column())));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(kCellAlignment);
    default:
      return {};
  }
}

QVariant TStateTableModel::headerData(int section, Qt::Orientation orientation,
                                      int role) const {
  const bool horizontal = orientation == Qt::Horizontal;
  // Sections count from 0 past the header cell, so horizontal section 0 reads table cell (0, 1).
  if (!HasHeaders() || section < 0 ||
      section >= (horizontal ? columnCount() : rowCount()))
    return {};
  switch (role) {
    case Qt::DisplayRole:
      return ShownText(horizontal ? doc_.Cell(0, TableColumn(section))
                                  : doc_.Cell(TableRow(section), 0));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(kCellAlignment);
    default:
      return {};
  }
}

QModelIndex TStateTableModel::CellIndex(int row, int col) const {
  // With headers, table cell (2, 3) becomes model cell (1, 2), while (0, 3) becomes row -1, for
  // which index() returns an invalid index.
  return index(row - Offset(), col - Offset());
}

Qt::ItemFlags TStateTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TStateTableModel::AddState() {
  // The first state moves Offset() from 0 to 1, which shifts every cell; a row insertion cannot
  // express that.
  if (!HasHeaders()) {
    ResetAround([this] { doc_.AddState(); });
    return;
  }
  const int row = rowCount();
  beginInsertRows(QModelIndex(), row, row);
  // The guard ends the insertion after the document has grown, and also if AddState() throws, so
  // begin and end stay paired.
  const auto end = qScopeGuard([this] { endInsertRows(); });
  doc_.AddState();
}

bool TStateTableModel::SetTransition(int row, int col, std::string_view text) {
  // A refused edit returns before the signal, so views repaint only for accepted ones.
  if (!doc_.SetTransition(row, col, text)) return false;
  const QModelIndex cell = CellIndex(row, col);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
  return true;
}
