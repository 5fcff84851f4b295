// Minimization against brute force: on thousands of random automata the
// result accepts the same language (the pair search of LanguageComparison),
// its states are all reached, none is dead and no two accept the same
// strings (by running every short string from each, StateModel.h), and it
// has exactly as many states as the input has distinct languages among its
// reached, live states. Equivalent inputs give one and the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/LanguageComparison.h"
#include "analysis/Minimize.h"
#include "core/CompiledAutomaton.h"
#include "tests/analysis/StateModel.h"
#include "tests/support/AutomatonBuilder.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

using test::Automaton;

constexpr int kDocuments = 3000;

std::string Shown(const TDfaDocument& doc) { return test::Escaped(doc.Dump()); }

bool SameLanguage(const TDfaDocument& a, const TDfaDocument& b) {
  const TCompiledAutomaton first(a);
  const TCompiledAutomaton second(b);
  const TLanguageComparison comparison = CompareLanguages(first, second);
  EXPECT_NE(comparison.Verdict, TComparisonVerdict::TooLarge);
  return comparison.Verdict == TComparisonVerdict::Equivalent;
}

// The number of distinct languages among the states of `doc` that a run
// reaches and from which something is accepted; at least 1, the state an
// automaton of the empty language keeps.
int BruteForceMinimalStates(const TDfaDocument& doc) {
  const std::vector<unsigned char> bytes = test::ClassBytes({&doc});
  std::set<std::string> languages;
  for (const int s : test::ModelReachable(doc, bytes)) {
    const std::string signature =
        test::Signature(doc, s, bytes, doc.StateCount());
    if (!test::AcceptsNothing(signature)) languages.insert(signature);
  }
  return std::max(1, static_cast<int>(languages.size()));
}

// A minimal automaton's own properties: every state reached, none dead
// (but the one state of the empty language), no two alike, and only the
// texts a minimal table is written with.
void ExpectMinimal(const TDfaDocument& m, bool emptyLanguage) {
  const std::vector<unsigned char> bytes = test::ClassBytes({&m});
  EXPECT_EQ(static_cast<int>(test::ModelReachable(m, bytes).size()),
            m.StateCount())
      << "a state no run reaches";
  std::set<std::string> languages;
  for (int s = 1; s <= m.StateCount(); ++s) {
    const std::string signature = test::Signature(m, s, bytes, m.StateCount());
    EXPECT_EQ(test::AcceptsNothing(signature), emptyLanguage)
        << "state " << s << " accepts nothing";
    EXPECT_TRUE(languages.insert(signature).second)
        << "state " << s << " accepts what an earlier state does";
    for (int c = 1; c < m.EosColumn(); ++c) {
      const std::string& cell = m.Cell(s, c);
      const int k = ParseStateNumber(cell);
      EXPECT_TRUE(cell == "Error" ||
                  (cell == StateName(k) && k >= 1 && k <= m.StateCount()))
          << cell;
    }
    const std::string& end = m.Cell(s, m.EosColumn());
    EXPECT_TRUE(end == "Accept" || end == "Error") << end;
  }
}

TEST(MinimizeTest, AgreesWithBruteForceOnRandomAutomata) {
  test::RandomAutomata random(test::kRandomSeed);
  int merged = 0;
  int empty = 0;
  int fewerEntries = 0;
  for (int i = 0; i < kDocuments; ++i) {
    const TDfaDocument doc = random.Document();
    if (doc.StateCount() == 0) {
      EXPECT_EQ(Minimize(doc).Dump(), doc.Dump());
      continue;
    }
    SCOPED_TRACE("document " + std::to_string(i) + "\n" + Shown(doc));
    const int minimal = BruteForceMinimalStates(doc);
    const bool emptyLanguage = test::AcceptsNothing(
        test::Signature(doc, 1, test::ClassBytes({&doc}), doc.StateCount()));
    const TDfaDocument m = Minimize(doc);
    const TDfaDocument kept = MinimizeStates(doc);
    for (const TDfaDocument* result : {&m, &kept}) {
      SCOPED_TRACE(result == &m ? "minimized\n" + Shown(m)
                                : "states only\n" + Shown(kept));
      EXPECT_TRUE(SameLanguage(doc, *result));
      EXPECT_EQ(result->StateCount(), minimal);
      ExpectMinimal(*result, emptyLanguage);
    }
    EXPECT_EQ(kept.EosColumn(), doc.EosColumn()) << "the alphabet is kept";
    for (int c = 1; c < doc.EosColumn(); ++c) {
      EXPECT_EQ(kept.Cell(0, c), doc.Cell(0, c));
    }
    merged += minimal < doc.StateCount();
    empty += emptyLanguage;
    fewerEntries += m.Alphabet().size() < kept.Alphabet().size();
  }
  // Every way out must be well exercised for the agreement to mean much.
  EXPECT_GT(merged, kDocuments / 4);
  EXPECT_GT(empty, kDocuments / 20);
  EXPECT_GT(fewerEntries, kDocuments / 10);
}

