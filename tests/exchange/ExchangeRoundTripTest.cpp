// Export, then import: the same language, and for the formats that name
// every state the same number of states, on random automata with odd
// alphabets and cells.
#include <gtest/gtest.h>

#include <string>

#include "analysis/LanguageComparison.h"
#include "analysis/Minimize.h"
#include "core/CompiledAutomaton.h"
#include "exchange/ExchangeFormat.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

bool SameLanguage(const TDfaDocument& a, const TDfaDocument& b) {
  return CompareLanguages(TCompiledAutomaton(a), TCompiledAutomaton(b))
             .Verdict == TComparisonVerdict::Equivalent;
}

TEST(ExchangeRoundTripTest, ExportThenImportKeepsTheAutomaton) {
  test::RandomAutomata random(test::kRandomSeed);
  int compared = 0;
  for (int round = 0; round < 400; ++round) {
    const TDfaDocument doc = random.Document();
    if (doc.StateCount() == 0) continue;
    ++compared;
    for (const TExchangeFormat format :
         {TExchangeFormat::Jff, TExchangeFormat::Json, TExchangeFormat::Att}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", format " +
                   std::to_string(static_cast<int>(format)) + "\n" +
                   doc.Dump());
      const std::string text = ExportAutomaton(format, doc);
      const TImportResult back = ImportAutomaton(format, text, false);
      ASSERT_TRUE(back.Document) << back.Error << "\n" << text;
      EXPECT_TRUE(SameLanguage(doc, *back.Document)) << text;
      if (format == TExchangeFormat::Att) {
        // AT&T text has no line for a state that is neither final nor on
        // an arc, and an automaton that accepts nothing may be empty.
        EXPECT_LE(back.Document->StateCount(), doc.StateCount()) << text;
      } else {
        EXPECT_EQ(back.Document->StateCount(), doc.StateCount()) << text;
      }
      const TImportResult minimal = ImportAutomaton(format, text, true);
      ASSERT_TRUE(minimal.Document) << minimal.Error;
      if (text.empty()) {
        // An automaton that accepts nothing: AT&T text without lines, an
        // automaton without states.
        EXPECT_EQ(minimal.Document->StateCount(), 0);
      } else {
        EXPECT_EQ(minimal.Document->Dump(), Minimize(doc).Dump());
      }
    }
  }
  EXPECT_GT(compared, 300);
}

// An exported AT&T file names the initial state on its first line, even
// when that state has no arcs of its own.
TEST(ExchangeRoundTripTest, AttStartsWithTheInitialState) {
  TDfaDocument doc;
  doc.AppendAlphabetItem("a");
  doc.AddStates(2);
  ASSERT_TRUE(doc.SetTransition(1, 1, "Error"));
  ASSERT_TRUE(doc.SetTransition(1, 2, "Accept"));
  ASSERT_TRUE(doc.SetTransition(2, 1, "State 2"));
  ASSERT_TRUE(doc.SetTransition(2, 2, "Accept"));
  EXPECT_EQ(ExportAutomaton(TExchangeFormat::Att, doc), "0\n1\t1\ta\ta\n1\n");
  ASSERT_TRUE(doc.SetTransition(1, 2, "Error"));
  EXPECT_EQ(ExportAutomaton(TExchangeFormat::Att, doc), "");
}

}  // namespace
}  // namespace morvane
