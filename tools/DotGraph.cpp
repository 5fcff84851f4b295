#include "tools/DotGraph.h"

#include <string>
#include <string_view>

#include "core/StateGraph.h"

namespace morvane {
namespace {

// A DOT string of a name as pictures show it (VisibleName): Graphviz stops
// at a NUL, and SVG cannot hold most other control bytes.
std::string Quoted(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : VisibleName(name)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

void WriteDotGraph(const TDfaDocument& doc, TLineWriter& out) {
  const TStateGraph graph = BuildStateGraph(doc);
  out.Line("digraph dfa {");
  out.Line("  rankdir=LR;");
  out.Line("  charset=\"latin1\";");
  if (graph.StateCount > 0) {
    out.Line("  start [shape=point, style=invis];");
    for (int r = 1; r <= graph.StateCount; ++r) {
      const std::string number = std::to_string(r);
      const char* shape = graph.Accepting[static_cast<std::size_t>(r - 1)]
                              ? "doublecircle"
                              : "circle";
      out.Line("  " + number + " [label=\"" + number + "\", shape=" + shape +
               "];");
    }
    out.Line("  start -> 1;");
    for (const TStateEdge& edge : graph.Edges) {
      if (!graph.IsState(edge.Target)) continue;
      out.Line("  " + std::to_string(edge.Source) + " -> " +
               std::to_string(edge.Target) + " [label=" + Quoted(edge.Names) +
               "];");
    }
  }
  out.Line("}");
}

}  // namespace morvane