// --- Equivalent inputs ------------------------------------------------------

// The entries that cover exactly the bytes of `name`, in an order that
// gives every byte the same column: the name itself when it has no
// smaller parts.
std::vector<std::string> Parts(const std::string& name) {
  const TAlphabetTemplate tree;
  const TTemplateNode* node = tree.Find(name);
  if (node == nullptr || node->Children.empty()) return {name};
  std::vector<std::string> parts;
  for (const TTemplateNode* child : node->Children) {
    parts.push_back(child->Name);
  }
  // The root covers bytes no child does; it stays, after a child.
  if (node->Parent == nullptr) return {parts.front(), name};
  return parts;
}

// `doc` with its classes split into their parts, one state duplicated and
// some cells led to the copy, and states 2 and up renumbered: a table that
// looks different and accepts the same strings.
TDfaDocument Disguised(const TDfaDocument& doc, std::mt19937& rng) {
  const int states = doc.StateCount();
  std::vector<std::string> alphabet;
  std::vector<int> sourceColumn;
  for (int c = 1; c < doc.EosColumn(); ++c) {
    const std::vector<std::string> parts =
        rng() % 2 == 0 ? Parts(doc.Cell(0, c))
                       : std::vector<std::string>{doc.Cell(0, c)};
    for (const std::string& part : parts) {
      alphabet.push_back(part);
      sourceColumn.push_back(c);
    }
  }
  // Row r of the new table copies state rowSource[r]; state `copy` is a
  // duplicate of state `twin`.
  std::vector<int> rowSource(static_cast<std::size_t>(states) + 1);
  for (int s = 1; s <= states; ++s) rowSource[static_cast<std::size_t>(s)] = s;
  const int twin = 1 + static_cast<int>(rng() % static_cast<unsigned>(states));
  rowSource.push_back(twin);
  const int total = states + 1;
  std::vector<int> renumbered(static_cast<std::size_t>(total) + 1);
  for (int s = 1; s <= total; ++s) renumbered[static_cast<std::size_t>(s)] = s;
  std::shuffle(renumbered.begin() + 2, renumbered.end(), rng);

  TDfaDocument disguised;
  for (const std::string& name : alphabet) disguised.AppendAlphabetItem(name);
  disguised.AddStates(total);
  for (int r = 1; r <= total; ++r) {
    const int source = rowSource[static_cast<std::size_t>(r)];
    const int row = renumbered[static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < alphabet.size(); ++c) {
      const std::string& cell = doc.Cell(source, sourceColumn[c]);
      const int k = ParseStateNumber(cell);
      std::string text = cell;
      if (!IsErrorCell(cell) && k >= 1 && k <= states) {
        const int target = k == twin && rng() % 2 == 0 ? total : k;
        text = StateName(renumbered[static_cast<std::size_t>(target)]);
      } else if (!IsErrorCell(cell) && k == total) {
        text = "Error";  // it named no state, and must go on naming none
      }
      EXPECT_TRUE(disguised.SetTransition(row, static_cast<int>(c) + 1, text));
    }
    EXPECT_TRUE(disguised.SetTransition(row, disguised.EosColumn(),
                                        doc.Cell(source, doc.EosColumn())));
  }
  return disguised;
}

