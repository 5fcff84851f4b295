// The transition graph against a plain reading of the document on many
// random small automata: its columns, its edges both ways, and the states
// it finds reachable and able to accept, the latter two against a step
// repeated over every byte until nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/TransitionGraph.h"
#include "core/CompiledAutomaton.h"
#include "tests/analysis/PlainReading.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

constexpr int kDocuments = 5000;

// The columns some byte follows, in increasing order.
std::vector<int> PlainUsedColumns(const test::TPlainReading& reading) {
  std::vector<int> used;
  for (int c = 1; c <= reading.Columns(); ++c) {
    for (int b = 0; b < 256; ++b) {
      if (reading.ColumnOf(b) == c) {
        used.push_back(c);
        break;
      }
    }
  }
  return used;
}

std::vector<int> Predecessors(const TTransitionGraph& graph, int state) {
  std::vector<int> states(graph.PredecessorsBegin(state),
                          graph.PredecessorsEnd(state));
  std::sort(states.begin(), states.end());
  return states;
}

TEST(TransitionGraphTest, AgreesWithPlainReadingOnRandomAutomata) {
  int unreachable = 0;   // documents with a state no run reaches
  int dead = 0;          // with a state that cannot accept
  int unusedColumn = 0;  // with a column no byte follows
  int parallel = 0;      // with two edges between the same states
  int stopped = 0;       // with a state without edges
  for (int d = 0; d < kDocuments; ++d) {
    const unsigned seed = test::kRandomSeed + static_cast<unsigned>(d);
    test::RandomAutomata random(seed);
    const TDfaDocument doc = random.Document();
    const TCompiledAutomaton automaton(doc);
    const TTransitionGraph graph(automaton);
    const test::TPlainReading reading(doc);
    const int states = reading.States();

    EXPECT_EQ(graph.StateCount(), states);
    const std::vector<int> used = PlainUsedColumns(reading);
    EXPECT_EQ(graph.UsedColumns(), used);
    // Edges to each state, gathered from the successors of every state.
    std::vector<std::vector<int>> into(static_cast<std::size_t>(states) + 1);
    bool twice = false;
    bool none = false;
    for (int s = 1; s <= states; ++s) {
      std::vector<int> successors;
      for (const int c : used) {
        const int t = reading.NextOnColumn(s, c);
        if (t == 0) continue;
        twice =
            twice || std::count(successors.begin(), successors.end(), t) > 0;
        successors.push_back(t);
        into[static_cast<std::size_t>(t)].push_back(s);
      }
      none = none || successors.empty();
      EXPECT_EQ(graph.Successors(s), successors) << "state " << s;
    }
    for (int t = 1; t <= states; ++t) {
      EXPECT_EQ(Predecessors(graph, t), into[static_cast<std::size_t>(t)])
          << "state " << t;
    }
    const std::vector<bool> reachable = reading.Reachable();
    const std::vector<bool> live = reading.CanAccept();
    EXPECT_EQ(graph.ReachableFromStart(), reachable);
    EXPECT_EQ(graph.CanAccept(), live);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "seed " << seed << ", document:\n"
                    << test::Escaped(doc.Dump());
      return;
    }

    const auto some = [states](const std::vector<bool>& v, bool value) {
      return std::count(v.begin() + 1, v.end(), value) > 0 && states > 0;
    };
    unreachable += some(reachable, false) ? 1 : 0;
    dead += some(live, false) ? 1 : 0;
    unusedColumn += static_cast<int>(used.size()) < reading.Columns() ? 1 : 0;
    parallel += twice ? 1 : 0;
    stopped += none ? 1 : 0;
  }
  // The generator must reach each shape of graph in good numbers.
  EXPECT_GT(unreachable, kDocuments / 20);
  EXPECT_GT(dead, kDocuments / 20);
  EXPECT_GT(unusedColumn, kDocuments / 20);
  EXPECT_GT(parallel, kDocuments / 20);
  EXPECT_GT(stopped, kDocuments / 20);
}

}  // namespace
}  // namespace morvane
