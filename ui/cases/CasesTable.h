// The table of the Test Cases window. Rows are of one fixed height and the
// columns of set widths, so 100,000 cases lay out without measuring a row.
// Its keys and drops become requests the window carries out: Delete
// removes the selected cases, a paste or a dropped text adds cases, a
// dropped file opens as a CASES file. Tab and Shift+Tab move between the
// cells that can be edited, as in a spreadsheet: to the row's next one,
// then to the first of the next row that has one.
#pragma once

#include <QStringList>
#include <QTableView>
#include <optional>
#include <utility>
#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;

class TCasesTable : public QTableView {
  Q_OBJECT

 public:
  explicit TCasesTable(QWidget* parent = nullptr);

  // The rows with a selected cell, in order.
  [[nodiscard]] std::vector<int> SelectedRows() const;

 signals:
  void RemoveRequested();
  void TextPasted(const QString& text);
  // Local files dropped on the table, in the order given.
  void FilesDropped(const QStringList& paths);

 protected:
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor,
                   QAbstractItemDelegate::EndEditHint hint) override;
  QModelIndex moveCursor(CursorAction action,
                         Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The cell whose editor is being closed, as row and column: a case typed
  // into the empty row comes in above it, and the current index moves on
  // with the empty row, but Tab goes on from the cell typed in.
  std::optional<std::pair<int, int>> closing_;
};
