// Edges drawn from the places of their nodes, for a picture whose states
// stay where they were put: straight from rim to rim, bowed apart where two
// states go to each other, a loop over the top of a state that goes to
// itself. Graphviz lays out the first picture; once a state has been put
// somewhere by hand, every later picture keeps the places of the one before
// and routes its edges here, which takes no layout at all.
#pragma once

#include <QPointF>
#include <optional>

#include "core/StateGraph.h"
#include "ui/diagram/DiagramLayout.h"

// The edge from `from` to `to` (the same node for a loop); `bowed` bends it
// to the left of its way, clear of the edge coming back.
[[nodiscard]] TLaidOutEdge RouteEdge(const TLaidOutNode& from,
                                     const TLaidOutNode& to, bool bowed);
// The start arrow, coming into `first` from its left.
[[nodiscard]] TLaidOutEdge RouteStart(const TLaidOutNode& first);
// Whether `graph` has an edge from `source` to `target`.
[[nodiscard]] bool HasEdge(const morvane::TStateGraph& graph, int source,
                           int target);
// The node `layout` draws for `number` in `graph`: a state's, or the mark
// of a number that is no state; `number` must be one of the two.
[[nodiscard]] const TLaidOutNode& NodeOf(const morvane::TStateGraph& graph,
                                         const TDiagramLayout& layout,
                                         int number);
// The bounds of everything `layout` places, with a margin.
[[nodiscard]] QRectF BoundsOf(const TDiagramLayout& layout);

// What the edit between two pictures did to the states' numbers, as far
// as the diagram knows it.
struct TStatePlacing {
  // The state removed; the states after it took the number below theirs.
  std::optional<int> Removed;
  // The state put back at its number (an undone removal), and where it
  // stood, if known; the states from there on took the number above theirs.
  std::optional<int> Inserted;
  std::optional<QPointF> InsertedAt;
  // Where states without a place of their own go (a state made on the
  // picture); others go to the right of the picture.
  std::optional<QPointF> NewAt;
};

// The layout of `now` with the states, and the marks of undefined numbers,
// where `shown` (the layout of `before`) has them, and the edges routed
// between them.
[[nodiscard]] TDiagramLayout KeptLayout(const morvane::TStateGraph& before,
                                        const TDiagramLayout& shown,
                                        const morvane::TStateGraph& now,
                                        const TStatePlacing& placing);
