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
constexpr char16_t kReplacement = 0xFFFD;

// Draws the control characters 0-31 and 127 as visible symbols: a tab or
// line break of the input would otherwise wrap the row or hide part of it.
// The symbols are those made for the purpose where a font of the list has
// them, and the replacement character otherwise.
class TTraceRowDelegate : public QStyledItemDelegate {
 public:
  TTraceRowDelegate(const QFont& font, QObject* parent)
      : QStyledItemDelegate(parent),
        pictures_(QFontMetrics(font).inFont(QChar(kControlPictures + 9))) {}

  QString displayText(const QVariant& value,
                      const QLocale& /*locale*/) const override {
    QString text = value.toString();
    for (QChar& ch : text) {
      const char16_t c = ch.unicode();
      if (c < 0x20 || c == 0x7F) {
        const char16_t picture =
            c == 0x7F ? kDeletePicture : char16_t(kControlPictures + c);
        ch = QChar(pictures_ ? picture : kReplacement);
      }
    }
    return text;
  }

 private:
  bool pictures_;
};

}  // namespace

TTraceList::TTraceList(QWidget* parent) : QTableView(parent) {
  setFont(NamedFont(QStringLiteral("Tahoma"), 17, QFont::SansSerif,
                    QFont::Bold));
  setItemDelegate(new TTraceRowDelegate(font(), this));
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
  if (action == MoveHome || action == MoveEnd)
    modifiers |= Qt::ControlModifier;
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
