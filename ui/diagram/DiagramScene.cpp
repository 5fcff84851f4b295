#include "ui/diagram/DiagramScene.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <cmath>

#include "ui/text/CodePage.h"

namespace {

// The picture is black on white whatever the system's colours, so a saved
// picture looks as the window does; the marks are strong enough to be seen
// by the colour-blind too (the current state and the taken edge are also
// drawn thicker).
const QColor kInk(0x20, 0x20, 0x20);
const QColor kPaper(Qt::white);
const QColor kEdgeInk(0x50, 0x50, 0x50);
const QColor kUndefinedInk(0xC6, 0x28, 0x28);
const QColor kCurrentInk(0x15, 0x65, 0xC0);
const QColor kCurrentFill(0xFF, 0xE0, 0x82);
const QColor kAcceptedInk(0x1B, 0x5E, 0x20);
const QColor kAcceptedFill(0xA5, 0xD6, 0xA7);
const QColor kFailedInk(0xB7, 0x1C, 0x1C);
const QColor kFailedFill(0xEF, 0x9A, 0x9A);
constexpr double kLineWidth = 1.2;
constexpr double kMarkedWidth = 3.0;
constexpr double kRingGap = 4.0;  // between an accepting state's circles

// Z order: edges under their labels under the nodes; a marked edge above
// the other edges.
constexpr double kEdgeZ = 0;
constexpr double kMarkedEdgeZ = 1;
constexpr double kLabelZ = 2;
constexpr double kNodeZ = 3;
constexpr double kTagZ = 4;

QFont DiagramFont() {
  QFont font{QString::fromLatin1(kDiagramFontFamily)};
  font.setPixelSize(kDiagramFontSize);
  return font;
}

// An edge's label: bold when its edge is marked; a lone mark always, and
// as large as the room the layout made for it.
QFont LabelFont(bool loneMark, bool marked) {
  QFont font = DiagramFont();
  font.setBold(marked || loneMark);
  if (loneMark) font.setPixelSize(kLabelRoomFontSize);
  return font;
}

}  // namespace

// The look's name, as kLookRole gives it.
QString TDiagramScene::LookName(TLook look) {
  switch (look) {
    case TLook::Normal:
      return QString();
    case TLook::Current:
      return QStringLiteral("current");
    case TLook::Accepted:
      return QStringLiteral("accepted");
    case TLook::Failed:
      return QStringLiteral("failed");
  }
  return QString();
}

namespace {

QPen Pen(const QColor& colour, double width, bool dashed = false) {
  QPen pen(colour, width);
  pen.setCosmetic(false);
  if (dashed) pen.setStyle(Qt::DashLine);
  return pen;
}

QGraphicsSimpleTextItem* CentredText(const QString& text, QPointF centre,
                                     const QColor& colour,
                                     QGraphicsItem* parent) {
  auto* item = new QGraphicsSimpleTextItem(text, parent);
  item->setFont(DiagramFont());
  item->setBrush(colour);
  const QRectF box = item->boundingRect();
  item->setPos(centre - box.center());
  return item;
}

// Centres an edge's label on `centre`, on its patch of paper (its parent).
void PlaceLabel(QGraphicsSimpleTextItem* label, QPointF centre) {
  const QRectF box = label->boundingRect();
  label->setPos(centre - box.center());
  static_cast<QGraphicsRectItem*>(label->parentItem())
      ->setRect(label->mapRectToParent(box.adjusted(-2, 0, 2, 0)));
}

QPainterPath CurvePath(const std::vector<QPointF>& curve) {
  QPainterPath path;
  if (curve.empty()) return path;
  path.moveTo(curve.front());
  for (std::size_t i = 1; i + 2 < curve.size(); i += 3)
    path.cubicTo(curve[i], curve[i + 1], curve[i + 2]);
  return path;
}

// The arrowhead from the curve's end (its base) to the tip.
QPolygonF ArrowHead(QPointF base, QPointF tip) {
  const QLineF axis(base, tip);
  const QPointF side = QPointF(-axis.dy(), axis.dx()) * 0.35;
  return QPolygonF({tip, base + side, base - side});
}

}  // namespace

