// A layout of fixed places that follow the edges of their parent: each
// widget is given its rectangle within a design size, and every edge it is
// anchored to keeps its distance to the same edge of the parent as the
// parent grows or shrinks. An edge pair both anchored stretches the widget.
// The parent shrinks only as far as every widget stays whole and usable:
// stretched ones down to their own minimum size.
#pragma once

#include <QLayout>
#include <QRect>
#include <vector>

class TAnchorLayout : public QLayout {
 public:
  explicit TAnchorLayout(QSize designSize, QWidget* parent = nullptr);
  ~TAnchorLayout() override;
  TAnchorLayout(const TAnchorLayout&) = delete;
  TAnchorLayout& operator=(const TAnchorLayout&) = delete;

  // `anchors` holds Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge and
  // Qt::BottomEdge; a widget anchored to neither edge of a pair keeps its
  // distance to the left or top one.
  void AddWidget(QWidget* widget, QRect designRect, Qt::Edges anchors);

  void addItem(QLayoutItem* item) override;
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  [[nodiscard]] int count() const override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  struct TPlace {
    QLayoutItem* Item;
    QRect DesignRect;
    Qt::Edges Anchors;
  };

  QSize designSize_;
  std::vector<TPlace> places_;
};
