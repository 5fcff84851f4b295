// The compiled automaton checked against the document it came from: its
// tables against a direct reading of the headers and cells, and its
// verdict-only runs, whole and fed in random pieces, against TestString on
// random automata and inputs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/CompiledAutomaton.h"
#include "core/RunTrace.h"
#include "tests/support/AutomatonBuilder.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

constexpr int kDocuments = 3000;
constexpr int kInputsPerDocument = 4;

// Every field of an outcome in one line, so one comparison checks them all
// and a failure shows which differ.
std::string Describe(const TRunOutcome& o) {
  return "refused " + std::to_string(o.Refused) + ", ending " +
         std::to_string(static_cast<int>(o.Ending)) + ", position " +
         std::to_string(o.Position) + ", state " + std::to_string(o.State) +
         ", symbol " + std::to_string(o.Symbol) + ", undefined " +
         std::to_string(o.UndefinedState) + ", end cell is Error " +
         std::to_string(o.EndCellIsError) + ": " + o.ClosingLine();
}

// What TestString's lines say about the same run.
std::string DescribeRun(const TTestRun& run) {
  if (run.Refused()) return Describe(TRunOutcome{true});
  TRunOutcome o;
  o.Ending = run.Ending();
  o.Position = run.LineCount() - 2;  // the last position or end line
  o.State = run.StateAt(o.Position);
  const bool step = !o.ReachedEnd();
  o.Symbol = step ? static_cast<unsigned char>(run.Input()[o.Position]) : 0;
  if (o.Ending == TRunEnding::UndefinedState) {
    const std::string line = run.ClosingLine();
    o.UndefinedState = std::stoi(line.substr(line.find('\'') + 1));
  }
  o.EndCellIsError =
      !step && run.Line(o.Position).find(" ((") == std::string::npos;
  return Describe(o);
}

// The tables, read straight from the document: the first header covering
// each byte, each cell's text judged by IsErrorCell and ParseStateNumber.
void ExpectTablesMatchDocument(const TDfaDocument& doc,
                               const TCompiledAutomaton& automaton) {
  ASSERT_EQ(automaton.StateCount(), doc.StateCount());
  if (doc.StateCount() == 0) {
    EXPECT_EQ(automaton.ColumnCount(), 0);
    return;
  }
  const int columns = doc.EosColumn() - 1;
  ASSERT_EQ(automaton.ColumnCount(), columns);
  for (int b = 0; b < 256; ++b) {
    int first = 0;
    for (int c = 1; c <= columns && first == 0; ++c) {
      if (SymbolMatches(static_cast<unsigned char>(b), doc.Cell(0, c))) {
        first = c;
      }
    }
    EXPECT_EQ(automaton.ColumnOf(static_cast<unsigned char>(b)), first)
        << "byte " << b;
  }
  for (int s = 1; s <= doc.StateCount(); ++s) {
    for (int c = 1; c <= columns; ++c) {
      const std::string& cell = doc.Cell(s, c);
      const int k = ParseStateNumber(cell);
      const TCellTarget target = automaton.Target(s, c);
      if (IsErrorCell(cell)) {
        EXPECT_EQ(target.Action, TCellAction::Error) << s << "," << c;
        EXPECT_EQ(target.Number, 0);
      } else if (k >= 1 && k <= doc.StateCount()) {
        EXPECT_EQ(target.Action, TCellAction::GoTo) << s << "," << c;
        EXPECT_EQ(target.Number, k);
      } else {
        EXPECT_EQ(target.Action, TCellAction::UndefinedState) << s << "," << c;
        EXPECT_EQ(target.Number, k);
      }
    }
    const std::string& end = doc.Cell(s, doc.EosColumn());
    EXPECT_EQ(automaton.EndOf(s).Accepts, !IsErrorCell(end)) << "state " << s;
    EXPECT_EQ(automaton.EndOf(s).CellIsError, end == "Error");
  }
  // Outside the table: the harmless answers the header promises.
  for (const auto& [s, c] : std::vector<std::pair<int, int>>{
           {0, 1}, {doc.StateCount() + 1, 1}, {1, 0}, {1, columns + 1}}) {
    EXPECT_EQ(automaton.Target(s, c).Action, TCellAction::Error);
  }
  EXPECT_FALSE(automaton.EndOf(0).Accepts);
  EXPECT_FALSE(automaton.EndOf(doc.StateCount() + 1).Accepts);
}

// `input` fed to a verdict run in random pieces, empty ones included.
TRunOutcome FedInPieces(const TCompiledAutomaton& automaton,
                        std::string_view input, std::mt19937& rng) {
  TVerdictRun run(automaton);
  std::size_t at = 0;
  while (at < input.size()) {
    const std::size_t piece =
        std::uniform_int_distribution<std::size_t>(0, input.size() - at)(rng);
    run.Feed(input.substr(at, piece));
    at += piece;
  }
  run.Feed("");
  return run.Finish();
}