TEdgeText EdgeText(const morvane::TStateEdge& edge) {
  TEdgeText text;
  const std::string_view names = edge.Names;
  // Named as the alphabet list and the grid's headers name them, so that a
  // no-break space or a soft hyphen is no blank label.
  text.Whole = VisibleText(names.substr(0, kLongestEdgeText));
  if (names.size() > kLongestEdgeText) text.Whole += QChar(0x2026);
  text.LoneMark =
      text.Whole.size() == 1 && !text.Whole.front().isLetterOrNumber();
  if (text.LoneMark)
    text.Whole = QLatin1Char('\'') + text.Whole + QLatin1Char('\'');
  text.Shown = text.Whole.size() > kShownLabelLength
                   ? text.Whole.left(kShownLabelLength - 1) + QChar(0x2026)
                   : text.Whole;
  return text;
}

TDiagramScene::TDiagramScene(QObject* parent) : QGraphicsScene(parent) {
  setBackgroundBrush(kPaper);
}

QGraphicsItem* TDiagramScene::Item(const QString& key) const {
  for (QGraphicsItem* item : items()) {
    if (item->data(kKeyRole).toString() == key) return item;
  }
  return nullptr;
}

void TDiagramScene::ShowGraph(const morvane::TStateGraph& graph,
                              const TDiagramLayout& layout) {
  clear();
  focusRing_ = nullptr;
  selectedMark_ = nullptr;
  rubber_ = nullptr;
  gesture_ = TGesture::None;
  graph_ = graph;
  layout_ = layout;
  states_.assign(static_cast<std::size_t>(graph.StateCount), TNode());
  undefined_.clear();
  edges_.clear();
  markedNodes_.clear();
  markedEdges_.clear();
  symbolTag_ = nullptr;
  start_ = TEdge();
  // A margin, so a marked ring at the picture's edge is not cut.
  picture_ = layout.Bounds.adjusted(-8, -8, 8, 8);
  setSceneRect(picture_);
  if (focused_ > graph.StateCount) focused_ = 0;
  if (graph.StateCount == 0 || layout.States.size() != states_.size()) {
    selected_ = {0, 0};
    return;
  }

  for (int r = 1; r <= graph.StateCount; ++r) AddStateNode(r);
  for (std::size_t i = 0; i < graph.UndefinedTargets.size(); ++i) {
    const int number = graph.UndefinedTargets[i];
    AddNode(undefined_[number], layout.Undefined[i], QString::number(number),
            false, true, QStringLiteral("undefined %1").arg(number));
  }
  start_ = AddEdge(layout.Start, nullptr, false, QStringLiteral("start"));
  for (std::size_t i = 0; i < graph.Edges.size(); ++i) AddGraphEdge(i);
  if (EdgeBetween(selected_.first, selected_.second) == nullptr)
    selected_ = {0, 0};
  ApplyStep();
  DrawChoices();
}

void TDiagramScene::AddStateNode(int state) {
  const auto i = static_cast<std::size_t>(state - 1);
  AddNode(states_[i], layout_.States[i], QString::number(state),
          graph_.Accepting[i], false, QStringLiteral("state %1").arg(state));
}

void TDiagramScene::AddGraphEdge(std::size_t index) {
  const morvane::TStateEdge& edge = graph_.Edges[index];
  const TEdgeText text = EdgeText(edge);
  edges_[{edge.Source, edge.Target}] =
      AddEdge(layout_.Edges[index], &text, !graph_.IsState(edge.Target),
              QStringLiteral("%1>%2").arg(edge.Source).arg(edge.Target));
}

void TDiagramScene::AddNode(TNode& node, const TLaidOutNode& place,
                            const QString& number, bool accepting,
                            bool undefined, const QString& key) {
  const QRectF box(
      place.Centre - QPointF(place.Size.width(), place.Size.height()) / 2,
      place.Size);
  node.Circle = addEllipse(box);
  node.Circle->setData(kKeyRole, key);
  node.Circle->setZValue(kNodeZ);
  if (accepting) {
    node.Inner = new QGraphicsEllipseItem(
        box.adjusted(kRingGap, kRingGap, -kRingGap, -kRingGap), node.Circle);
    node.Inner->setData(kKeyRole, QStringLiteral("accept ") + number);
  }
  node.Undefined = undefined;
  CentredText(number, place.Centre, undefined ? kUndefinedInk : kInk,
              node.Circle);
  if (undefined)
    node.Circle->setToolTip(
        QStringLiteral("There is no state %1.").arg(number));
  Style(node, TLook::Normal);
}

