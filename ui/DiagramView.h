// The view of a diagram: zoom with Ctrl and the wheel or ZoomIn/ZoomOut,
// fit the whole picture with FitToWindow, pan by dragging.
#pragma once

#include <QGraphicsView>

class QWheelEvent;

class TDiagramView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit TDiagramView(QWidget* parent = nullptr);

  void ZoomIn();
  void ZoomOut();
  // The whole picture in the view, at most twice its size.
  void FitToWindow();
  [[nodiscard]] double Zoom() const { return transform().m11(); }

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Scales by `factor` within the zoom's limits.
  void ZoomBy(double factor);
};
