// The comparison against brute force: every string up to a length, built
// from one byte of each class of bytes that both automata treat alike
// (classes found here with SymbolMatches, apart from the analysis), run
// through both automata in shortlex order. The first string they judge
// differently must be the witness, and every witness must be confirmed by
// running both automata on it.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/LanguageComparison.h"
#include "core/CompiledAutomaton.h"
#include "core/RunTrace.h"
#include "tests/support/AutomatonBuilder.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

using test::Automaton;

constexpr int kPairs = 3000;
constexpr std::size_t kBruteForceStrings = 4000;
// Random automata have at most four states, so two of them make at most 25
// pairs with the stopped run, and a difference shows within 25 bytes.
constexpr std::size_t kBruteForceLength = 25;

// The first column, by SymbolMatches over the header row, that byte b
// follows; 0 for none.
int FirstColumn(const TDfaDocument& doc, int b) {
  for (int c = 1; c < doc.EosColumn(); ++c) {
    if (SymbolMatches(static_cast<unsigned char>(b), doc.Cell(0, c))) return c;
  }
  return 0;
}

std::vector<unsigned char> LeastBytesOfClasses(const TDfaDocument& a,
                                               const TDfaDocument& b) {
  std::map<std::pair<int, int>, bool> seen;
  std::vector<unsigned char> least;
  for (int byte = 0; byte < 256; ++byte) {
    if (seen.emplace(std::pair{FirstColumn(a, byte), FirstColumn(b, byte)},
                     true)
            .second) {
      least.push_back(static_cast<unsigned char>(byte));
    }
  }
  return least;
}

struct TBruteForce {
  bool Found = false;
  std::string First;         // the first differing string, when Found
  std::size_t Complete = 0;  // every string up to this length was tried
};

TBruteForce FirstDifference(const TDfaDocument& a, const TDfaDocument& b) {
  const TCompiledAutomaton first(a);
  const TCompiledAutomaton second(b);
  const std::vector<unsigned char> bytes = LeastBytesOfClasses(a, b);
  TBruteForce result;
  std::vector<std::string> layer{""};  // all strings of one length, in order
  for (std::size_t length = 0;; ++length) {
    for (const std::string& s : layer) {
      if (first.Verdict(s).Accepted() != second.Verdict(s).Accepted()) {
        result.Found = true;
        result.First = s;
        return result;
      }
    }
    result.Complete = length;
    if (length == kBruteForceLength ||
        layer.size() * bytes.size() > kBruteForceStrings) {
      return result;
    }
    std::vector<std::string> next;
    for (const std::string& s : layer) {
      for (const unsigned char byte : bytes) next.push_back(s + char(byte));
    }
    layer = std::move(next);
  }
}

// The same automaton with states 2 and up renumbered, and with texts that
// mean the same to a run swapped for one another: "" and "Error" and a
// stale number in symbol cells, any accepting "EOS" text for "Accept".
TDfaDocument Disguised(const TDfaDocument& doc, std::mt19937& rng) {
  const int states = doc.StateCount();
  std::vector<int> renumbered(static_cast<std::size_t>(states) + 1);
  for (int s = 1; s <= states; ++s) renumbered[static_cast<std::size_t>(s)] = s;
  std::shuffle(renumbered.begin() + 2, renumbered.end(), rng);
  const auto pick = [&rng](std::initializer_list<const char*> texts) {
    std::vector<const char*> all(texts);
    return std::string(all[std::uniform_int_distribution<std::size_t>(
        0, all.size() - 1)(rng)]);
  };

  TDfaDocument disguised;
  for (int c = 1; c < doc.EosColumn(); ++c) {
    disguised.AppendAlphabetItem(doc.Cell(0, c));
  }
  disguised.AddStates(states);
  for (int s = 1; s <= states; ++s) {
    const int row = renumbered[static_cast<std::size_t>(s)];
    for (int c = 1; c < doc.EosColumn(); ++c) {
      const std::string& cell = doc.Cell(s, c);
      const int k = ParseStateNumber(cell);
      std::string text;
      if (IsErrorCell(cell) || k < 1 || k > states) {
        text = pick({"", "Error", "State 0", "Accept"});
      } else {
        text = StateName(renumbered[static_cast<std::size_t>(k)]);
      }
      EXPECT_TRUE(disguised.SetTransition(row, c, text));
    }
    const bool accepts = !IsErrorCell(doc.Cell(s, doc.EosColumn()));
    EXPECT_TRUE(disguised.SetTransition(
        row, disguised.EosColumn(),
        accepts ? pick({"Accept", "Yes", "State 1"}) : pick({"", "Error"})));
  }
  return disguised;
}