TEST(CompiledAutomaton, AgreesWithTestStringOnRandomAutomata) {
  std::mt19937 pieces(7);
  for (int d = 0; d < kDocuments; ++d) {
    const unsigned seed = test::kRandomSeed + static_cast<unsigned>(d);
    test::RandomAutomata random(seed);
    const TDfaDocument doc = random.Document();
    const TCompiledAutomaton automaton(doc);
    ExpectTablesMatchDocument(doc, automaton);
    const std::vector<unsigned char> covered = test::CoveredBytes(doc);
    TVerdictRun reused(automaton);
    for (int n = 0; n < kInputsPerDocument; ++n) {
      const std::string input = random.Input(covered);
      const TTestRun run = TestString(doc, input);
      const std::string expected = DescribeRun(run);
      EXPECT_EQ(Describe(automaton.Verdict(input)), expected) << "whole";
      EXPECT_EQ(Describe(FedInPieces(automaton, input, pieces)), expected)
          << "in pieces";
      reused.Restart();
      reused.Feed(input);
      EXPECT_EQ(Describe(reused.Finish()), expected) << "restarted run";
      EXPECT_EQ(reused.Stopped(),
                !run.Refused() && !run.Outcome().ReachedEnd());
      EXPECT_EQ(Describe(TestString(automaton, input).Outcome()), expected)
          << "TestString on the compiled automaton";
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "seed " << seed << ", input " << n << " \""
                      << test::Escaped(input) << "\", document:\n"
                      << test::Escaped(doc.Dump());
        return;
      }
    }
  }
}

// A table of millions of cells is filled on several threads: every row,
// the first and the last included, as the document says.
TEST(CompiledAutomaton, ALargeTableMatchesItsDocument) {
  constexpr int kStates = 16500;
  constexpr int kEntries = 128;  // rows padded to 256 codes
  TDfaDocument doc;
  for (int b = 0; b < kEntries; ++b) {
    doc.AppendAlphabetItem(std::string(1, static_cast<char>(b + 64)));
  }
  doc.AddStates(kStates);
  std::mt19937 random(test::kRandomSeed);
  const std::string others[] = {"", "Error", "State 0", "State 99999", "x"};
  for (int s = 1; s <= kStates; ++s) {
    for (int c = 1; c <= kEntries; ++c) {
      const auto pick = random() % 20;
      (void)doc.SetTransition(
          s, c,
          pick < 5 ? others[pick]
                   : StateName(1 + static_cast<int>(random() % kStates)));
    }
    (void)doc.SetTransition(s, kEntries + 1, s % 3 == 0 ? "Error" : "Accept");
  }
  const TCompiledAutomaton automaton(doc);
  ExpectTablesMatchDocument(doc, automaton);
}

TEST(CompiledAutomaton, KeepsTheTableItWasMadeFrom) {
  TDfaDocument doc = test::Automaton(
      {"Letter", "Digit"},
      {{"State 2", "Error", "Error"}, {"State 2", "State 2", "Accept"}});
  const TCompiledAutomaton automaton(doc);
  ASSERT_TRUE(doc.SetTransition(2, 3, "Error"));
  doc.RemoveState(1);
  EXPECT_TRUE(automaton.Verdict("a1").Accepted());
  EXPECT_EQ(automaton.Verdict("1a").ClosingLine(),
            "ERROR at State 1, symbol '1'");
}

TEST(CompiledAutomaton, RunsWithoutStatesAreRefused) {
  const TCompiledAutomaton automaton{TDfaDocument()};
  TStateTrail trail(0);
  for (const TRunOutcome& outcome :
       {automaton.Verdict(""), automaton.Verdict("abc"),
        automaton.Trace("abc", trail)}) {
    EXPECT_TRUE(outcome.Refused);
    EXPECT_FALSE(outcome.Accepted());
    EXPECT_EQ(outcome.ClosingLine(), "");
  }
  EXPECT_EQ(trail.Size(), 0u);
  TVerdictRun run(automaton);
  run.Feed("abc");
  EXPECT_FALSE(run.Stopped());
  EXPECT_TRUE(run.Finish().Refused);
}

// A stop in one piece is final: later pieces, even ones the automaton
// would accept, change nothing.
TEST(CompiledAutomaton, StoppedRunIgnoresLaterPieces) {
  const TCompiledAutomaton automaton(test::Automaton(
      {"Letter", "Digit"},
      {{"State 2", "Error", "Error"}, {"State 2", "State 2", "Accept"}}));
  TVerdictRun run(automaton);
  run.Feed("ab");
  run.Feed("c_");
  ASSERT_TRUE(run.Stopped());
  run.Feed("def");
  const TRunOutcome outcome = run.Finish();
  EXPECT_EQ(outcome.Position, 3u);
  EXPECT_EQ(outcome.ClosingLine(),
            "Fatal: the symbol '_' is not part of the alphabet!");
}

}  // namespace
}  // namespace morvane
