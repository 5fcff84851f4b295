// The grid of the transitions page: a read-only view of the state table
// that reports where the mouse was pressed, in the table's own coordinates
// (row 0 and column 0 are the headers), as its TStateTableModel maps them.
//
// The cells are never edited in place; the window opens the transition
// chooser instead, on a double-click or from the keyboard.
#pragma once

#include <QPoint>
#include <QTableView>

class QAbstractItemModel;
class QKeyEvent;
class TStateTableModel;

class TStateGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TStateGrid(QWidget* parent = nullptr);

  // Shows the model's headers only while it has them (see
  // TStateTableModel::HasHeaders). Any other model keeps both headers, and
  // the grid reports no table cells over it: presses give -1, -1 and the
  // keys send no signal.
  void setModel(QAbstractItemModel* model) override;

 signals:
  // Every press of any mouse button over the grid, before the grid itself
  // reacts: a cell gives its table row and column, a column header row 0,
  // a row header column 0, the corner 0, 0, and the area beyond the last
  // row or column -1, -1.
  void MousePressed(int row, int col);
  // A double-click anywhere over the grid; MousePressed has named the cell.
  void DoubleClicked();
  // Enter, Return, Space or F2 on the current cell: the keyboard's way to
  // the transition chooser.
  void ChooseRequested(int row, int col);
  // A key moved the current cell to table row `row`, column `col`: the
  // keyboard's way of pointing at a cell, as a press is the mouse's.
  void CursorMoved(int row, int col);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  [[nodiscard]] QPoint TableCellAt(const QObject* area, QPoint pos) const;
  // The table cell of model index `index` (x the row, y the column).
  [[nodiscard]] QPoint TableCellOf(const QModelIndex& index) const;
  void ShowHeadersIfAny();

  TStateTableModel* states_ = nullptr;
};