TDiagramScene::TEdge TDiagramScene::AddEdge(const TLaidOutEdge& place,
                                            const TEdgeText* text,
                                            bool toUndefined,
                                            const QString& key) {
  TEdge edge;
  edge.ToUndefined = toUndefined;
  edge.Line = addPath(CurvePath(place.Curve));
  edge.Line->setData(kKeyRole, key == QLatin1String("start")
                                   ? key
                                   : QStringLiteral("edge ") + key);
  if (place.HasTip && !place.Curve.empty()) {
    edge.Head = new QGraphicsPolygonItem(
        ArrowHead(place.Curve.back(), place.Tip), edge.Line);
  }
  if (text != nullptr && !place.Label.isEmpty()) {
    edge.LoneMark = text->LoneMark;
    // On a patch of paper, so that a line passing under the text (a self
    // loop, an underscore close to its edge) does not hide it.
    auto* backdrop = addRect(QRectF());
    backdrop->setPen(Qt::NoPen);
    backdrop->setBrush(QColor(255, 255, 255, 220));
    backdrop->setZValue(kLabelZ);
    edge.Label = CentredText(text->Shown, place.Label.center(), kInk, backdrop);
    PlaceLabel(edge.Label, place.Label.center());
    edge.Label->setData(kKeyRole, QStringLiteral("label ") + key);
    if (text->Shown != text->Whole) edge.Label->setToolTip(text->Whole);
  }
  Style(edge, TLook::Normal);
  return edge;
}

void TDiagramScene::Style(TNode& node, TLook look) {
  QColor ink = node.Undefined ? kUndefinedInk : kInk;
  QColor fill = kPaper;
  double width = kLineWidth;
  switch (look) {
    case TLook::Normal:
      break;
    case TLook::Current:
      ink = kCurrentInk, fill = kCurrentFill, width = kMarkedWidth;
      break;
    case TLook::Accepted:
      ink = kAcceptedInk, fill = kAcceptedFill, width = kMarkedWidth;
      break;
    case TLook::Failed:
      ink = kFailedInk, fill = kFailedFill, width = kMarkedWidth;
      break;
  }
  node.Circle->setPen(Pen(ink, width, node.Undefined));
  node.Circle->setBrush(fill);
  node.Circle->setData(kLookRole, LookName(look));
  if (node.Inner != nullptr) node.Inner->setPen(Pen(ink, kLineWidth));
}

void TDiagramScene::Style(TEdge& edge, TLook look) {
  QColor ink = edge.ToUndefined ? kUndefinedInk : kEdgeInk;
  double width = kLineWidth;
  if (look == TLook::Current) ink = kCurrentInk, width = kMarkedWidth;
  if (look == TLook::Failed) ink = kFailedInk, width = kMarkedWidth;
  edge.Line->setPen(Pen(ink, width, edge.ToUndefined));
  edge.Line->setZValue(look == TLook::Normal ? kEdgeZ : kMarkedEdgeZ);
  edge.Line->setData(kLookRole, LookName(look));
  if (edge.Head != nullptr) {
    edge.Head->setPen(Pen(ink, kLineWidth));
    edge.Head->setBrush(ink);
  }
  if (edge.Label != nullptr) {
    edge.Label->setBrush(look == TLook::Normal ? kInk : ink);
    // Bold text is wider: it stays centred on its patch, which grows.
    auto* backdrop = static_cast<QGraphicsRectItem*>(edge.Label->parentItem());
    const QPointF centre = backdrop->rect().center();
    edge.Label->setFont(LabelFont(edge.LoneMark, look != TLook::Normal));
    PlaceLabel(edge.Label, centre);
  }
}

