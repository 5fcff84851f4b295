// Laying out the automaton's graph with Graphviz's "dot" layout, for the
// diagram window to draw.
//
// The layout runs Graphviz's library in the calling thread, one layout at a
// time across the program (the library keeps global state), so it may run
// on a worker thread while the interface thread goes on. It reads only its
// arguments.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "StateGraph.h"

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

// Lays out `graph` with `labels[i]` (UTF-8) as the text of graph.Edges[i].
// Without states the layout is empty.
[[nodiscard]] TDiagramLayout LayOutDiagram(
    const morvane::TStateGraph& graph, const std::vector<std::string>& labels);
