#include "ui/trace/TraceList.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "ui/trace/TraceModel.h"
#include "ui/widgets/Fonts.h"

namespace {

constexpr int kRowHeight = 21;

}  // namespace

TTraceList::TTraceList(QWidget* parent) : QTableView(parent) {
  setFont(
      NamedFont(QStringLiteral("Tahoma"), 17, QFont::SansSerif, QFont::Bold));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  horizontalHeader()->hide();
  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(0);
  rows->setDefaultSectionSize(kRowHeight);
  rows->setSectionResizeMode(QHeaderView::Fixed);
}

void TTraceList::setModel(QAbstractItemModel* model) {
  if (QAbstractItemModel* old = this->model())
    disconnect(old, nullptr, this, nullptr);
  QTableView::setModel(model);
  if (model) {
    connect(model, &QAbstractItemModel::modelReset, this,
            &TTraceList::MeasureLines);
    connect(model, &QAbstractItemModel::modelReset, this,
            &TTraceList::ShowFromTheStart);
  }
  MeasureLines();
}

void TTraceList::ShowFromTheStart() {
  scrollToTop();
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void TTraceList::MeasureLines() {
  const QAbstractItemModel* lines = model();
  const int count = lines ? lines->rowCount() : 0;
  const auto width = [&](int row) {
    return row >= 0 && row < count
               ? sizeHintForIndex(lines->index(row, 0)).width()
               : 0;
  };
  // Measuring every row would produce every line. Position lines hold the
  // same characters in another order, and the windows of long lines are
  // all as long, so a few rows stand for all of them: the first, the first
  // window cut on both sides and one from the middle. Their state numbers
  // differ from row to row by a few digits at most; the slack covers them.
  // The last two lines (the end of the input, or the last step before an
  // error, and the verdict or the error) are measured as they are.
  int positions = 0;
  for (const int row : {0, int(TTraceModel::kShownBefore) + 1, count / 2})
    positions = std::max(positions, width(row));
  const int slack = fontMetrics().horizontalAdvance(QStringLiteral("0000"));
  linesWidth_ = std::max({positions > 0 ? positions + slack : 0,
                          width(count - 2), width(count - 1)});
  FitColumn();
}

void TTraceList::FitColumn() {
  if (model() && model()->columnCount() > 0)
    setColumnWidth(0, std::max(linesWidth_, viewport()->width()));
}

void TTraceList::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitColumn();
}

QModelIndex TTraceList::moveCursor(CursorAction action,
                                   Qt::KeyboardModifiers modifiers) {
  // A table's Home and End stay in the row; in a list they go to the first
  // and the last line, the verdict.
  if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
  return QTableView::moveCursor(action, modifiers);
}

void TTraceList::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy) && currentIndex().isValid()) {
    QApplication::clipboard()->setText(
        currentIndex().data(TTraceModel::kFullLineRole).toString());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}
