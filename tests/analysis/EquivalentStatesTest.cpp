// The groups of equivalent states against brute force: reached states
// grouped by their verdicts on every short string (StateModel.h).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/EquivalentStates.h"
#include "analysis/TableChecks.h"
#include "core/CompiledAutomaton.h"
#include "tests/analysis/StateModel.h"
#include "tests/support/AutomatonBuilder.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

using test::Automaton;

// Puts each reached state into the group of its signature: reached states 1, 2, 3, 4 with
// signatures x, y, x, z form {1, 3}, {2}, {4}, and only {1, 3} is returned.
std::vector<std::vector<int>> BruteForceGroups(const TDfaDocument& doc) {
  const std::vector<unsigned char> bytes = test::ClassBytes({&doc});
  std::vector<int> reached = test::ModelReachable(doc, bytes);
  // Ascending states make each group ascending and order the groups by their least state, which
  // the test's exact comparison of vectors depends on.
  std::sort(reached.begin(), reached.end());
  std::map<std::string, std::size_t> groupOf;
  std::vector<std::vector<int>> groups;
  for (const int s : reached) {
    // groups.size() is the index a new group is about to get; for a signature seen before, the
    // stored index stays.
    const auto [at, fresh] = groupOf.try_emplace(
        test::Signature(doc, s, bytes, doc.StateCount()), groups.size());
    if (fresh) groups.emplace_back();
    groups[at->second].push_back(s);
  }
  // Lone states go only after the loop, since removing a group earlier would shift the indices
  // held in groupOf.
  std::erase_if(groups, [](const std::vector<int>& g) { return g.size() < 2; });
  return groups;
}

TEST(EquivalentStatesTest, AgreesWithBruteForceOnRandomAutomata) {
  test::RandomAutomata random(test::kRandomSeed + 4);
  int withGroups = 0;
  for (int i = 0; i < 3000; ++i) {
    const TDfaDocument doc = random.Document();
    if (doc.StateCount() == 0) continue;
    SCOPED_TRACE("document " + std::to_string(i) + "\n" +
                 test::Escaped(doc.Dump()));
    const std::vector<std::vector<int>> groups =
        EquivalentStateGroups(TCompiledAutomaton(doc));
    EXPECT_EQ(groups, BruteForceGroups(doc));
    withGroups += !groups.empty();
  }
  // Keeps the comparison from passing on empty lists alone.
  EXPECT_GT(withGroups, 100);
}

TEST(EquivalentStatesTest, FindingsComeLast) {
  // States 2 and 4 accept the strings of an even number of letters; 3 and
  // 5 accept nothing; 6 is equivalent to 2 but no run reaches it.
  const TDfaDocument doc =
      Automaton({"Letter", "Digit"}, {{"State 2", "State 3", "Error"},
                                      {"State 4", "State 5", "Accept"},
                                      {"State 5", "Error", "Error"},
                                      {"State 2", "State 5", "Accept"},
                                      {"State 5", "Error", "Error"},
                                      {"State 4", "State 5", "Accept"}});
  const std::vector<TFinding> findings = CheckTable(doc);
  // Dead 3 and 5, unreachable 6, then the groups.
  ASSERT_EQ(findings.size(), 5u);
  EXPECT_EQ(findings[2].Kind, TFindingKind::Unreachable);
  for (std::size_t i = 3; i < 5; ++i) {
    EXPECT_EQ(findings[i].Kind, TFindingKind::EquivalentStates);
  }
  // State 1 joins neither group: it rejects the empty string, unlike 2 and 4, and accepts a single
  // letter, unlike 3 and 5.
  EXPECT_EQ(findings[3].States, (std::vector<int>{2, 4}));
  EXPECT_EQ(findings[4].States, (std::vector<int>{3, 5}));
  EXPECT_EQ(FindingName(TFindingKind::EquivalentStates), "equivalent-states");
}

}  // namespace
}  // namespace morvane
