/*
 * Builds a picture's geometry from node places alone. KeptLayout first settles where each state
 * and undefined mark of the new graph goes, then routes the edges between those places, and last
 * measures the bounds, so each stage reads what the one before it stored in the layout. The
 * routing helpers treat nodes as circles and give each edge one cubic segment ending at the base
 * of its arrowhead. Coordinates have y growing downwards, so "up" is negative.
 */
#include "ui/diagram/DiagramRoutes.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kArrowLength = 10;
// How far a bowed edge's middle stands off the straight line, as a part
// of the line's length.
constexpr double kBow = 0.18;
// A loop's reach above its state, in radii.
constexpr double kLoopReach = 2.4;
// The room an edge's label is given in the bounds.
constexpr QSizeF kLabelRoom(80, 18);
constexpr double kStartLength = 30;
constexpr double kMargin = 10;
// The size of a state's circle when no state is left to copy it from.
constexpr QSizeF kStateSize(36, 36);
// How far apart new states are put.
constexpr double kNewStateGap = 72;

double Radius(const TLaidOutNode& node) {
  return std::max(node.Size.width(), node.Size.height()) / 2;
}

// A zero vector has no direction; it yields (1, 0) instead of dividing by zero.
QPointF Unit(QPointF vector) {
  const double length = std::hypot(vector.x(), vector.y());
  return length > 0 ? vector / length : QPointF(1, 0);
}

// The point of `node`'s rim towards `towards`.
QPointF Rim(const TLaidOutNode& node, QPointF towards) {
  return node.Centre + Unit(towards - node.Centre) * Radius(node);
}

QRectF LabelAt(QPointF centre) {
  return QRectF(centre - QPointF(kLabelRoom.width(), kLabelRoom.height()) / 2,
                kLabelRoom);
}

// A cubic segment from `from` through the controls to `tip`'s arrow base.
TLaidOutEdge Cubic(QPointF from, QPointF control1, QPointF control2,
                   QPointF tip) {
  TLaidOutEdge edge;
  // The curve stops short of the tip, on the line from the second control, so it runs into the
  // arrowhead without a kink.
  const QPointF base = tip - Unit(tip - control2) * kArrowLength;
  edge.Curve = {from, control1, control2, base};
  edge.Tip = tip;
  edge.HasTip = true;
  return edge;
}

TLaidOutEdge Loop(const TLaidOutNode& node) {
  const double r = Radius(node);
  const QPointF c = node.Centre;
  // Out of the rim and back into it 60 degrees either side of the top.
  const double up = r * std::sqrt(3.0) / 2;
  const QPointF from = c + QPointF(-r / 2, -up);
  const QPointF tip = c + QPointF(r / 2, -up);
  TLaidOutEdge edge = Cubic(from, c + QPointF(-r * 1.2, -r * kLoopReach),
                            c + QPointF(r * 1.2, -r * kLoopReach), tip);
  // Centred at the controls' height, which the curve itself does not reach, so the text sits just
  // above the loop.
  edge.Label = LabelAt(c + QPointF(0, -r * kLoopReach));
  return edge;
}

}  // namespace

TLaidOutEdge RouteEdge(const TLaidOutNode& from, const TLaidOutNode& to,
                       bool bowed) {
  // Decided by distance, not by number: it also keeps a near-zero `way` out of the routing below.
  if (QLineF(from.Centre, to.Centre).length() < 1) return Loop(from);
  const QPointF way = to.Centre - from.Centre;
  // The way turned a quarter and scaled. From (0, 0) to (100, 0) this is (0, -18); the edge coming
  // back gets (0, 18), so the two bow to opposite sides.
  const QPointF left =
      bowed ? QPointF(way.y(), -way.x()) * kBow : QPointF(0, 0);
  const QPointF control1 = from.Centre + way / 3 + left;
  const QPointF control2 = from.Centre + way * 2 / 3 + left;
  TLaidOutEdge edge =
      Cubic(Rim(from, control1), control1, control2, Rim(to, control2));
  // A cubic's middle moves three quarters as far as its two controls do, so the label follows the
  // bow: (50, -13.5) in the example above.
  edge.Label = LabelAt(from.Centre + way / 2 + left * 0.75);
  return edge;
}

TLaidOutEdge RouteStart(const TLaidOutNode& first) {
  // With radius 18 and centre (100, 50) the tip is at x 82, the tail at 52 and the arrow's base at
  // 72, all at y 50.
  const QPointF tip = first.Centre - QPointF(Radius(first), 0);
  const QPointF from = tip - QPointF(kStartLength, 0);
  return Cubic(from, from + QPointF(kStartLength / 3, 0),
               from + QPointF(kStartLength * 2 / 3, 0), tip);
}

bool HasEdge(const morvane::TStateGraph& graph, int source, int target) {
  return std::any_of(graph.Edges.begin(), graph.Edges.end(),
                     [&](const morvane::TStateEdge& edge) {
                       return edge.Source == source && edge.Target == target;
                     });
}

const TLaidOutNode& NodeOf(const morvane::TStateGraph& graph,
                           const TDiagramLayout& layout, int number) {
  if (graph.IsState(number))
    return layout.States[static_cast<std::size_t>(number - 1)];
  // The search needs UndefinedTargets in ascending order, and layout.Undefined parallel to it. In
  // {7, 12}, number 12 gives index 1; a number not in the list would give a wrong or out-of-range
  // index.
  const auto it = std::lower_bound(graph.UndefinedTargets.begin(),
                                   graph.UndefinedTargets.end(), number);
  return layout
      .Undefined[static_cast<std::size_t>(it - graph.UndefinedTargets.begin())];
}