TEST(MinimizeTest, EquivalentInputsGiveIdenticalTables) {
  test::RandomAutomata random(test::kRandomSeed + 1);
  std::mt19937 rng(test::kRandomSeed);
  for (int i = 0; i < kDocuments; ++i) {
    const TDfaDocument doc = random.Document();
    if (doc.StateCount() == 0) continue;
    const TDfaDocument disguised = Disguised(doc, rng);
    SCOPED_TRACE("document " + std::to_string(i) + "\n" + Shown(doc) +
                 "disguised as\n" + Shown(disguised));
    ASSERT_TRUE(SameLanguage(doc, disguised)) << "the disguise is faulty";
    const TDfaDocument m = Minimize(doc);
    EXPECT_EQ(Shown(Minimize(disguised)), Shown(m));
    EXPECT_EQ(Shown(Minimize(m)), Shown(m)) << "minimizing twice";
    const TDfaDocument kept = MinimizeStates(doc);
    EXPECT_EQ(Shown(MinimizeStates(kept)), Shown(kept));
  }
}

TEST(MinimizeTest, ByteAutomataOfOneLanguageAreEqual) {
  test::RandomAutomata random(test::kRandomSeed + 2);
  std::mt19937 rng(test::kRandomSeed);
  for (int i = 0; i < kDocuments / 3; ++i) {
    const TDfaDocument doc = random.Document();
    if (doc.StateCount() == 0) continue;
    SCOPED_TRACE("document " + std::to_string(i) + "\n" + Shown(doc));
    const TByteAutomaton a =
        MinimizeByteAutomaton(ByteAutomatonOf(TCompiledAutomaton(doc)));
    const TByteAutomaton b = MinimizeByteAutomaton(
        ByteAutomatonOf(TCompiledAutomaton(Disguised(doc, rng))));
    EXPECT_EQ(a.ClassOf, b.ClassOf);
    EXPECT_EQ(a.ClassCount, b.ClassCount);
    EXPECT_EQ(a.Next, b.Next);
    EXPECT_EQ(a.Accepting, b.Accepting);
    // Classes by increasing least byte, each holding a byte.
    std::uint32_t next = 0;
    for (const std::uint32_t c : a.ClassOf) {
      ASSERT_LE(c, next);
      if (c == next) ++next;
    }
    EXPECT_EQ(next, a.ClassCount);
  }
}

// --- Examples ---------------------------------------------------------------

std::vector<std::string> Letters(char first, char last) {
  std::vector<std::string> letters;
  for (char c = first; c <= last; ++c) letters.emplace_back(1, c);
  return letters;
}

// Each row's cells: `letter` on each of the 26 lowercase letters, then the
// rest.
std::vector<std::string> Row(const std::string& letter,
                             std::vector<std::string> rest) {
  std::vector<std::string> row(26, letter);
  row.insert(row.end(), rest.begin(), rest.end());
  return row;
}

