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
  for (const QModelIndex& index : selectionModel()->selectedIndexes())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void TCasesTable::keyPressEvent(QKeyEvent* event) {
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
  if (mime->hasUrls()) {
    QStringList paths;
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile()) paths.push_back(url.toLocalFile());
    emit FilesDropped(paths);
  } else {
    emit TextPasted(mime->text());
  }
}
