#include "ui/widgets/AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace {

// One axis of a place: its start and length after the parent grew by
// `growth` along that axis.
std::pair<int, int> Follow(int start, int length, int growth, bool nearEdge,
                           bool farEdge) {
  if (nearEdge && farEdge) return {start, std::max(0, length + growth)};
  if (farEdge) return {start + growth, length};
  return {start, length};
}

// One axis of a place: the least length of the parent along that axis at
// which the place, laid out by Follow, is whole and inside it.
int Least(int start, int length, int ownMinimum, int designLength,
          bool nearEdge, bool farEdge) {
  if (nearEdge && farEdge) return designLength - length + ownMinimum;
  if (farEdge) return designLength - start;
  return start + length;
}

}  // namespace

TAnchorLayout::TAnchorLayout(QSize designSize, QWidget* parent)
    : QLayout(parent), designSize_(designSize) {
  setContentsMargins(0, 0, 0, 0);
}

TAnchorLayout::~TAnchorLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TAnchorLayout::AddWidget(QWidget* widget, QRect designRect,
                              Qt::Edges anchors) {
  addChildWidget(widget);
  places_.push_back({new QWidgetItem(widget), designRect, anchors});
  invalidate();
}

void TAnchorLayout::addItem(QLayoutItem* item) {
  places_.push_back({item, QRect(QPoint(0, 0), item->sizeHint()),
                     Qt::LeftEdge | Qt::TopEdge});
}

QLayoutItem* TAnchorLayout::itemAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return places_[static_cast<std::size_t>(index)].Item;
}

QLayoutItem* TAnchorLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = places_[static_cast<std::size_t>(index)].Item;
  places_.erase(places_.begin() + index);
  return item;
}

int TAnchorLayout::count() const { return static_cast<int>(places_.size()); }

QSize TAnchorLayout::sizeHint() const { return designSize_; }

// The parent may shrink below its design size, as the window it sits in
// can, but no further than every widget keeps its whole place inside it:
// a stretched widget no smaller than its own minimum, a widget that
// follows the far edge no further left or up than the near one.
QSize TAnchorLayout::minimumSize() const {
  QSize least(0, 0);
  for (const TPlace& place : places_) {
    const QRect& r = place.DesignRect;
    const QSize own = place.Item->minimumSize();
    least = least.expandedTo(
        QSize(Least(r.x(), r.width(), own.width(), designSize_.width(),
                    place.Anchors.testFlag(Qt::LeftEdge),
                    place.Anchors.testFlag(Qt::RightEdge)),
              Least(r.y(), r.height(), own.height(), designSize_.height(),
                    place.Anchors.testFlag(Qt::TopEdge),
                    place.Anchors.testFlag(Qt::BottomEdge))));
  }
  return least;
}

void TAnchorLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const int dx = rect.width() - designSize_.width();
  const int dy = rect.height() - designSize_.height();
  for (const TPlace& place : places_) {
    const QRect& r = place.DesignRect;
    const auto [x, width] =
        Follow(r.x(), r.width(), dx, place.Anchors.testFlag(Qt::LeftEdge),
               place.Anchors.testFlag(Qt::RightEdge));
    const auto [y, height] =
        Follow(r.y(), r.height(), dy, place.Anchors.testFlag(Qt::TopEdge),
               place.Anchors.testFlag(Qt::BottomEdge));
    const QRect placed(rect.x() + x, rect.y() + y, width, height);
    // A widget takes its place exactly; a widget item would bend it to
    // its size policy (a button keeps its own height).
    if (QWidget* widget = place.Item->widget()) {
      widget->setGeometry(placed);
    } else {
      place.Item->setGeometry(placed);
    }
  }
}