TEST(MinimizeTest, Examples) {
  std::vector<std::string> lettersAndDigit = Letters('a', 'z');
  lettersAndDigit.insert(lettersAndDigit.end(), {"Uppercase", "Digit"});
  const TDfaDocument identifier = Automaton(
      {"Letter", "Digit"},
      {{"State 2", "Error", "Error"}, {"State 2", "State 2", "Accept"}});
  struct TCase {
    const char* Name;
    TDfaDocument Doc;
    TDfaDocument Minimized;
    TDfaDocument StatesOnly;
  };
  const std::vector<TCase> cases = {
      {"26 letters alike become a class, equal classes one",
       Automaton(lettersAndDigit,
                 {Row("State 2", {"State 4", "Error", "Error"}),
                  Row("State 3", {"State 3", "State 2", "Accept"}),
                  Row("State 3", {"State 3", "State 2", "Accept"}),
                  Row("State 2", {"State 2", "State 3", "Accept"})}),
       identifier,
       Automaton(lettersAndDigit,
                 {Row("State 2", {"State 2", "Error", "Error"}),
                  Row("State 2", {"State 2", "State 2", "Accept"})})},
      {"stops of every kind are one, bytes every state stops on leave",
       Automaton({"Letter", "Digit", "_", "Other"},
                 {{"State 2", "State 9", "", "Accept", "Error"},
                  {"State 2", "State 2", "Accept", "Error", "Accept"},
                  {"State 1", "State 1", "State 1", "State 1", "Accept"}}),
       identifier,
       Automaton({"Letter", "Digit", "_", "Other"},
                 {{"State 2", "Error", "Error", "Error", "Error"},
                  {"State 2", "State 2", "Error", "Error", "Accept"}})},
      {"dead states go, and the cells into them",
       Automaton({"Letter", "Digit"}, {{"State 3", "State 2", "Error"},
                                       {"State 2", "State 2", "Error"},
                                       {"State 3", "State 3", "Accept"}}),
       identifier,
       Automaton({"Letter", "Digit"}, {{"State 2", "Error", "Error"},
                                       {"State 2", "State 2", "Accept"}})},
      {"an empty language keeps one state, every cell Error",
       Automaton({"a", "Digit"},
                 {{"State 2", "State 1", ""}, {"State 1", "State 2", "Error"}}),
       Automaton({}, {{"Error"}}),
       Automaton({"a", "Digit"}, {{"Error", "Error", "Error"}})},
      {"states numbered breadth-first, columns left to right",
       Automaton({"b", "a"}, {{"State 3", "State 2", "Error"},
                              {"State 2", "State 2", "Accept"},
                              {"State 3", "State 2", "Error"}}),
       Automaton({"a", "b"}, {{"State 2", "State 1", "Error"},
                              {"State 2", "State 2", "Accept"}}),
       Automaton({"b", "a"}, {{"State 1", "State 2", "Error"},
                              {"State 2", "State 2", "Accept"}})},
      {"a class inside the root comes first",
       Automaton(
           {"Letter", "ASCII Character"},
           {{"State 2", "State 1", "Error"}, {"State 2", "State 1", "Accept"}}),
       Automaton(
           {"Letter", "ASCII Character"},
           {{"State 2", "State 1", "Error"}, {"State 2", "State 1", "Accept"}}),
       Automaton({"Letter", "ASCII Character"},
                 {{"State 2", "State 1", "Error"},
                  {"State 2", "State 1", "Accept"}})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Shown(Minimize(c.Doc)), Shown(c.Minimized));
    EXPECT_EQ(Shown(MinimizeStates(c.Doc)), Shown(c.StatesOnly));
  }
}

// --- Renumbering and unreachable states -------------------------------------

TEST(MinimizeTest, RenumberAndRemoveUnreachableStates) {
  // State 4 is reached first on "a" (the left column), state 2 on "b",
  // state 3 from 2; state 5 is reached by nothing; "State 9" and "" name
  // no state, and the unused column's "State 5" is left to the rule.
  const TDfaDocument doc =
      Automaton({"a", "b", "a"}, {{"State 04", "State 2", "State 5", "Error"},
                                  {"State 3", "", "Error", "Accept"},
                                  {"State 9", "State 1", "Error", "Error"},
                                  {"State 4", "State 2", "Error", "Accept"},
                                  {"State 1", "State 1", "Error", "Accept"}});
  EXPECT_EQ(Shown(Renumber(doc)),
            Shown(Automaton({"a", "b", "a"},
                            {{"State 2", "State 3", "State 5", "Error"},
                             {"State 2", "State 3", "Error", "Accept"},
                             {"State 4", "", "Error", "Accept"},
                             {"State 9", "State 1", "Error", "Error"},
                             {"State 1", "State 1", "Error", "Accept"}})));
  EXPECT_EQ(Shown(RemoveUnreachableStates(doc)),
            Shown(Automaton({"a", "b", "a"},
                            {{"State 4", "State 2", "Error", "Error"},
                             {"State 3", "", "Error", "Accept"},
                             {"State 9", "State 1", "Error", "Error"},
                             {"State 4", "State 2", "Error", "Accept"}})));
}

// The states a run from state 1 reaches, by the model, in the order a
// breadth-first search meets them trying the columns left to right.
std::vector<int> ReachedByColumns(const TDfaDocument& doc) {
  // The least byte each column takes, if any.
  std::vector<int> byteOf(static_cast<std::size_t>(doc.EosColumn()), -1);
  for (int b = 255; b >= 0; --b) {
    for (int c = 1; c < doc.EosColumn(); ++c) {
      if (SymbolMatches(static_cast<unsigned char>(b), doc.Cell(0, c))) {
        byteOf[static_cast<std::size_t>(c)] = b;
        break;
      }
    }
  }
  std::vector<int> reached{1};
  std::set<int> met{1};
  for (std::size_t i = 0; i < reached.size(); ++i) {
    for (int c = 1; c < doc.EosColumn(); ++c) {
      if (byteOf[static_cast<std::size_t>(c)] < 0) continue;
      const int t = test::ModelStep(
          doc, reached[i],
          static_cast<unsigned char>(byteOf[static_cast<std::size_t>(c)]));
      if (t != 0 && met.insert(t).second) reached.push_back(t);
    }
  }
  return reached;
}

