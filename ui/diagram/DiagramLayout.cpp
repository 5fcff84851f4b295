// The graph is built through cgraph with one attribute symbol per setting,
// laid out by gvLayout and read back from the layout's own records (node
// coordinates, edge splines, label positions) rather than rendered to text
// and parsed again.
//
// Graphviz's own text measurement (its Pango plugin, where installed) sizes
// the labels for the font the scene draws them in.
#include "ui/diagram/DiagramLayout.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <memory>

namespace {

// cgraph takes non-const strings but does not change them.
char* Text(const char* text) { return const_cast<char*>(text); }

// A label as Graphviz reads it: a backslash starts an escape, so it is
// doubled to stand for itself.
std::string Escaped(const std::string& label) {
  std::string escaped;
  escaped.reserve(label.size());
  for (const char c : label) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

struct TGraphCloser {
  GVC_t* context;
  void operator()(Agraph_t* graph) const {
    gvFreeLayout(context, graph);
    agclose(graph);
  }
};

// Making a context loads Graphviz's plugins and its text measurement,
// which costs as much as laying out a small graph; one context serves every
// layout and lives as long as the process.
GVC_t* Context() {
  static GVC_t* const context = gvContext();
  return context;
}

class TFlip {
 public:
  explicit TFlip(boxf bounds) : box_(bounds) {}
  [[nodiscard]] QPointF operator()(pointf p) const {
    return {p.x - box_.LL.x, box_.UR.y - p.y};
  }

 private:
  boxf box_;
};

TLaidOutNode NodeOf(Agnode_t* node, const TFlip& flip) {
  constexpr double kPointsPerInch = 72.0;
  return {flip(ND_coord(node)), QSizeF(ND_width(node) * kPointsPerInch,
                                       ND_height(node) * kPointsPerInch)};
}

TLaidOutEdge EdgeOf(Agedge_t* edge, const TFlip& flip, bool labelAfter) {
  TLaidOutEdge laid;
  if (const splines* spline = ED_spl(edge);
      spline != nullptr && spline->size > 0) {
    const bezier& curve = spline->list[0];
    laid.Curve.reserve(static_cast<std::size_t>(curve.size));
    for (int i = 0; i < curve.size; ++i)
      laid.Curve.push_back(flip(curve.list[i]));
    if (curve.eflag) {
      laid.Tip = flip(curve.ep);
      laid.HasTip = true;
    }
  }
  if (const textlabel_t* label = labelAfter ? ED_xlabel(edge) : ED_label(edge);
      label != nullptr && label->set) {
    const QPointF centre = flip(label->pos);
    const QSizeF size(label->dimen.x, label->dimen.y);
    laid.Label =
        QRectF(centre - QPointF(size.width(), size.height()) / 2, size);
  }
  return laid;
}

}  // namespace

TDiagramLayout LayOutDiagram(const morvane::TStateGraph& graph,
                             const std::vector<std::string>& labels,
                             TLayoutStyle style) {
  TDiagramLayout layout;
  if (graph.StateCount == 0) return layout;

  const bool ranked = style == TLayoutStyle::Ranked;
  GVC_t* const context = Context();
  Agraph_t* g = agopen(Text("automaton"), Agdirected, nullptr);
  const std::string fontSize = std::to_string(kDiagramFontSize);
  const std::string labelRoom = std::to_string(kLabelRoomFontSize);

  agattr(g, AGRAPH, Text("rankdir"), Text("LR"));
  agattr(g, AGRAPH, Text("charset"), Text("UTF-8"));
  agattr(g, AGRAPH, Text("nodesep"), Text("0.3"));
  agattr(g, AGRAPH, Text("ranksep"), Text("0.5"));
  agattr(g, AGNODE, Text("fontname"), Text(kDiagramFontFamily));
  agattr(g, AGNODE, Text("fontsize"), Text(fontSize.c_str()));
  agattr(g, AGNODE, Text("height"), Text("0.45"));
  Agsym_t* shape = agattr(g, AGNODE, Text("shape"), Text("circle"));
  Agsym_t* nodeLabel = agattr(g, AGNODE, Text("label"), Text("\\N"));
  Agsym_t* fixedSize = agattr(g, AGNODE, Text("fixedsize"), Text("false"));
  Agsym_t* nodeWidth = agattr(g, AGNODE, Text("width"), Text("0.45"));
  agattr(g, AGEDGE, Text("fontname"), Text(kDiagramFontFamily));
  agattr(g, AGEDGE, Text("fontsize"), Text(labelRoom.c_str()));
  agattr(g, AGEDGE, Text("arrowsize"), Text("0.8"));
  // The quick layout keeps nodes apart after placing them; a label stands
  // at its edge's middle.
  if (!ranked) agattr(g, AGRAPH, Text("overlap"), Text("prism"));
  const bool labelsAfter = ranked && graph.Edges.size() > kLaidOutLabelEdges;
  Agsym_t* edgeLabel =
      agattr(g, AGEDGE, Text(labelsAfter ? "xlabel" : "label"), Text(""));
  const std::unique_ptr<Agraph_t, TGraphCloser> owner(g, TGraphCloser{context});

  std::vector<Agnode_t*> states;
  states.reserve(static_cast<std::size_t>(graph.StateCount));
  for (int r = 1; r <= graph.StateCount; ++r) {
    const std::string name = std::to_string(r);
    Agnode_t* node = agnode(g, Text(name.c_str()), 1);
    if (graph.Accepting[static_cast<std::size_t>(r - 1)])
      agxset(node, shape, Text("doublecircle"));
    states.push_back(node);
  }
  std::vector<Agnode_t*> undefined;
  for (const int target : graph.UndefinedTargets) {
    // Names that no state number takes, shown as the bare number.
    const std::string number = std::to_string(target);
    Agnode_t* node = agnode(g, Text(("?" + number).c_str()), 1);
    agxset(node, nodeLabel, Text(number.c_str()));
    agxset(node, nodeWidth, Text("0.3"));
    undefined.push_back(node);
  }
  Agnode_t* start = agnode(g, Text("start"), 1);
  agxset(start, shape, Text("point"));
  agxset(start, nodeWidth, Text("0.05"));
  agxset(start, fixedSize, Text("true"));
  agxset(start, nodeLabel, Text(""));
  Agedge_t* startEdge = agedge(g, start, states.front(), nullptr, 1);

  const auto nodeOf = [&](int target) {
    if (graph.IsState(target))
      return states[static_cast<std::size_t>(target - 1)];
    const auto it = std::lower_bound(graph.UndefinedTargets.begin(),
                                     graph.UndefinedTargets.end(), target);
    return undefined[static_cast<std::size_t>(it -
                                              graph.UndefinedTargets.begin())];
  };
  std::vector<Agedge_t*> edges;
  edges.reserve(graph.Edges.size());
  for (std::size_t i = 0; i < graph.Edges.size(); ++i) {
    const morvane::TStateEdge& edge = graph.Edges[i];
    // Each pair of nodes has one edge; the name keeps cgraph from merging.
    const std::string key = std::to_string(i);
    Agedge_t* e = agedge(g, states[static_cast<std::size_t>(edge.Source - 1)],
                         nodeOf(edge.Target), Text(key.c_str()), 1);
    if (i < labels.size() && !labels[i].empty())
      agxset(e, edgeLabel, Text(Escaped(labels[i]).c_str()));
    edges.push_back(e);
  }

  if (gvLayout(context, g, ranked ? "dot" : "sfdp") != 0) {
    layout.Error = QStringLiteral("Graphviz could not lay out the automaton.");
    return layout;
  }
  const boxf bounds = GD_bb(g);
  const TFlip flip(bounds);
  layout.Bounds =
      QRectF(0, 0, bounds.UR.x - bounds.LL.x, bounds.UR.y - bounds.LL.y);
  layout.States.reserve(states.size());
  for (Agnode_t* node : states) layout.States.push_back(NodeOf(node, flip));
  for (Agnode_t* node : undefined)
    layout.Undefined.push_back(NodeOf(node, flip));
  layout.Start = EdgeOf(startEdge, flip, labelsAfter);
  layout.Edges.reserve(edges.size());
  for (Agedge_t* e : edges)
    layout.Edges.push_back(EdgeOf(e, flip, labelsAfter));
  return layout;
}
