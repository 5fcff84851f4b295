#include "DotGraph.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "RunTrace.h"

namespace morvane {
namespace {

// A DOT string. Graphviz stops at a NUL, and SVG cannot hold most other
// control bytes, so the bytes 0-31 and 127 are shown as the text \xHH.
std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      quoted += "\\\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// The edges leaving state `source`: each target once, in the order of the
// first column leading there, with the names of all columns leading there.
std::vector<std::pair<int, std::string>> EdgesFrom(const TDfaDocument& doc,
                                                   int source) {
  std::vector<std::pair<int, std::string>> edges;
  std::unordered_map<int, std::size_t> edgeOf;  // target -> index in edges
  for (int c = 1; c < doc.EosColumn(); ++c) {
    const int target = ParseStateNumber(doc.Cell(source, c));
    if (target < 1 || target > doc.StateCount()) continue;
    const std::string& name = doc.Cell(0, c);
    const auto [it, added] = edgeOf.try_emplace(target, edges.size());
    if (added) {
      edges.emplace_back(target, name);
    } else {
      edges[it->second].second += ", " + name;
    }
  }
  return edges;
}

}  // namespace

void WriteDotGraph(const TDfaDocument& doc, TLineWriter& out) {
  out.Line("digraph dfa {");
  out.Line("  rankdir=LR;");
  out.Line("  charset=\"latin1\";");
  if (doc.StateCount() > 0) {
    out.Line("  start [shape=point, style=invis];");
    for (int r = 1; r <= doc.StateCount(); ++r) {
      const std::string number = std::to_string(r);
      const char* shape =
          !IsErrorCell(doc.Cell(r, doc.EosColumn())) ? "doublecircle" : "circle";
      out.Line("  " + number + " [label=\"" + number + "\", shape=" + shape +
               "];");
    }
    out.Line("  start -> 1;");
    for (int r = 1; r <= doc.StateCount(); ++r) {
      for (const auto& [target, names] : EdgesFrom(doc, r)) {
        out.Line("  " + std::to_string(r) + " -> " + std::to_string(target) +
                 " [label=" + Quoted(names) + "];");
      }
    }
  }
  out.Line("}");
}

}  // namespace morvane
