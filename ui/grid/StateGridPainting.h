// How the state grid draws its headers and cells.
//
// A window opened from a file paints a screenful of the grid at once, and
// the general-purpose drawing of Qt's item views costs more there than the
// rest of the opening: the style lays out every cell's text as a document,
// and a style sheet on the headers routes their painting and polishing
// through the style sheet engine. The grid's cells are one short line each
// and its look is fixed, so both are drawn here directly.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

// A header drawn as a string grid draws its fixed cells: sections in the
// button colour with a 1-pixel line in the palette's mid colour on the
// right and at the bottom, the text inset by 2 pixels at the left and, as
// there, cut off at the line rather than elided; only a state name too
// wide for its section gives up letters before its number (FitKeepingNumber).
// Sections are measured to match, so the header is as high and as wide as
// such a cell.
class TGridHeader : public QHeaderView {
 public:
  TGridHeader(Qt::Orientation orientation, QWidget* parent);

 protected:
  void paintSection(QPainter* painter, const QRect& rect,
                    int logicalIndex) const override;
  [[nodiscard]] QSize sectionSizeFromContents(int logicalIndex) const override;
};

// The cells: the selection highlight (on the selected cell and on the one
// that has the focus), then the text in one line at the model's alignment,
// elided only when it is wider than the cell and never across a state's
// number (FitKeepingNumber), and the focus frame of the current cell as the
// style draws it. Sizes, used when a column is fitted to its contents, stay
// those of the styled delegate.
class TGridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