QRectF BoundsOf(const TDiagramLayout& layout) {
  QRectF bounds;
  const auto add = [&bounds](const TLaidOutNode& node) {
    bounds |=
        QRectF(node.Centre - QPointF(node.Size.width(), node.Size.height()) / 2,
               node.Size);
  };
  for (const TLaidOutNode& node : layout.States) add(node);
  for (const TLaidOutNode& node : layout.Undefined) add(node);
  const auto addEdge = [&bounds](const TLaidOutEdge& edge) {
    // Each point gets a size because uniting with a null rectangle adds nothing. A cubic stays
    // within the hull of its points, so including the controls covers the whole curve.
    for (const QPointF& point : edge.Curve)
      bounds |= QRectF(point, QSizeF(1, 1));
    if (!edge.Label.isEmpty()) bounds |= edge.Label;
  };
  addEdge(layout.Start);
  for (const TLaidOutEdge& edge : layout.Edges) addEdge(edge);
  // An empty layout still gives a 20 by 20 box around the origin.
  return bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

TDiagramLayout KeptLayout(const morvane::TStateGraph& before,
                          const TDiagramLayout& shown,
                          const morvane::TStateGraph& now,
                          const TStatePlacing& placing) {
  // Index i holds state i + 1. Removing and inserting here shifts the later places just as the
  // numbers shifted: with state 2 removed, old state 3 becomes state 2.
  std::vector<TLaidOutNode> kept = shown.States;
  if (placing.Removed && *placing.Removed >= 1 &&
      *placing.Removed <= static_cast<int>(kept.size())) {
    kept.erase(kept.begin() + (*placing.Removed - 1));
  }
  TDiagramLayout layout;
  const QRectF old = shown.Bounds;
  const QSizeF size = kept.empty() ? kStateSize : kept.front().Size;
  // One past the last kept state is allowed, which appends.
  if (placing.Inserted && *placing.Inserted >= 1 &&
      *placing.Inserted <= static_cast<int>(kept.size()) + 1) {
    const QPointF centre = placing.InsertedAt.value_or(
        old.isEmpty()
            ? QPointF(kNewStateGap, kNewStateGap)
            : QPointF(old.right() + kNewStateGap / 2, old.center().y()));
    kept.insert(kept.begin() + (*placing.Inserted - 1), {centre, size});
  }
  // Places beyond now.StateCount are dropped.
  for (int r = 1; r <= now.StateCount; ++r) {
    const auto i = static_cast<std::size_t>(r - 1);
    if (i < kept.size()) {
      layout.States.push_back(kept[i]);
      continue;
    }
    // The first new state goes where it was asked for; any more, and those
    // made elsewhere, in a row to the right of the picture.
    const auto fresh = static_cast<double>(i - kept.size());
    // With three kept places and the old right edge at 300, states 4 and 5 land at x 336 and 408
    // unless NewAt is given.
    QPointF centre =
        placing.NewAt   ? *placing.NewAt + QPointF(fresh * kNewStateGap, 0)
        : old.isEmpty() ? QPointF(kNewStateGap * (fresh + 1), kNewStateGap)
                        : QPointF(old.right() + kNewStateGap * (fresh + 0.5),
                                  old.center().y());
    layout.States.push_back({centre, size});
  }

  // Keyed by number, since a mark's index can differ between the two graphs.
  std::map<int, TLaidOutNode> undefined;
  for (std::size_t i = 0;
       i < before.UndefinedTargets.size() && i < shown.Undefined.size(); ++i)
    undefined[before.UndefinedTargets[i]] = shown.Undefined[i];
  for (const int number : now.UndefinedTargets) {
    const auto it = undefined.find(number);
    // Numbers that moved no longer name the same mark.
    if (it != undefined.end() && !placing.Removed && !placing.Inserted) {
      layout.Undefined.push_back(it->second);
      continue;
    }
    // Below the first state that names it.
    QPointF centre(kNewStateGap, kNewStateGap);
    // The first match in edge order decides. States are all placed by now, so the source's centre
    // can be read.
    for (const morvane::TStateEdge& edge : now.Edges) {
      if (edge.Target != number) continue;
      centre = layout.States[static_cast<std::size_t>(edge.Source - 1)].Centre +
               QPointF(0, kNewStateGap);
      break;
    }
    layout.Undefined.push_back({centre, size});
  }

  if (!layout.States.empty()) layout.Start = RouteStart(layout.States.front());
  for (const morvane::TStateEdge& edge : now.Edges) {
    // Edges keep the order of now.Edges, by which the scene looks them up. A self edge counts as
    // its own return edge, but RouteEdge makes it a loop before `bowed` matters.
    layout.Edges.push_back(RouteEdge(NodeOf(now, layout, edge.Source),
                                     NodeOf(now, layout, edge.Target),
                                     HasEdge(now, edge.Target, edge.Source)));
  }
  // Last, because it measures the nodes, the start arrow and the routed edges.
  layout.Bounds = BoundsOf(layout);
  return layout;
}
