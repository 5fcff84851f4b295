// Counterexamples, the one-change hint and the score, each against a
// reading of its own: every short string run through both automata, every
// single-cell change compared in turn, and strings counted by stepping the
// plain reading of the tables over all 256 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/Feedback.h"
#include "analysis/LanguageComparison.h"
#include "core/CompiledAutomaton.h"
#include "tests/analysis/StateModel.h"
#include "tests/support/AutomatonBuilder.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

constexpr int kPairs = 400;
constexpr std::size_t kBruteForceStrings = 12000;

bool Accepts(const TCompiledAutomaton& automaton, const std::string& input) {
  return automaton.Verdict(input).Accepted();
}

struct TBruteLists {
  std::vector<std::string> FileOnly, ReferenceOnly;
  std::size_t Complete = 0;  // every string up to this length was tried
};

// The first `k` strings each way in shortlex order over one byte a class.
TBruteLists BruteForce(const TDfaDocument& file, const TDfaDocument& reference,
                       std::size_t k) {
  const TCompiledAutomaton a(file);
  const TCompiledAutomaton b(reference);
  const std::vector<unsigned char> bytes =
      test::ClassBytes({&file, &reference});
  TBruteLists lists;
  std::vector<std::string> level{""};
  std::size_t tried = 0;
  for (std::size_t length = 0;; ++length) {
    for (const std::string& s : level) {
      const bool inFile = Accepts(a, s);
      const bool inReference = Accepts(b, s);
      if (inFile && !inReference && lists.FileOnly.size() < k) {
        lists.FileOnly.push_back(s);
      }
      if (!inFile && inReference && lists.ReferenceOnly.size() < k) {
        lists.ReferenceOnly.push_back(s);
      }
    }
    lists.Complete = length;
    tried += level.size();
    if (tried + level.size() * bytes.size() > kBruteForceStrings) break;
    std::vector<std::string> longer;
    for (const std::string& s : level) {
      for (const unsigned char byte : bytes) {
        longer.push_back(s + static_cast<char>(byte));
      }
    }
    level.swap(longer);
  }
  return lists;
}

// The strings of `found` no longer than `length`.
std::vector<std::string> UpTo(const std::vector<std::string>& found,
                              std::size_t length) {
  std::vector<std::string> kept;
  for (const std::string& s : found) {
    if (s.size() <= length) kept.push_back(s);
  }
  return kept;
}

TEST(Counterexamples, AreTheFirstStringsEachWayByBruteForce) {
  test::RandomAutomata random(test::kRandomSeed);
  for (int pair = 0; pair < kPairs; ++pair) {
    const TDfaDocument file = random.Document();
    const TDfaDocument reference = random.Document();
    const std::size_t k = 1 + static_cast<std::size_t>(pair % 6);
    const TCompiledAutomaton a(file);
    const TCompiledAutomaton b(reference);
    const TCounterexamples found = Counterexamples(a, b, k);
    ASSERT_FALSE(found.TooLarge);
    const TBruteLists brute = BruteForce(file, reference, k);
    SCOPED_TRACE(file.Dump() + "\nagainst\n" + reference.Dump());
    EXPECT_LE(found.FileOnly.size(), k);
    EXPECT_LE(found.ReferenceOnly.size(), k);
    // Past the lengths brute force tried, the lists may go on.
    EXPECT_EQ(UpTo(found.FileOnly, brute.Complete), brute.FileOnly);
    EXPECT_EQ(UpTo(found.ReferenceOnly, brute.Complete), brute.ReferenceOnly);
    for (const std::string& s : found.FileOnly) {
      EXPECT_TRUE(Accepts(a, s) && !Accepts(b, s));
    }
    for (const std::string& s : found.ReferenceOnly) {
      EXPECT_TRUE(!Accepts(a, s) && Accepts(b, s));
    }
    const bool equivalent =
        CompareLanguages(a, b).Verdict == TComparisonVerdict::Equivalent;
    EXPECT_EQ(equivalent,
              found.FileOnly.empty() && found.ReferenceOnly.empty());
  }
}

