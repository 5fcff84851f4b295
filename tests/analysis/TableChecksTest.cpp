// The table checks against a plain reading of the document on many random
// small automata: the expected findings are built row by row from the
// texts, with reachability and acceptance found by repeating a step over
// every byte, and compared with CheckTable's, order included.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/TableChecks.h"
#include "tests/analysis/PlainReading.h"
#include "tests/support/AutomatonBuilder.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

using test::Automaton;

constexpr int kDocuments = 5000;
// The kinds the plain reading finds: every one but the groups of
// equivalent states, which their own test checks against brute force.
constexpr std::size_t kKinds = 8;

// The test's own names, so that a wrong FindingName cannot hide a wrong
// kind.
std::string Shown(const TFinding& finding) {
  static const std::array<const char*, kKinds> kNames = {
      "undefined state", "empty cell",        "loose state",
      "loose eos",       "unreachable",       "dead",
      "unused entry",    "no accepting state"};  // TFindingKind order
  return std::string(kNames[static_cast<std::size_t>(finding.Kind)]) + " " +
         std::to_string(finding.State) + "," + std::to_string(finding.Column);
}

std::vector<std::string> Shown(const std::vector<TFinding>& findings) {
  std::vector<std::string> lines;
  for (const TFinding& finding : findings) lines.push_back(Shown(finding));
  return lines;
}

// The findings in table order: the header row, then each state row with
// its cells and then the state itself, then the table as a whole.
std::vector<TFinding> PlainFindings(const TDfaDocument& doc) {
  const test::TPlainReading reading(doc);
  std::vector<TFinding> findings;
  const int states = reading.States();
  if (states == 0) return findings;
  for (int c = 1; c <= reading.Columns(); ++c) {
    bool followed = false;
    for (int b = 0; b < 256; ++b)
      followed = followed || reading.ColumnOf(b) == c;
    if (!followed) findings.push_back({TFindingKind::UnusedEntry, 0, c});
  }
  const std::vector<bool> reachable = reading.Reachable();
  const std::vector<bool> live = reading.CanAccept();
  bool accepting = false;
  for (int s = 1; s <= states; ++s) {
    for (int c = 1; c <= reading.Columns(); ++c) {
      const std::string& text = doc.Cell(s, c);
      if (text.empty()) {
        findings.push_back({TFindingKind::EmptyCell, s, c});
      } else if (reading.Undefined(s, c)) {
        findings.push_back({TFindingKind::UndefinedState, s, c});
      } else if (text != "Error" &&
                 text !=
                     "State " + std::to_string(reading.NextOnColumn(s, c))) {
        findings.push_back({TFindingKind::LooseState, s, c});
      }
    }
    const int eos = reading.Columns() + 1;
    const std::string& end = doc.Cell(s, eos);
    if (end.empty()) {
      findings.push_back({TFindingKind::EmptyCell, s, eos});
    } else if (end != "Accept" && end != "Error") {
      findings.push_back({TFindingKind::LooseEos, s, eos});
    }
    const auto state = static_cast<std::size_t>(s);
    if (!reachable[state])
      findings.push_back({TFindingKind::Unreachable, s, 0});
    if (!live[state]) findings.push_back({TFindingKind::Dead, s, 0});
    accepting = accepting || reading.Accepts(s);
  }
  if (!accepting) findings.push_back({TFindingKind::NoAcceptingState, 0, 0});
  return findings;
}

TEST(TableChecksTest, AgreesWithPlainReadingOnRandomAutomata) {
  std::array<int, kKinds> found{};  // documents with each kind of finding
  int clean = 0;
  for (int d = 0; d < kDocuments; ++d) {
    const unsigned seed = test::kRandomSeed + static_cast<unsigned>(d);
    test::RandomAutomata random(seed);
    const TDfaDocument doc = random.Document();
    std::vector<TFinding> findings = CheckTable(doc);
    std::erase_if(findings, [](const TFinding& finding) {
      return finding.Kind == TFindingKind::EquivalentStates;
    });
    EXPECT_EQ(Shown(findings), Shown(PlainFindings(doc)));
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "seed " << seed << ", document:\n"
                    << test::Escaped(doc.Dump());
      return;
    }
    std::array<bool, kKinds> kinds{};
    for (const TFinding& finding : findings) {
      kinds[static_cast<std::size_t>(finding.Kind)] = true;
    }
    for (std::size_t k = 0; k < kKinds; ++k) found[k] += kinds[k] ? 1 : 0;
    clean += findings.empty() && doc.StateCount() > 0 ? 1 : 0;
  }
  // Every kind of finding, and tables with none, must come up often, or
  // the agreement proves little.
  for (std::size_t k = 0; k < kKinds; ++k) {
    EXPECT_GT(found[k], kDocuments / 50) << "kind " << k;
  }
  EXPECT_GT(clean, kDocuments / 100);
}

// One table with a finding of every kind but the whole table's, in the
// order a reader goes through it.
TEST(TableChecksTest, FindingsComeInTableOrder) {
  const TDfaDocument doc =
      Automaton({"a", "ab", "Letter", "b"},
                {{"State 2", "State 1", "State 1", "", "Accept"},
                 {"State 7", "Error", "Error", "Error", ""},
                 {"State 3", "State 1", "Accept", "Error", "Accept"}});
  EXPECT_EQ(Shown(CheckTable(doc)),
            (std::vector<std::string>{
                "unused entry 0,2", "unused entry 0,4", "empty cell 1,4",
                "undefined state 2,1", "empty cell 2,5", "dead 2,0",
                "undefined state 3,3", "unreachable 3,0"}));
  EXPECT_EQ(Shown(CheckTable(Automaton({"a"}, {{"State 1", "Error"}}))),
            (std::vector<std::string>{"dead 1,0", "no accepting state 0,0"}));
  EXPECT_TRUE(CheckTable(TDfaDocument{}).empty());
}

TEST(TableChecksTest, FindingNames) {
  const std::vector<std::pair<TFindingKind, std::string_view>> names = {
      {TFindingKind::UndefinedState, "undefined-state"},
      {TFindingKind::EmptyCell, "empty-cell"},
      {TFindingKind::LooseState, "loose-state"},
      {TFindingKind::LooseEos, "loose-eos"},
      {TFindingKind::Unreachable, "unreachable"},
      {TFindingKind::Dead, "dead"},
      {TFindingKind::UnusedEntry, "unused-entry"},
      {TFindingKind::NoAcceptingState, "no-accepting-state"},
  };
  for (const auto& [kind, name] : names) EXPECT_EQ(FindingName(kind), name);
}

}  // namespace
}  // namespace morvane