// One cell of `doc` set to a random transition.
void Mutate(TDfaDocument& doc, std::mt19937& rng) {
  const int states = doc.StateCount();
  std::uniform_int_distribution<int> row(1, states);
  std::uniform_int_distribution<int> col(1, doc.EosColumn());
  const int r = row(rng);
  const int c = col(rng);
  if (c == doc.EosColumn()) {
    (void)doc.SetTransition(r, c, IsErrorCell(doc.Cell(r, c)) ? "Accept" : "");
  } else {
    (void)doc.SetTransition(r, c, StateName(row(rng)));
  }
}

std::string Shown(const std::string& text) { return test::Escaped(text); }

void ExpectAgreesWithBruteForce(const TDfaDocument& a, const TDfaDocument& b) {
  const TCompiledAutomaton first(a);
  const TCompiledAutomaton second(b);
  const TLanguageComparison comparison = CompareLanguages(first, second);
  ASSERT_NE(comparison.Verdict, TComparisonVerdict::TooLarge);
  const TBruteForce brute = FirstDifference(a, b);
  if (comparison.Verdict == TComparisonVerdict::Equivalent) {
    EXPECT_FALSE(brute.Found)
        << "they differ on \"" << Shown(brute.First) << "\"";
    return;
  }
  const std::string& witness = comparison.Witness;
  EXPECT_NE(first.Verdict(witness).Accepted(),
            second.Verdict(witness).Accepted())
      << "\"" << Shown(witness) << "\" is no witness";
  if (brute.Found) {
    EXPECT_EQ(Shown(witness), Shown(brute.First));
  } else {
    EXPECT_GT(witness.size(), brute.Complete)
        << "a shorter difference was missed by brute force: \""
        << Shown(witness) << "\"";
  }
}

TEST(LanguageComparisonTest, AgreesWithBruteForceOnRandomAutomata) {
  test::RandomAutomata random(test::kRandomSeed);
  std::mt19937 rng(test::kRandomSeed);
  int equivalent = 0;
  int differing = 0;
  for (int i = 0; i < kPairs; ++i) {
    const TDfaDocument a = random.Document();
    if (a.StateCount() == 0) continue;
    TDfaDocument b = i % 3 == 0 ? random.Document() : Disguised(a, rng);
    if (i % 3 == 2) Mutate(b, rng);
    if (b.StateCount() == 0) continue;
    SCOPED_TRACE("pair " + std::to_string(i) + "\n" + Shown(a.Dump()) +
                 "against\n" + Shown(b.Dump()));
    ExpectAgreesWithBruteForce(a, b);
    const TCompiledAutomaton first(a);
    const TCompiledAutomaton second(b);
    if (i % 3 == 1) {
      EXPECT_EQ(CompareLanguages(first, second).Verdict,
                TComparisonVerdict::Equivalent)
          << "a disguised copy";
    }
    (CompareLanguages(first, second).Verdict == TComparisonVerdict::Equivalent
         ? equivalent
         : differing)++;
  }
  // Both answers must be well exercised for the agreement to mean much.
  EXPECT_GT(equivalent, kPairs / 4);
  EXPECT_GT(differing, kPairs / 4);
}

