#include "ui/grid/StateGridPainting.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QtMath>

#include "ui/text/NumberedText.h"

namespace {

constexpr int kLineWidth = 1;
constexpr int kTextInset = 2;  // between a fixed cell's left edge and its text
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

// The alignment the model asks for, or `fallback` when it says nothing.
Qt::Alignment AlignmentOf(const QVariant& value, Qt::Alignment fallback) {
  return value.isValid() ? Qt::Alignment(value.toInt()) : fallback;
}

// One line of `text` in `area` of the cell `cell`, elided as the view
// elides when it is wider, but never across a state's number. The fitting
// measures first and hands back a text that fits unchanged, so it is the
// one measurement; a cell that does not fit costs no second one.
void DrawLine(QPainter* painter, const QRect& cell, const QRect& area,
              Qt::Alignment alignment, const QString& shown,
              const QStyleOptionViewItem& option) {
  const TFittedText fitted = FitKeepingNumber(
      shown, option.fontMetrics, area.width(), option.textElideMode);
  const QString& text = fitted.Text;
  if (text.isEmpty()) return;
  if (alignment != kLeftCentred || option.direction != Qt::LeftToRight) {
    painter->drawText(area, int(alignment) | Qt::TextSingleLine, text);
    return;
  }
  // The grid's own alignment, placed where the style places an item's line:
  // centred by its height in whole pixels (halves rounded as the style
  // rounds them), then on the font's baseline. Drawing at a point skips
  // laying the text out in a rectangle first.
  const QFontMetricsF metrics(option.fontMetrics);
  const int height = qCeil(metrics.ascent() + metrics.descent());
  const int top = area.top() + area.height() / 2 - height / 2;
  const QPointF start(area.left(), top + metrics.ascent());
  if (height <= area.height() && fitted.Fits) {
    painter->drawText(start, text);
    return;
  }
  painter->save();
  painter->setClipRect(cell, Qt::IntersectClip);
  painter->drawText(start, text);
  painter->restore();
}

}  // namespace

TGridHeader::TGridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect,
                               int logicalIndex) const {
  if (!rect.isValid()) return;
  const QPalette& colours = palette();
  painter->fillRect(rect, colours.button());
  painter->fillRect(QRect(rect.right(), rect.top(), kLineWidth, rect.height()),
                    colours.mid());
  painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), kLineWidth),
                    colours.mid());

  const QAbstractItemModel* states = model();
  const QString text =
      states->headerData(logicalIndex, orientation(), Qt::DisplayRole)
          .toString();
  if (text.isEmpty()) return;
  const Qt::Alignment alignment = AlignmentOf(
      states->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole),
      defaultAlignment());
  const QRect label = rect.adjusted(kTextInset, 0, -kLineWidth, -kLineWidth);
  const QPen pen = painter->pen();
  painter->setPen(colours.color(QPalette::ButtonText));
  // drawText clips what does not fit to the label, short of the lines; a
  // state's number is kept in sight before that.
  painter->drawText(
      label, int(alignment),
      FitKeepingNumber(text, fontMetrics(), label.width(), Qt::ElideNone).Text);
  painter->setPen(pen);
}

QSize TGridHeader::sectionSizeFromContents(int logicalIndex) const {
  // The style's measure of the text, plus the inset and the lines, which
  // the style knows nothing of.
  return QHeaderView::sectionSizeFromContents(logicalIndex) +
         QSize(kTextInset + kLineWidth, kLineWidth);
}

void TGridCellDelegate::paint(QPainter* painter,
                              const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const QStyle::State state = option.state;
  const bool enabled = state & QStyle::State_Enabled;
  // A string grid draws the cell that has the focus as selected, also when
  // the focus came by Tab and selected nothing.
  const bool selected =
      state & (QStyle::State_Selected | QStyle::State_HasFocus);
  QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
  if (enabled && !(state & QStyle::State_Active)) group = QPalette::Inactive;
  if (selected)
    painter->fillRect(option.rect,
                      option.palette.brush(group, QPalette::Highlight));

  const QWidget* view = option.widget;
  QStyle* style = view ? view->style() : QApplication::style();
  const QString text = displayText(index.data(Qt::DisplayRole), option.locale);
  if (!text.isEmpty()) {
    // The margin the style keeps on either side of an item's text.
    const int margin =
        style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QPen pen = painter->pen();
    painter->setPen(option.palette.color(
        group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    DrawLine(
        painter, option.rect, option.rect.adjusted(margin, 0, -margin, 0),
        AlignmentOf(index.data(Qt::TextAlignmentRole), option.displayAlignment),
        text, option);
    painter->setPen(pen);
  }

  if (state & QStyle::State_HasFocus) {
    // The frame the style draws around the current item, with the settings
    // it gives the frame when it draws the whole item itself.
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(option);
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    frame.backgroundColor =
        option.palette.color(enabled ? QPalette::Normal : QPalette::Disabled,
                             selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, view);
  }
}
