/*
 * Scales and fits a graphics scene in its view. Zooming by wheel or step drops the remembered fit
 * limit, while FitToWindow stores it; each resize ends in Refit, which fits again just while a
 * limit is held. ScaleBy, used by both, clamps the zoom.
 */
#include "ui/diagram/DiagramView.h"

#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 8.0;

}  // namespace

TDiagramView::TDiagramView(QWidget* parent) : QGraphicsView(parent) {
  setDragMode(QGraphicsView::ScrollHandDrag);
  // The keys edit the picture (see TDiagramScene).
  setFocusPolicy(Qt::StrongFocus);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setResizeAnchor(QGraphicsView::AnchorViewCenter);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
}

void TDiagramView::ScaleBy(double factor) {
  const double zoom = std::clamp(Zoom() * factor, kMinZoom, kMaxZoom);
  // scale() multiplies the present transform, so the clamped zoom becomes a ratio again: at 7.0 a
  // step of 1.25 asks for 8.75, is cut to 8.0 and applies about 1.14.
  const double applied = zoom / Zoom();
  scale(applied, applied);
}

void TDiagramView::ZoomBy(double factor) {
  fitLimit_.reset();
  ScaleBy(factor);
}

void TDiagramView::ZoomIn() { ZoomBy(kZoomStep); }

void TDiagramView::ZoomOut() { ZoomBy(1 / kZoomStep); }

void TDiagramView::FitToWindow(double largest) {
  if (scene() == nullptr) return;
  fitInView(sceneRect(), Qt::KeepAspectRatio);
  if (Zoom() > largest) ScaleBy(largest / Zoom());
  if (Zoom() < kMinZoom) ScaleBy(kMinZoom / Zoom());
  // Smaller than the view, the picture stands in its middle.
  centerOn(sceneRect().center());
  fitLimit_ = largest;
}

void TDiagramView::Refit() {
  if (fitLimit_) FitToWindow(*fitLimit_);
}

void TDiagramView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  Refit();
}

void TDiagramView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QGraphicsView::wheelEvent(event);
    return;
  }
  const int steps = event->angleDelta().y();
  // A wheel notch reports 120, giving 1.25; a half notch of 60 gives about 1.12, so two of them
  // make one full step.
  if (steps != 0) ZoomBy(std::pow(kZoomStep, steps / 120.0));
  event->accept();
}
