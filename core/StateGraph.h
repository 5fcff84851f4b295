// The automaton as a graph: its states and the edges its cells draw between
// them. The DOT writer of morvane-run and the diagram window both draw this
// graph, so they agree on what is an edge and how a name is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/DfaDocument.h"

namespace morvane {

// One edge: every symbol column of state `Source` whose cell leads to
// `Target`, read as the string test reads it (ParseStateNumber). A cell
// that stops a run ("" or "Error", IsErrorCell) draws no edge. `Target` is
// outside 1..StateCount when the cells name a state that does not exist (a
// stale number, or a text such as "Accept" that reads as 0); the test ends
// there with "Fatal: pointer to undefined state".
struct TStateEdge {
  int Source = 0;
  int Target = 0;
  // The columns' alphabet names in column order, joined by ", ", as they
  // stand (see VisibleName).
  std::string Names;

  bool operator==(const TStateEdge&) const = default;
};

struct TStateGraph {
  int StateCount = 0;
  // Accepting[r - 1]: state r's "EOS" cell accepts, that is it holds any
  // text but "" and "Error".
  std::vector<bool> Accepting;
  // Source by source; a source's targets in the order of the first column
  // leading there.
  std::vector<TStateEdge> Edges;
  // The numbers edges name that are no state, ascending, each once.
  std::vector<int> UndefinedTargets;

  [[nodiscard]] bool IsState(int number) const {
    return number >= 1 && number <= StateCount;
  }

  bool operator==(const TStateGraph&) const = default;
};

// Without states the graph is empty.
[[nodiscard]] TStateGraph BuildStateGraph(const TDfaDocument& doc);

// A name as a picture shows it: the control bytes 0-31 and 127 become the
// four characters \xHH (upper-case hex), so that a NUL, a tab or a line
// break neither ends nor breaks a label; every other byte is kept.
[[nodiscard]] std::string VisibleName(std::string_view name);

}  // namespace morvane
