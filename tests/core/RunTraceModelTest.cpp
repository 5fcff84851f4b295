// The lazy trace checked against a plain reading of the trace rules on many
// random small automata: the model materialises every line as it goes,
// scans the header row with SymbolMatches for every character and reads
// numbers with strtoll, sharing nothing with TestString but the matching
// rule.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/RunTrace.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"
#include "tests/support/RunChecks.h"

namespace morvane {
namespace {

constexpr int kDocuments = 5000;
constexpr int kInputsPerDocument = 4;

struct ModelRun {
  std::vector<std::string> lines;
  std::vector<int> states;  // the state shown by each line but the last
};

int ModelNumber(const std::string& cell) {
  if (cell.size() <= 6) return 0;
  const std::string rest = cell.substr(6);
  const long long value = std::strtoll(rest.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

ModelRun Model(const TDfaDocument& doc, const std::string& input) {
  ModelRun run;
  const int eos = doc.ColCount() - 1;
  int state = 1;
  for (std::size_t i = 0;; ++i) {
    const std::string number = std::to_string(state);
    run.states.push_back(state);
    if (i >= input.size()) {
      const std::string& end = doc.Cell(state, eos);
      run.lines.push_back(
          "[" + input +
          (end == "Error" ? " (" + number + ") " : " ((" + number + ")) ") +
          "]");
      run.lines.push_back(end == "Error" || end.empty()
                              ? "ERROR at end of string (REJECTED)"
                              : "String ACCEPTED!");
      return run;
    }
    run.lines.push_back("[" + input.substr(0, i) + " (" + number + ") " +
                        input.substr(i) + "]");
    const unsigned char c = static_cast<unsigned char>(input[i]);
    const std::string symbol(1, static_cast<char>(c));
    int column = 0;
    for (int j = 1; j < eos && column == 0; ++j) {
      if (SymbolMatches(c, doc.Cell(0, j))) column = j;
    }
    if (column == 0) {
      run.lines.push_back("Fatal: the symbol '" + symbol +
                          "' is not part of the alphabet!");
      return run;
    }
    const std::string& cell = doc.Cell(state, column);
    if (cell == "Error" || cell.empty()) {
      run.lines.push_back("ERROR at State " + number + ", symbol '" + symbol +
                          "'");
      return run;
    }
    const int k = ModelNumber(cell);
    if (k > doc.StateCount() || k < 1) {
      run.lines.push_back("Fatal: pointer to undefined state '" +
                          std::to_string(k) + "'");
      return run;
    }
    state = k;
  }
}

TEST(TestStringModel, LazyTraceMatchesDirectReading) {
  int refused = 0;
  std::array<int, 5> endings{};  // runs per TRunEnding
  for (int d = 0; d < kDocuments; ++d) {
    const unsigned seed = test::kRandomSeed + static_cast<unsigned>(d);
    test::RandomAutomata random(seed);
    const TDfaDocument doc = random.Document();
    const std::vector<unsigned char> covered = test::CoveredBytes(doc);
    for (int n = 0; n < kInputsPerDocument; ++n) {
      const std::string input = random.Input(covered);
      const TTestRun run = TestString(doc, input);
      if (doc.StateCount() == 0) {
        ++refused;
        EXPECT_TRUE(run.Refused());
        EXPECT_EQ(run.LineCount(), 0u);
      } else {
        const ModelRun expected = Model(doc, input);
        EXPECT_EQ(run.Lines(), expected.lines);
        for (std::size_t i = 0; i < expected.states.size(); ++i) {
          EXPECT_EQ(run.StateAt(i), expected.states[i]) << "line " << i;
        }
        test::ExpectConsistentRun(run);
        ++endings[static_cast<std::size_t>(run.Ending())];
      }
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "seed " << seed << ", input " << n << " \""
                      << test::Escaped(input) << "\", document:\n"
                      << test::Escaped(doc.Dump());
        return;
      }
    }
  }
  // The generator must reach the refusal and every kind of ending in good
  // numbers, or the comparison proves little.
  EXPECT_GT(refused, 100);
  for (std::size_t e = 0; e < endings.size(); ++e) {
    EXPECT_GT(endings[e], kDocuments / 20) << "ending " << e;
  }
}

}  // namespace
}  // namespace morvane
