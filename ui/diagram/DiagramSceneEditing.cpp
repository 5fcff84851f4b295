// The scene's editing: gestures of the mouse and the keys, the focused state
// and the selected edge, and states moved with their edges.
#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineF>
#include <QPen>
#include <algorithm>

#include "ui/diagram/DiagramRoutes.h"
#include "ui/diagram/DiagramScene.h"

namespace {

const QColor kFocusInk(0x15, 0x65, 0xC0);
const QColor kSelectedInk(0x15, 0x65, 0xC0, 0x90);
constexpr double kFocusGap = 5;
constexpr double kSelectedWidth = 5;
constexpr double kChoiceZ = 5;
// A press this far into a state's circle, as a part of its radius, moves
// it; nearer its rim, it draws an arrow.
constexpr double kMovingPart = 0.65;
// How far the arrow keys move a state; with Shift, a finer step.
constexpr double kKeyStep = 10;
constexpr double kFineKeyStep = 1;
// How near a click must come to an edge's line.
constexpr double kEdgeReach = 4;

double Radius(const TLaidOutNode& node) {
  return std::max(node.Size.width(), node.Size.height()) / 2;
}

// Room between a dropped state and its neighbours for an arrow and its
// label.
constexpr double kClearGap = 24;
// Each push can land on a third state; a few rounds settle any crowd a
// hand can make, and a crowd that does not settle keeps the last place.
constexpr int kClearRounds = 12;

}  // namespace

int TDiagramScene::StateAt(QPointF point) const {
  // The last drawn lies on top.
  for (auto i = layout_.States.size(); i-- > 0;) {
    const TLaidOutNode& node = layout_.States[i];
    if (QLineF(node.Centre, point).length() <= Radius(node))
      return static_cast<int>(i) + 1;
  }
  return 0;
}

std::pair<int, int> TDiagramScene::EdgeAt(QPointF point) const {
  const QRectF reach(point - QPointF(kEdgeReach, kEdgeReach),
                     QSizeF(2 * kEdgeReach, 2 * kEdgeReach));
  for (const QGraphicsItem* item : items(reach)) {
    const QString key = item->data(kKeyRole).toString();
    const qsizetype space = key.indexOf(QLatin1Char(' '));
    const QStringView kind = QStringView(key).left(space);
    if (kind != QLatin1String("edge") && kind != QLatin1String("label"))
      continue;
    const QList<QStringView> ends =
        QStringView(key).mid(space + 1).split(QLatin1Char('>'));
    if (ends.size() == 2) return {ends[0].toInt(), ends[1].toInt()};
  }
  return {0, 0};
}

void TDiagramScene::Remove(TNode& node) {
  delete node.Circle;
  node = TNode();
}

void TDiagramScene::Remove(TEdge& edge) {
  if (edge.Label != nullptr) delete edge.Label->parentItem();
  delete edge.Line;
  edge = TEdge();
}

void TDiagramScene::MoveState(int state, QPointF centre) {
  if (!graph_.IsState(state) ||
      layout_.States.size() != static_cast<std::size_t>(graph_.StateCount))
    return;
  const auto at = static_cast<std::size_t>(state - 1);
  layout_.States[at].Centre = centre;
  Remove(states_[at]);
  AddStateNode(state);
  for (std::size_t i = 0; i < graph_.Edges.size(); ++i) {
    const morvane::TStateEdge& edge = graph_.Edges[i];
    if (edge.Source != state && edge.Target != state) continue;
    layout_.Edges[i] = RouteEdge(NodeOf(graph_, layout_, edge.Source),
                                 NodeOf(graph_, layout_, edge.Target),
                                 HasEdge(graph_, edge.Target, edge.Source));
    Remove(edges_[{edge.Source, edge.Target}]);
    AddGraphEdge(i);
  }
  if (state == 1) {
    layout_.Start = RouteStart(layout_.States[at]);
    Remove(start_);
    start_ = AddEdge(layout_.Start, nullptr, false, QStringLiteral("start"));
  }
  // The picture grows with a state moved past its edge, never shrinks
  // under the user's hand.
  layout_.Bounds |= BoundsOf(layout_);
  KeepArea(layout_.Bounds.adjusted(-8, -8, 8, 8));
  ApplyStep();
  DrawChoices();
}

