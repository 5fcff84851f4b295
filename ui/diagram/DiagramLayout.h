// Laying out the automaton's graph with Graphviz, for the diagram window to
// draw.
//
// Graphviz keeps global state and its layouts cannot be stopped from
// outside, and some graphs take it minutes: the program never calls this
// itself. The layout program (morvane-layout, see DiagramLayoutProcess.h)
// runs one layout and ends, so a layout no longer wanted dies with its
// process.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "core/StateGraph.h"

// Scene coordinates: one unit a Graphviz point, y growing downwards, the
// picture's top left corner at (0, 0).
struct TLaidOutNode {
  QPointF Centre;
  QSizeF Size;
};

struct TLaidOutEdge {
  // A cubic Bezier spline: the start point, then three points a segment.
  std::vector<QPointF> Curve;
  // Where the arrowhead's tip lies; the curve ends at the arrowhead's base.
  QPointF Tip;
  bool HasTip = false;
  // The label's box; empty for an edge without a label.
  QRectF Label;
};

struct TDiagramLayout {
  QRectF Bounds;
  std::vector<TLaidOutNode> States;     // [r - 1]
  std::vector<TLaidOutNode> Undefined;  // as graph.UndefinedTargets
  TLaidOutEdge Start;                   // the arrow into state 1
  std::vector<TLaidOutEdge> Edges;      // as graph.Edges
  // Why Graphviz laid out nothing; empty on success.
  QString Error;
};

// The text the diagram draws inside a node and on an edge, and the size
// the layout makes room for.
inline constexpr char kDiagramFontFamily[] = "DejaVu Sans";
inline constexpr int kDiagramFontSize = 12;
// Edge labels get the room of a larger text, so that a label keeps clear
// of its edge and of its neighbours.
inline constexpr int kLabelRoomFontSize = 16;

// Graphviz's "dot" gives each edge label a place of its own in the layout,
// which keeps labels clear of everything but makes the layout several
// times slower. Graphs with more edges than this have their labels placed
// next to their edges after the layout instead.
inline constexpr std::size_t kLaidOutLabelEdges = 250;

// How the states are placed.
enum class TLayoutStyle {
  // Graphviz's "dot": states in ranks from left to right, edges routed
  // around them, labels given room. Readable, but its time grows steeply
  // with long edges back over many ranks (a chain of states that each go
  // back to the first: 40 states take half a second, 60 take eight).
  Ranked,
  // Graphviz's "sfdp": a spring model with the nodes pushed apart, straight
  // edges, labels at their middles. A tenth of a second at 150 states of
  // any shape.
  Quick,
};

// Lays out `graph` with `labels[i]` (UTF-8) as the text of graph.Edges[i].
// Without states the layout is empty.
[[nodiscard]] TDiagramLayout LayOutDiagram(
    const morvane::TStateGraph& graph, const std::vector<std::string>& labels,
    TLayoutStyle style);
