/*
 * Builds graphs from small transition tables and checks their edges, accepting flags and undefined
 * targets, then checks how VisibleName writes control bytes. The cells follow the rules of a test
 * run, so the graph shows the steps a run could take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StateGraph.h"
#include "tests/support/AutomatonBuilder.h"

namespace morvane {
namespace {

using test::Automaton;

// Edges are ordered by source state, then by the first column that names the target. In row 1,
// columns a and Digit both name state 2 and share the label "a, Digit".
TEST(BuildStateGraph, EdgesJoinTheColumnsOfOneTarget) {
  const TDfaDocument doc =
      Automaton({"a", "b", "Digit", "c"},
                {{"State 2", "State 1", "State 2", "Error", "Error"},
                 {"State 2", "", "State 1", "State 2", "Accept"}});
  const TStateGraph graph = BuildStateGraph(doc);
  EXPECT_EQ(graph.StateCount, 2);
  EXPECT_EQ(graph.Accepting, (std::vector<bool>{false, true}));
  const std::vector<TStateEdge> edges = {
      {1, 2, "a, Digit"}, {1, 1, "b"}, {2, 2, "a, c"}, {2, 1, "Digit"}};
  EXPECT_EQ(graph.Edges, edges);
  EXPECT_TRUE(graph.UndefinedTargets.empty());
}

// "State 007" and "State 7" both mean 7, hence "c, e"; "Accept" in a symbol column reads as 0.
TEST(BuildStateGraph, CellsAreReadAsTheTestReadsThem) {
  // Cells that stop a run draw nothing; cells naming no state draw an edge
  // to the number they name, kept once in UndefinedTargets.
  const TDfaDocument doc =
      Automaton({"a", "b", "c", "d", "e"},
                {{"", "Error", "State 7", "Accept", "State 007", "maybe"},
                 {"State 0", "State 7", "State  2", "", "", ""}});
  const TStateGraph graph = BuildStateGraph(doc);
  EXPECT_EQ(graph.Accepting, (std::vector<bool>{true, false}));
  const std::vector<TStateEdge> edges = {
      {1, 7, "c, e"}, {1, 0, "d"}, {2, 0, "a"}, {2, 7, "b"}, {2, 2, "c"}};
  EXPECT_EQ(graph.Edges, edges);
  EXPECT_EQ(graph.UndefinedTargets, (std::vector<int>{0, 7}));
}

TEST(BuildStateGraph, WithoutStatesIsEmpty) {
  const TStateGraph graph = BuildStateGraph(Automaton({"a"}, {}));
  EXPECT_EQ(graph, TStateGraph());
}

// Blank, quote, backslash and bytes from 0x80 up stay unchanged.
TEST(VisibleName, ShowsControlBytesAsHex) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Letter", "Letter"},
      {std::string(1, '\0'), "\\x00"},
      {"\t\n\x1F\x7F", "\\x09\\x0A\\x1F\\x7F"},
      {" \"\\\x80\xFF", " \"\\\x80\xFF"},
  };
  for (const auto& [name, shown] : cases) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(VisibleName(name), shown);
  }
}

}  // namespace
}  // namespace morvane