TEST(Counterexamples, ReachLongStringsOfAnInfiniteDifference) {
  // The reference accepts a run of 'a's of a length divisible by 7, the
  // file any run of 'a's: the file's extra strings go on for ever, the
  // reference's are none.
  TDfaDocument file = test::Automaton({"a"}, {{"State 1", "Accept"}});
  std::vector<std::vector<std::string>> rows;
  for (int s = 1; s <= 7; ++s) {
    rows.push_back({StateName(s % 7 + 1), s == 1 ? "Accept" : "Error"});
  }
  const TDfaDocument reference = test::Automaton({"a"}, rows);
  const TCounterexamples found = Counterexamples(
      TCompiledAutomaton(file), TCompiledAutomaton(reference), 8);
  EXPECT_EQ(found.FileOnly,
            (std::vector<std::string>{"a", "aa", "aaa", "aaaa", "aaaaa",
                                      "aaaaaa", "aaaaaaaa", "aaaaaaaaa"}));
  EXPECT_TRUE(found.ReferenceOnly.empty());
}

// --- The hint -------------------------------------------------------------

struct TPlainChange {
  int State = 0, Column = 0;
  std::string Text;
};

// Every single-cell change in table order that does something else than
// the cell does now.
std::vector<TPlainChange> EveryChange(const TDfaDocument& doc) {
  const TCompiledAutomaton automaton(doc);
  std::vector<TPlainChange> changes;
  for (int s = 1; s <= doc.StateCount(); ++s) {
    for (int c = 1; c < doc.EosColumn(); ++c) {
      const TCellTarget now = automaton.Target(s, c);
      const int next = now.Action == TCellAction::GoTo ? now.Number : 0;
      if (next != 0) changes.push_back({s, c, "Error"});
      for (int t = 1; t <= doc.StateCount(); ++t) {
        if (t != next) changes.push_back({s, c, StateName(t)});
      }
    }
    changes.push_back(
        {s, doc.EosColumn(), automaton.EndOf(s).Accepts ? "Error" : "Accept"});
  }
  return changes;
}

TDfaDocument Changed(TDfaDocument doc, const TPlainChange& change) {
  (void)doc.SetTransition(change.State, change.Column, change.Text);
  return doc;
}

bool Equivalent(const TDfaDocument& doc, const TCompiledAutomaton& reference) {
  return CompareLanguages(TCompiledAutomaton(doc), reference).Verdict ==
         TComparisonVerdict::Equivalent;
}

TEST(OneChangeHint, IsTheFirstChangeThatMakesItEquivalentOrNoneExists) {
  test::RandomAutomata random(test::kRandomSeed + 1);
  int found = 0;
  int none = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    const TDfaDocument reference = random.Document();
    TDfaDocument file = reference;
    // Half the files are the reference with one planted change, the
    // others unrelated automata.
    if (pair % 2 == 0) {
      const std::vector<TPlainChange> changes = EveryChange(file);
      if (!changes.empty()) {
        file = Changed(
            file, changes[static_cast<std::size_t>(pair) % changes.size()]);
      }
    } else {
      file = random.Document();
    }
    const TCompiledAutomaton compiledReference(reference);
    SCOPED_TRACE(file.Dump() + "\nagainst\n" + reference.Dump());
    const TOneChangeHint hint = OneChangeHint(file, compiledReference);
    if (Equivalent(file, compiledReference)) {
      EXPECT_EQ(hint.Verdict, THintVerdict::Equivalent);
      continue;
    }
    std::optional<TPlainChange> first;
    for (const TPlainChange& change : EveryChange(file)) {
      if (Equivalent(Changed(file, change), compiledReference)) {
        first = change;
        break;
      }
    }
    if (!first) {
      EXPECT_EQ(hint.Verdict, THintVerdict::None);
      ++none;
      continue;
    }
    ++found;
    ASSERT_EQ(hint.Verdict, THintVerdict::Found);
    EXPECT_EQ(hint.State, first->State);
    EXPECT_EQ(hint.Column, first->Column);
    EXPECT_EQ(hint.Text, first->Text);
    EXPECT_EQ(hint.Was, file.Cell(first->State, first->Column));
  }
  // Both answers were put to the test.
  EXPECT_GT(found, kPairs / 4);
  EXPECT_GT(none, kPairs / 10);
}