TEST(LanguageComparisonTest, Witnesses) {
  const TDfaDocument identifier = Automaton(
      {"Letter", "Digit"},
      {{"State 2", "Error", "Error"}, {"State 2", "State 2", "Accept"}});
  struct TCase {
    const char* Name;
    TDfaDocument Other;
    TComparisonVerdict Verdict;
    std::string Witness;
  };
  const std::vector<TCase> cases = {
      {"the same language through other entries and states",
       Automaton({"Digit", "Uppercase", "Lowercase"},
                 {{"", "State 3", "State 2", "Error"},
                  {"State 3", "State 3", "State 2", "Yes"},
                  {"State 2", "State 2", "State 3", "Accept"}}),
       TComparisonVerdict::Equivalent, ""},
      {"stopping by an error cell, a stale number or an unknown byte is one "
       "rejection",
       Automaton({"Letter", "Digit", "_"},
                 {{"State 2", "State 9", "", "Error"},
                  {"State 2", "State 2", "Accept", "Accept"}}),
       TComparisonVerdict::Equivalent, ""},
      {"the empty string",
       Automaton({"Letter", "Digit"}, {{"State 2", "Error", "Accept"},
                                       {"State 2", "State 2", "Accept"}}),
       TComparisonVerdict::Differs, ""},
      {"shortest first, then the least bytes",
       Automaton({"Letter", "Digit"}, {{"State 2", "Error", "Error"},
                                       {"State 3", "State 3", "Accept"},
                                       {"State 3", "Error", "Accept"}}),
       TComparisonVerdict::Differs, "A00"},
      {"bytes compare as unsigned",
       Automaton({"Letter", "Digit", "Extended"},
                 {{"State 2", "Error", "State 2", "Error"},
                  {"State 2", "State 2", "State 2", "Accept"}}),
       TComparisonVerdict::Differs, "{"},
  };
  const TCompiledAutomaton reference(identifier);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCompiledAutomaton other(c.Other);
    for (const bool swapped : {false, true}) {
      const TLanguageComparison comparison =
          swapped ? CompareLanguages(other, reference)
                  : CompareLanguages(reference, other);
      EXPECT_EQ(comparison.Verdict, c.Verdict);
      EXPECT_EQ(comparison.Witness, c.Witness);
    }
  }
}

TEST(LanguageComparisonTest, RefusesMorePairsThanAllowed) {
  // Counters modulo 3 and modulo 4 on one byte meet all 12 pairs.
  const TDfaDocument three = Automaton(
      {"a"}, {{"State 2", "Accept"}, {"State 3", ""}, {"State 1", ""}});
  const TDfaDocument four = Automaton({"a"}, {{"State 2", "Accept"},
                                              {"State 3", ""},
                                              {"State 4", ""},
                                              {"State 1", ""}});
  const TCompiledAutomaton first(three);
  const TCompiledAutomaton second(four);
  const TLanguageComparison within = CompareLanguages(first, second, 12);
  EXPECT_EQ(within.Verdict, TComparisonVerdict::Differs);
  EXPECT_EQ(within.Witness, "aaa");
  EXPECT_EQ(CompareLanguages(first, first, 12).Verdict,
            TComparisonVerdict::Equivalent);
  EXPECT_EQ(CompareLanguages(first, second, 2).Verdict,
            TComparisonVerdict::TooLarge);
}

TEST(LanguageComparisonTest, AnAutomatonWithoutStatesAcceptsNothing) {
  const TCompiledAutomaton empty(TDfaDocument{});
  const TCompiledAutomaton rejecting(Automaton({"a"}, {{"State 1", "Error"}}));
  const TCompiledAutomaton accepting(Automaton({"a"}, {{"Error", "Accept"}}));
  EXPECT_EQ(CompareLanguages(empty, rejecting).Verdict,
            TComparisonVerdict::Equivalent);
  const TLanguageComparison comparison = CompareLanguages(accepting, empty);
  EXPECT_EQ(comparison.Verdict, TComparisonVerdict::Differs);
  EXPECT_EQ(comparison.Witness, "");
}

}  // namespace
}  // namespace morvane
