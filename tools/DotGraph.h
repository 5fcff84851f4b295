// The automaton as a Graphviz DOT digraph.
#pragma once

#include "core/DfaDocument.h"
#include "tools/LineWriter.h"

namespace morvane {

// Writes a digraph that `dot -Tsvg` draws left to right:
//   - a node per state, labelled with its number, double-circled when its
//     "EOS" cell accepts by the string test's rule (any text but "" and
//     "Error"), a plain circle otherwise;
//   - an invisible start node with an arrow into state 1;
//   - the edges of BuildStateGraph: one per source and target state,
//     labelled with the names of the alphabet entries whose cells lead
//     there, in column order, joined by ", ". A cell that stops a run
//     ("Error", "") or names no state of the automaton (a stale number)
//     draws no edge.
// Labels are DOT strings of the names as VisibleName shows them (control
// bytes 0-31 and 127 as the text \xHH), quotes and backslashes escaped;
// other bytes are kept, and the graph is declared Latin-1 so every byte
// 128-255 is one character to Graphviz. Without states the graph has no
// nodes.
void WriteDotGraph(const TDfaDocument& doc, TLineWriter& out);

}  // namespace morvane