QPointF TDiagramScene::ClearPlace(int state, QPointF centre) const {
  const TLaidOutNode& moved =
      layout_.States[static_cast<std::size_t>(state - 1)];
  for (int round = 0; round < kClearRounds; ++round) {
    bool pushed = false;
    for (std::size_t i = 0; i < layout_.States.size(); ++i) {
      if (static_cast<int>(i) + 1 == state) continue;
      const TLaidOutNode& other = layout_.States[i];
      // Only a state it covers pushes it, and then far enough for an
      // arrow between: a state put near another stays where it is put.
      const double touching = Radius(moved) + Radius(other);
      QLineF away(other.Centre, centre);
      if (away.length() >= touching) continue;
      // Dropped right on its centre: to the right of it.
      if (away.length() < 1e-6) away.setP2(other.Centre + QPointF(1, 0));
      away.setLength(touching + kClearGap);
      centre = away.p2();
      pushed = true;
    }
    if (!pushed) break;
  }
  return centre;
}

void TDiagramScene::KeepArea(const QRectF& area) {
  picture_ |= area;
  setSceneRect(picture_);
}

void TDiagramScene::SetFocusedState(int state) {
  focused_ = graph_.IsState(state) ? state : 0;
  DrawChoices();
}

void TDiagramScene::ScrollToFocus() {
  // The keys walk a picture larger than the view without the mouse.
  if (focusRing_ == nullptr) return;
  for (QGraphicsView* view : views()) view->ensureVisible(focusRing_, 20, 20);
}

void TDiagramScene::SelectEdge(std::pair<int, int> edge) {
  selected_ = edge;
  DrawChoices();
}

void TDiagramScene::DrawChoices() {
  delete focusRing_;
  focusRing_ = nullptr;
  delete selectedMark_;
  selectedMark_ = nullptr;
  if (focused_ != 0 &&
      static_cast<std::size_t>(focused_) <= layout_.States.size()) {
    const TLaidOutNode& node =
        layout_.States[static_cast<std::size_t>(focused_ - 1)];
    const double reach = Radius(node) + kFocusGap;
    auto* ring = addEllipse(
        QRectF(node.Centre - QPointF(reach, reach), QSizeF(2, 2) * reach));
    ring->setPen(QPen(kFocusInk, 1.5, Qt::DashLine));
    ring->setZValue(kChoiceZ);
    ring->setData(kKeyRole, QStringLiteral("focus"));
    focusRing_ = ring;
  }
  const TEdge* edge = EdgeBetween(selected_.first, selected_.second);
  if (edge != nullptr && edge->Line != nullptr) {
    auto* mark = addPath(edge->Line->path());
    mark->setPen(
        QPen(kSelectedInk, kSelectedWidth, Qt::SolidLine, Qt::RoundCap));
    mark->setZValue(kChoiceZ);
    mark->setData(kKeyRole, QStringLiteral("selected edge"));
    selectedMark_ = mark;
  }
}

void TDiagramScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const QPointF point = event->scenePos();
  pressed_ = StateAt(point);
  draggedFar_ = false;
  if (pressed_ != 0) {
    const TLaidOutNode& node =
        layout_.States[static_cast<std::size_t>(pressed_ - 1)];
    const bool nearRim =
        QLineF(node.Centre, point).length() > Radius(node) * kMovingPart;
    gesture_ = nearRim || (event->modifiers() & Qt::ShiftModifier)
                   ? TGesture::Drawing
                   : TGesture::Moving;
    pressedAt_ = point;
    pressedCentre_ = node.Centre;
    // A state dragged within the view does not move the picture in it.
    for (const QGraphicsView* view : views())
      KeepArea(view->mapToScene(view->viewport()->rect()).boundingRect());
    selected_ = {0, 0};
    SetFocusedState(pressed_);
    event->accept();
    return;
  }
  const std::pair<int, int> edge = EdgeAt(point);
  if (edge.first != 0) {
    SelectEdge(edge);
    event->accept();
    return;
  }
  // The paper: the view pans the picture.
  SelectEdge({0, 0});
  event->ignore();
}

void TDiagramScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (gesture_ == TGesture::None) {
    event->ignore();
    return;
  }
  const QPointF point = event->scenePos();
  // The distance is the screen's, whatever the zoom.
  const QPoint moved =
      event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton);
  if (moved.manhattanLength() >= QApplication::startDragDistance())
    draggedFar_ = true;
  if (!draggedFar_) return;
  if (gesture_ == TGesture::Moving) {
    MoveState(pressed_, pressedCentre_ + (point - pressedAt_));
    return;
  }
  if (rubber_ == nullptr) {
    rubber_ = addLine(QLineF());
    rubber_->setPen(QPen(kFocusInk, 1.5, Qt::DashLine));
    rubber_->setZValue(kChoiceZ);
    rubber_->setData(kKeyRole, QStringLiteral("drawn arrow"));
  }
  rubber_->setLine(QLineF(pressedCentre_, point));
}

void TDiagramScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  const TGesture gesture = gesture_;
  gesture_ = TGesture::None;
  delete rubber_;
  rubber_ = nullptr;
  if (gesture == TGesture::None || !draggedFar_) {
    event->ignore();
    return;
  }
  event->accept();
  if (gesture == TGesture::Moving) {
    // A state dropped on another would hide it: it stands beside instead.
    const QPointF dropped =
        layout_.States[static_cast<std::size_t>(pressed_ - 1)].Centre;
    const QPointF clear = ClearPlace(pressed_, dropped);
    if (clear != dropped) MoveState(pressed_, clear);
    emit StatePlaced(pressed_);
    return;
  }
  const int target = StateAt(event->scenePos());
  if (target != 0) emit TransitionsWanted(pressed_, target);
}

void TDiagramScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF point = event->scenePos();
  const int state = StateAt(point);
  if (state != 0) {
    emit TransitionsWanted(state, 0);
  } else if (EdgeAt(point).first == 0) {
    emit AddStateWanted(point);
  }
  event->accept();
}

void TDiagramScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
  const QPointF point = event->scenePos();
  event->accept();
  if (const int state = StateAt(point); state != 0) {
    selected_ = {0, 0};
    SetFocusedState(state);
    emit StateMenuWanted(state, event->screenPos());
    return;
  }
  if (const std::pair<int, int> edge = EdgeAt(point); edge.first != 0) {
    SelectEdge(edge);
    emit EdgeMenuWanted(edge.first, edge.second, event->screenPos());
    return;
  }
  emit PaperMenuWanted(point, event->screenPos());
}

void TDiagramScene::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & ~Qt::KeypadModifier;
  const bool plain = modifiers == Qt::NoModifier;
  // Arrows alone or with Shift; with Ctrl or Alt they are the view's.
  const bool arrowKeys = plain || modifiers == Qt::ShiftModifier;
  const double step = modifiers == Qt::ShiftModifier ? kFineKeyStep : kKeyStep;
  QPointF by;
  switch (event->key()) {
    case Qt::Key_Left:
      by = QPointF(-step, 0);
      break;
    case Qt::Key_Right:
      by = QPointF(step, 0);
      break;
    case Qt::Key_Up:
      by = QPointF(0, -step);
      break;
    case Qt::Key_Down:
      by = QPointF(0, step);
      break;
    case Qt::Key_T:
      // Ctrl+T and the like are other commands' keys.
      if (focused_ == 0 || !plain) break;
      emit TransitionsWanted(focused_, 0);
      return;
    case Qt::Key_Delete:
      if (!plain) break;
      if (selected_.first != 0) {
        emit RemoveEdgeWanted(selected_.first, selected_.second);
      } else if (focused_ != 0) {
        emit RemoveStateWanted(focused_);
      } else {
        break;
      }
      return;
    default:
      break;
  }
  if (by.isNull() || focused_ == 0 || !arrowKeys) {
    // Arrows without a focused state scroll the view.
    event->ignore();
    return;
  }
  const int state = focused_;
  MoveState(state,
            layout_.States[static_cast<std::size_t>(state - 1)].Centre + by);
  ScrollToFocus();
  emit StatePlaced(state);
}

bool TDiagramScene::focusNextPrevChild(bool next) {
  const int count = graph_.StateCount;
  if (count == 0 || layout_.States.size() != static_cast<std::size_t>(count))
    return false;
  selected_ = {0, 0};
  if (focused_ == 0) {
    SetFocusedState(next ? 1 : count);
  } else {
    SetFocusedState((focused_ - 1 + (next ? 1 : count - 1)) % count + 1);
  }
  ScrollToFocus();
  return true;
}