TDiagramScene::TNode* TDiagramScene::StateNode(int state) {
  if (state < 1 || state > static_cast<int>(states_.size())) return nullptr;
  TNode* node = &states_[static_cast<std::size_t>(state - 1)];
  return node->Circle != nullptr ? node : nullptr;
}

TDiagramScene::TEdge* TDiagramScene::EdgeBetween(int source, int target) {
  const auto it = edges_.find({source, target});
  return it == edges_.end() ? nullptr : &it->second;
}

void TDiagramScene::Mark(TNode* node, TLook look) {
  if (node == nullptr) return;
  Style(*node, look);
  markedNodes_.push_back(node);
}

void TDiagramScene::Mark(TEdge* edge, TLook look) {
  if (edge == nullptr || edge->Line == nullptr) return;
  Style(*edge, look);
  markedEdges_.push_back(edge);
}

void TDiagramScene::ShowStep(const morvane::TRunStep& step) {
  step_ = step;
  ApplyStep();
}

QRectF TDiagramScene::MarkedArea() const {
  QRectF area;
  for (const TNode* node : markedNodes_)
    area |= node->Circle->sceneBoundingRect();
  return area;
}

void TDiagramScene::ApplyStep() {
  for (TNode* node : markedNodes_) Style(*node, TLook::Normal);
  for (TEdge* edge : markedEdges_) Style(*edge, TLook::Normal);
  markedNodes_.clear();
  markedEdges_.clear();
  if (symbolTag_ != nullptr) {
    delete symbolTag_->parentItem();
    setSceneRect(picture_);
  }
  symbolTag_ = nullptr;

  const morvane::TRunStep& step = step_;
  if (step.State == 0) return;
  TNode* state = StateNode(step.State);
  if (!step.Closing) {
    Mark(state, TLook::Current);
    Mark(step.From == 0 ? &start_ : EdgeBetween(step.From, step.State),
         TLook::Current);
    return;
  }
  switch (step.Ending) {
    case morvane::TRunEnding::Accepted:
      Mark(state, TLook::Accepted);
      break;
    case morvane::TRunEnding::RejectedAtEnd:
      Mark(state, TLook::Failed);
      break;
    case morvane::TRunEnding::ErrorTransition:
    case morvane::TRunEnding::NotInAlphabet:
      Mark(state, TLook::Failed);
      if (state != nullptr) AddSymbolTag(*state, step.Symbol);
      break;
    case morvane::TRunEnding::UndefinedState: {
      Mark(state, TLook::Failed);
      Mark(EdgeBetween(step.State, step.UndefinedTarget), TLook::Failed);
      const auto it = undefined_.find(step.UndefinedTarget);
      if (it != undefined_.end()) Mark(&it->second, TLook::Failed);
      break;
    }
  }
}

void TDiagramScene::AddSymbolTag(const TNode& node, const std::string& symbol) {
  // The byte the run could not take, quoted as the trace quotes it, on a
  // patch of paper at the node's bottom right, clear of the self loops
  // drawn over nodes and of the node's marked ring: the patch's top left
  // corner, its nearest point to the node, lies on the diagonal just
  // outside the ring.
  const QRectF box = node.Circle->rect();
  QFont font = DiagramFont();
  font.setBold(true);
  font.setPixelSize(kDiagramFontSize + 3);
  auto* backdrop = addRect(QRectF());
  backdrop->setPen(Qt::NoPen);
  backdrop->setBrush(kPaper);
  backdrop->setZValue(kTagZ);
  symbolTag_ = new QGraphicsSimpleTextItem(
      QStringLiteral("'%1'").arg(VisibleText(symbol)), backdrop);
  symbolTag_->setFont(font);
  symbolTag_->setBrush(kFailedInk);
  symbolTag_->setData(kKeyRole, QStringLiteral("symbol"));
  const double reach = box.width() / 2 + kMarkedWidth;
  const QPointF corner = box.center() + QPointF(reach, reach) / std::sqrt(2.0);
  const QRectF text = symbolTag_->boundingRect();
  PlaceLabel(symbolTag_,
             corner + QPointF(text.width() / 2 + 2, text.height() / 2));
  // The tag may stand out of the picture; the view reaches it.
  setSceneRect(picture_ | backdrop->rect());
}