TEST(MinimizeTest, RenumberKeepsLanguageAndIsStable) {
  test::RandomAutomata random(test::kRandomSeed + 3);
  for (int i = 0; i < kDocuments; ++i) {
    const TDfaDocument doc = random.Document();
    if (doc.StateCount() == 0) continue;
    SCOPED_TRACE("document " + std::to_string(i) + "\n" + Shown(doc));
    const TDfaDocument renumbered = Renumber(doc);
    EXPECT_EQ(renumbered.StateCount(), doc.StateCount());
    EXPECT_TRUE(SameLanguage(doc, renumbered));
    EXPECT_EQ(Shown(Renumber(renumbered)), Shown(renumbered));
    // Breadth-first: the reached states come first, in order.
    const std::vector<int> reached = ReachedByColumns(renumbered);
    for (std::size_t r = 0; r < reached.size(); ++r) {
      EXPECT_EQ(reached[r], static_cast<int>(r) + 1);
    }
    const TDfaDocument trimmed = RemoveUnreachableStates(doc);
    EXPECT_TRUE(SameLanguage(doc, trimmed));
    EXPECT_EQ(trimmed.StateCount(),
              static_cast<int>(
                  test::ModelReachable(doc, test::ClassBytes({&doc})).size()));
  }
}

// --- Simplifying the alphabet alone ------------------------------------------

TEST(MinimizeTest, SimplifyAlphabetKeepsEveryStateAndWhatItAccepts) {
  test::RandomAutomata random(test::kRandomSeed + 5);
  int fewer = 0;
  for (int i = 0; i < kDocuments; ++i) {
    const TDfaDocument doc = random.Document();
    SCOPED_TRACE("document " + std::to_string(i) + "\n" + Shown(doc));
    const TDfaDocument simple = SimplifyAlphabet(doc);
    SCOPED_TRACE("simplified\n" + Shown(simple));
    if (simple.Alphabet().size() >= doc.Alphabet().size()) {
      EXPECT_EQ(Shown(simple), Shown(doc)) << "nothing gained, nothing changed";
      continue;
    }
    ++fewer;
    ASSERT_EQ(simple.StateCount(), doc.StateCount());
    const std::vector<unsigned char> bytes = test::ClassBytes({&doc, &simple});
    for (int s = 1; s <= doc.StateCount(); ++s) {
      EXPECT_EQ(test::Signature(simple, s, bytes, 3),
                test::Signature(doc, s, bytes, 3))
          << "state " << s;
    }
    // Fewer entries than the states-only minimum would need is impossible,
    // and the states are what they were, so at least as many as that.
    EXPECT_GE(simple.Alphabet().size(), Minimize(doc).Alphabet().size());
  }
  EXPECT_GT(fewer, kDocuments / 10);
}

TEST(MinimizeTest, SimplifyAlphabetExamples) {
  // Unreachable state 3 stays, and so does state 2's own number.
  const TDfaDocument letters = Automaton(
      Letters('a', 'z'), {Row("State 2", {"Error"}), Row("State 1", {"Accept"}),
                          Row("State 09", {"Accept"})});
  EXPECT_EQ(Shown(SimplifyAlphabet(letters)),
            Shown(Automaton({"Lowercase"}, {{"State 2", "Error"},
                                            {"State 1", "Accept"},
                                            {"Error", "Accept"}})));
  const TDfaDocument simplest =
      Automaton({"Letter", "Digit"},
                {{"State 2", "", "Error"}, {"State 2", "State 2", "Accept"}});
  EXPECT_EQ(Shown(SimplifyAlphabet(simplest)), Shown(simplest));
  // No byte leads anywhere, yet a file's alphabet may not be empty.
  EXPECT_EQ(Shown(SimplifyAlphabet(
                Automaton({"a", "Digit"}, {{"Error", "", "Accept"}}))),
            Shown(Automaton({"ASCII Character"}, {{"Error", "Accept"}})));
  EXPECT_EQ(Shown(SimplifyAlphabet(TDfaDocument())), Shown(TDfaDocument()));
}

}  // namespace
}  // namespace morvane