TEST(OneChangeHint, GivesUpAtItsBound) {
  // Two changes are needed, so no single one is found; with a bound below
  // the tests that takes, the search stops before it could say so.
  const TDfaDocument reference = test::Automaton(
      {"a", "b"},
      {{"State 2", "State 2", "Error"}, {"State 2", "State 2", "Accept"}});
  const TDfaDocument file = test::Automaton(
      {"a", "b"},
      {{"State 2", "Error", "Error"}, {"State 2", "Error", "Accept"}});
  const TCompiledAutomaton compiled(reference);
  const TOneChangeHint whole = OneChangeHint(file, compiled);
  EXPECT_EQ(whole.Verdict, THintVerdict::None);
  ASSERT_GE(whole.ChangesTried, 1u);
  const TOneChangeHint bounded =
      OneChangeHint(file, compiled, whole.ChangesTried - 1);
  EXPECT_EQ(bounded.Verdict, THintVerdict::GaveUp);
  EXPECT_EQ(bounded.ChangesTried, whole.ChangesTried - 1);
}

// --- The score ------------------------------------------------------------

// Strings of each length counted by the plain reading over all 256 bytes:
// for each pair of states, how many strings of the length end there.
std::vector<double> BruteDensities(const TDfaDocument& file,
                                   const TDfaDocument& reference,
                                   std::size_t longest) {
  std::map<std::pair<int, int>, double> count{
      {{file.StateCount() > 0 ? 1 : 0, reference.StateCount() > 0 ? 1 : 0},
       1.0}};
  std::vector<double> densities;
  for (std::size_t n = 0; n <= longest; ++n) {
    double wrong = 0, in = 0, all = 0;
    for (const auto& [states, c] : count) {
      const bool inFile = test::ModelAccepts(file, states.first);
      const bool inReference = test::ModelAccepts(reference, states.second);
      if (inFile != inReference) wrong += c;
      if (inReference) in += c;
      all += c;
    }
    densities.push_back(wrong / std::max(1.0, std::min(in, all - in)));
    std::map<std::pair<int, int>, double> next;
    for (const auto& [states, c] : count) {
      for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        next[{test::ModelStep(file, states.first, byte),
              test::ModelStep(reference, states.second, byte)}] += c;
      }
    }
    count.swap(next);
  }
  return densities;
}

TEST(Score, IsTheDensityOfTheStringsItGetsWrong) {
  test::RandomAutomata random(test::kRandomSeed + 2);
  for (int pair = 0; pair < kPairs / 4; ++pair) {
    const TDfaDocument file = random.Document();
    const TDfaDocument reference = random.Document();
    SCOPED_TRACE(file.Dump() + "\nagainst\n" + reference.Dump());
    const TCompiledAutomaton a(file);
    const TCompiledAutomaton b(reference);
    const TLanguageScore score = Score(a, b);
    ASSERT_GE(score.Length, 8u);
    const std::vector<double> brute =
        BruteDensities(file, reference, score.Length);
    ASSERT_EQ(score.Densities.size(), brute.size());
    double total = 0;
    for (std::size_t n = 0; n < brute.size(); ++n) {
      EXPECT_NEAR(score.Densities[n], brute[n], 1e-9 * (1 + brute[n]));
      total += brute[n];
    }
    const double mean = total / static_cast<double>(brute.size());
    const long rounded = std::lround(100 * (1 - std::min(1.0, mean)));
    const bool equivalent =
        CompareLanguages(a, b).Verdict == TComparisonVerdict::Equivalent;
    EXPECT_EQ(score.Value, equivalent ? 100 : std::min(99L, rounded));
  }
}

TEST(Score, CountsTheReferencesMinimalStates) {
  // Strings of 'a's of even length, with a redundant third state.
  const TDfaDocument reference = test::Automaton(
      {"a"},
      {{"State 2", "Accept"}, {"State 3", "Error"}, {"State 2", "Accept"}});
  const TCompiledAutomaton compiled(reference);
  const TLanguageScore score = Score(compiled, compiled);
  EXPECT_EQ(score.ReferenceStates, 2u);
  EXPECT_EQ(score.Length, 8u);
  EXPECT_EQ(score.Value, 100);
}

}  // namespace
}  // namespace morvane
