/*
 * Turns a document's cells into the graph that is drawn. BuildStateGraph goes row by row, merging
 * a state's columns with the same target into one edge, and tidies the undefined targets at the
 * end. VisibleName is separate: edge names stay unescaped here.
 */
#include "core/StateGraph.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "core/RunTrace.h"

namespace morvane {

TStateGraph BuildStateGraph(const TDfaDocument& doc) {
  TStateGraph graph;
  graph.StateCount = doc.StateCount();
  const int eos = doc.EosColumn();
  graph.Accepting.reserve(static_cast<std::size_t>(graph.StateCount));
  std::unordered_map<int, std::size_t> edgeOf;  // target -> index in Edges
  for (int r = 1; r <= graph.StateCount; ++r) {
    graph.Accepting.push_back(!IsErrorCell(doc.Cell(r, eos)));
    edgeOf.clear();
    for (int c = 1; c < eos; ++c) {
      const std::string& cell = doc.Cell(r, c);
      if (IsErrorCell(cell)) continue;
      const int target = ParseStateNumber(cell);
      const std::string& name = doc.Cell(0, c);
      // Cells State 2, State 3, State 2 under a, b, c give one edge named "a, c" and one named
      // "b".
      const auto [it, added] = edgeOf.try_emplace(target, graph.Edges.size());
      if (added) {
        graph.Edges.push_back({r, target, name});
        if (!graph.IsState(target)) graph.UndefinedTargets.push_back(target);
      } else {
        graph.Edges[it->second].Names += ", " + name;
      }
    }
  }
  std::vector<int>& undefined = graph.UndefinedTargets;
  // unique drops equal neighbours, so the sort has to come first.
  std::sort(undefined.begin(), undefined.end());
  undefined.erase(std::unique(undefined.begin(), undefined.end()),
                  undefined.end());
  return graph;
}

std::string VisibleName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(name.size());
  for (const char c : name) {
    // A plain char may be signed, and bytes from 0x80 up would then be negative and pass for
    // control bytes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace morvane
