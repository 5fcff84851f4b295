#include "TraceList.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "Fonts.h"
#include "TraceModel.h"

namespace {

constexpr int kRowHeight = 21;
constexpr char16_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL
constexpr char16_t kDeletePicture = 0x2421;

// Draws a row at the fixed height, with the control characters 0-31 and
// 127 as their visible symbols: a tab or line break of the input would
// otherwise wrap the row or hide part of it.
class TTraceRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
  }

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

TTraceList::TTraceList(QWidget* parent) : QListView(parent) {
  setFont(NamedFont(QStringLiteral("Tahoma"), 17, QFont::SansSerif,
                    QFont::Bold));
  setItemDelegate(new TTraceRowDelegate(this));
  setUniformItemSizes(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
}

void TTraceList::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy) && currentIndex().isValid()) {
    QApplication::clipboard()->setText(
        currentIndex().data(TTraceModel::kFullLineRole).toString());
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}
