// The view of a diagram: zoom with Ctrl and the wheel or ZoomIn/ZoomOut,
// fit the whole picture with FitToWindow, pan by dragging. A fitted view
// stays fitted as the window's size changes, until the user zooms.
#pragma once

#include <QGraphicsView>
#include <optional>

class QResizeEvent;
class QWheelEvent;

class TDiagramView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit TDiagramView(QWidget* parent = nullptr);

  void ZoomIn();
  void ZoomOut();
  static constexpr double kMaxFitZoom = 2.0;
  // The whole picture in the view, at most `largest` times its size.
  void FitToWindow(double largest = kMaxFitZoom);
  // Whether the view fits its picture, as FitToWindow left it.
  [[nodiscard]] bool Fitted() const { return fitLimit_.has_value(); }
  // A fitted view fits its picture again, as large as it was allowed to
  // be (a new picture, a new size); another view stays as it is.
  void Refit();
  [[nodiscard]] double Zoom() const { return transform().m11(); }

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Scales by `factor` within the zoom's limits.
  void ScaleBy(double factor);
  // The user's zoom: the view no longer fits.
  void ZoomBy(double factor);

  std::optional<double> fitLimit_;  // the `largest` of a fitted view
};
