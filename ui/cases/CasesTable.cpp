/*
 * A table view set up for entering cases from the keyboard, by paste and by drop. It changes no
 * case itself on a delete, paste or drop: it emits a signal and leaves the work to the receiver.
 * While an editor closes, commitData(), moveCursor() and closeEditor() share closing_, the cell
 * that was edited, so that Tab moves on from where the user typed.
 */
#include "ui/cases/CasesTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace {

// Whether a drop brings something the table takes: local files or text.
bool Takes(const QMimeData* mime) {
  // URLs decide before text: a drag of web links alone is refused even if it also carries text.
  if (mime == nullptr) return false;
  if (mime->hasUrls()) {
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(),
                       [](const QUrl& url) { return url.isLocalFile(); });
  }
  return mime->hasText();
}

}  // namespace

TCasesTable::TCasesTable(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  // Fixed sizes: a view that measured its rows would read every case.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setDefaultSectionSize(90);
}

std::vector<int> TCasesTable::SelectedRows() const {
  std::vector<int> rows;
  if (selectionModel() == nullptr) return rows;
  // The selection lists cells, so a selected row comes up once for each of its columns until the
  // duplicates are dropped below.
  for (const QModelIndex& index : selectionModel()->selectedIndexes())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void TCasesTable::commitData(QWidget* editor) {
  // The editor covers its cell, on the viewport.
  const QModelIndex cell = indexAt(editor->geometry().center());
  // The cell is noted as plain numbers before the commit, because a commit in the empty row
  // inserts a case there and the view's current index moves down with the empty row. After a
  // verdict typed in empty row 5, Tab should reach the string of row 5, not of row 6.
  if (cell.isValid()) closing_.emplace(cell.row(), cell.column());
  QTableView::commitData(editor);
}

void TCasesTable::closeEditor(QWidget* editor,
                              QAbstractItemDelegate::EndEditHint hint) {
  // The base class calls moveCursor() from here when Tab ends an edit, so closing_ may be cleared
  // only afterwards; left set, it would misdirect later moves.
  QTableView::closeEditor(editor, hint);
  closing_.reset();
}

QModelIndex TCasesTable::moveCursor(CursorAction action,
                                    Qt::KeyboardModifiers modifiers) {
  if (action != MoveNext && action != MovePrevious)
    return QTableView::moveCursor(action, modifiers);
  const QAbstractItemModel* cells = model();
  if (cells == nullptr) return QTableView::moveCursor(action, modifiers);
  const QModelIndex current =
      closing_ ? cells->index(closing_->first, closing_->second)
               : currentIndex();
  if (!current.isValid()) return QTableView::moveCursor(action, modifiers);
  // Cells in reading order; the columns are never moved or hidden. No
  // editable cell that way gives none: an editor just closes, and without
  // one Tab takes the focus on, out of the table.
  const int columns = cells->columnCount();
  // Cells are numbered row by row. With 5 columns, the string cell of row 2 is 2 * 5 + 1 = 11;
  // going forward, 12 to 14 cannot be edited, and 15 is column 0 of row 3.
  const int last = cells->rowCount() * columns - 1;
  const int step = action == MoveNext ? 1 : -1;
  for (int at = current.row() * columns + current.column() + step;
       at >= 0 && at <= last; at += step) {
    const QModelIndex cell = cells->index(at / columns, at % columns);
    if (cells->flags(cell).testFlag(Qt::ItemIsEditable)) return cell;
  }
  return {};
}

void TCasesTable::keyPressEvent(QKeyEvent* event) {
  // In an open editor these keys belong to the text being typed.
  if (state() != QAbstractItemView::EditingState) {
    if (event->matches(QKeySequence::Delete) ||
        event->key() == Qt::Key_Backspace) {
      emit RemoveRequested();
      return;
    }
    if (event->matches(QKeySequence::Paste)) {
      emit TextPasted(QApplication::clipboard()->text());
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

// Takes() decides alike on entering, moving and dropping, in place of the base class's test of
// what the model supports.
void TCasesTable::dragEnterEvent(QDragEnterEvent* event) {
  if (Takes(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TCasesTable::dragMoveEvent(QDragMoveEvent* event) {
  if (Takes(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TCasesTable::dropEvent(QDropEvent* event) {
  const QMimeData* mime = event->mimeData();
  if (!Takes(mime)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The same order as in Takes(), so files that also carry a text form arrive as files. Takes()
  // found a local one, so the list is not empty; other links are left out.
  if (mime->hasUrls()) {
    QStringList paths;
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile()) paths.push_back(url.toLocalFile());
    emit FilesDropped(paths);
  } else {
    emit TextPasted(mime->text());
  }
}
