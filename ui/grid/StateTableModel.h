// The state table of one automaton as an item model, for the grid of the
// transitions page.
//
// The table's row 0 (the alphabet names and "EOS") and column 0 ("State r")
// are the headers, so they stay in place while the cells scroll: model row i
// and column j show table row i + 1 and column j + 1. Without states the
// table is a single empty cell with no headers, and so is the model. This
// model is the one place that maps between the two (TableRow, TableColumn,
// CellIndex); the grid and the window ask it.
//
// The model points to the window's document and does not own it. The core
// has no signals, so every change of the document that the grid shows goes
// through this model: cell edits and added states as fine-grained changes,
// anything else (an alphabet edit, RemoveState, a whole new document) inside
// a reset: ResetAround, or a TModelReset together with the alphabet list's
// model.
#pragma once

#include <QAbstractTableModel>
#include <string_view>

#include "core/DfaDocument.h"
#include "ui/widgets/ModelReset.h"

class TStateTableModel : public TResettableModel<QAbstractTableModel> {
  Q_OBJECT

 public:
  explicit TStateTableModel(morvane::TDfaDocument& doc,
                            QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // True once there is a state: the table's row 0 and column 0 are then the
  // headers and the model's cells are offset by one.
  [[nodiscard]] bool HasHeaders() const;

  // The table row of model row `row`, which is also the row header's
  // section `row`; the table column of model column or column header
  // section `column`.
  [[nodiscard]] int TableRow(int row) const { return row + Offset(); }
  [[nodiscard]] int TableColumn(int column) const { return column + Offset(); }
  // The model index of table cell (row, col); invalid for a header cell and
  // for a place outside the table.
  [[nodiscard]] QModelIndex CellIndex(int row, int col) const;

  // The document's AddState, shown as one inserted row; the first state
  // creates the table and headers, so it is a reset.
  void AddState();

  // The document's SetTransition, in table coordinates. False, with nothing
  // changed, outside the state rows and symbol or "EOS" columns.
  bool SetTransition(int row, int col, std::string_view text);

 private:
  [[nodiscard]] int Offset() const { return HasHeaders() ? 1 : 0; }

  morvane::TDfaDocument& doc_;
};
