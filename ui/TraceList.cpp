#include "TraceList.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "Fonts.h"
#include "TraceModel.h"

namespace {

constexpr int kRowHeight = 21;
constexpr char16_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL
constexpr char16_t kDeletePicture = 0x2421;

// Draws the control characters 0-31 and 127 as their visible symbols: a
// tab or line break of the input would otherwise wrap the row or hide part
// of it.
class TTraceRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option,
                       const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    for (QChar& ch : option->text) {
      const char16_t c = ch.unicode();
      if (c < 0x20)
        ch = QChar(char16_t(kControlPictures + c));
      else if (c == 0x7F)
        ch = QChar(kDeletePicture);
    }
  }
};

}  // namespace

TTraceList::TTraceList(QWidget* parent) : QTableView(parent) {
  setFont(NamedFont(QStringLiteral("Tahoma"), 17, QFont::SansSerif,
                    QFont::Bold));
  setItemDelegate(new TTraceRowDelegate(this));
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
  if (model)
    connect(model, &QAbstractItemModel::modelReset, this,
            &TTraceList::MeasureLines);
  MeasureLines();
}

void TTraceList::MeasureLines() {
  const QAbstractItemModel* lines = model();
  const int count = lines ? lines->rowCount() : 0;
  // Measuring every row would produce every line. Position lines hold the
  // same characters in another order, and the windows of long lines are
  // all as long, so a few rows stand for all: the first, the first window
  // cut on both sides, one from the middle, the end-of-input line and the
  // verdict. The counts in the cut marks differ from row to row by a few
  // digits at most; the slack covers them.
  const int samples[] = {0, int(TTraceModel::kShownBefore) + 1, count / 2,
                         count - 2, count - 1};
  int widest = 0;
  for (const int row : samples) {
    if (row >= 0 && row < count)
      widest =
          std::max(widest, sizeHintForIndex(lines->index(row, 0)).width());
  }
  linesWidth_ =
      widest + fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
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

void TTraceList::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy) && currentIndex().isValid()) {
    QApplication::clipboard()->setText(
        currentIndex().data(TTraceModel::kFullLineRole).toString());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}
