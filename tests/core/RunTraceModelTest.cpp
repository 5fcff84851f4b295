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

#include "RunTrace.h"
#include "TestAutomata.h"

namespace morvane {
namespace {

constexpr unsigned kSeed = 20261222;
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
      run.lines.push_back("[" + input +
                          (end == "Error" ? " (" + number + ") "
                                          : " ((" + number + ")) ") +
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

class RandomAutomata {
 public:
  explicit RandomAutomata(unsigned seed) : rng_(seed) {}

  TDfaDocument Document() {
    TDfaDocument doc;
    const int entries = Below(5);
    for (int i = 0; i < entries; ++i) doc.AppendAlphabetItem(Name());
    const int states = 1 + Below(4);
    for (int i = 0; i < states; ++i) doc.AddState();
    for (int r = 1; r <= states; ++r) {
      for (int c = 1; c < doc.EosColumn(); ++c) {
        (void)doc.SetTransition(r, c, TransitionText(states));
      }
      (void)doc.SetTransition(r, doc.EosColumn(), EndText());
    }
    // A file's alphabet can outgrow the table, and removed states leave
    // stale texts behind; sometimes none are left at all.
    if (Below(5) == 0) doc.AppendAlphabetItem(Name());
    if (Below(4) == 0) doc.RemoveState(1 + Below(states));
    if (Below(30) == 0) {
      while (doc.StateCount() > 0) doc.RemoveState(1);
    }
    return doc;
  }

  // Mostly bytes the headers cover, so runs get past their first steps.
  std::string Input(const std::vector<unsigned char>& covered) {
    std::string input;
    const int length = Below(13);
    for (int i = 0; i < length; ++i) {
      const bool any = covered.empty() || Below(10) == 0;
      input += static_cast<char>(any ? Below(256)
                                     : covered[Below(static_cast<int>(
                                           covered.size()))]);
    }
    return input;
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Bytes(int maxLength) {
    std::string text;
    const int length = Below(maxLength + 1);
    for (int i = 0; i < length; ++i) text += static_cast<char>(Below(256));
    return text;
  }

  std::string Name() {
    static const std::vector<std::string> kNames = {
        "ASCII Character", "Letter", "Uppercase", "Lowercase", "Digit",
        "Other", "Extended", "letter", "", "ab", "State 1"};
    if (Below(3) == 0) return std::string(1, static_cast<char>(Below(256)));
    return kNames[Below(static_cast<int>(kNames.size()))];
  }

  std::string TransitionText(int states) {
    static const std::vector<std::string> kOdd = {
        "", "Error", "Accept", "State 0", "State -1", "State 99999999999",
        "State -99999999999", "State 2147483648", "Stat", "S", "State ",
        "Xxxxxx1", "State  +2", "State 1x", "State\t1", "State -",
        "error", "State 02"};
    const int roll = Below(20);
    if (roll < 12) return StateName(1 + Below(states));
    if (roll < 14) return StateName(states + 1 + Below(8));
    if (roll < 19) return kOdd[Below(static_cast<int>(kOdd.size()))];
    return Bytes(9);
  }

  std::string EndText() {
    static const std::vector<std::string> kEnds = {
        "", "Error", "Accept", "Accept", "Accept", "error", "State 1"};
    if (Below(10) == 0) return Bytes(4);
    return kEnds[Below(static_cast<int>(kEnds.size()))];
  }

  std::mt19937 rng_;
};

std::vector<unsigned char> CoveredBytes(const TDfaDocument& doc) {
  std::vector<unsigned char> covered;
  for (int b = 0; b < 256; ++b) {
    for (int col = 1; col < doc.EosColumn(); ++col) {
      if (SymbolMatches(static_cast<unsigned char>(b), doc.Cell(0, col))) {
        covered.push_back(static_cast<unsigned char>(b));
        break;
      }
    }
  }
  return covered;
}

std::string Escaped(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      escaped += '\n';
    } else if (c < 32 || c >= 127 || c == '\\') {
      escaped += "\\x";
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

TEST(TestStringModel, LazyTraceMatchesDirectReading) {
  int refused = 0;
  std::array<int, 5> endings{};  // runs per TRunEnding
  for (int d = 0; d < kDocuments; ++d) {
    const unsigned seed = kSeed + static_cast<unsigned>(d);
    RandomAutomata random(seed);
    const TDfaDocument doc = random.Document();
    const std::vector<unsigned char> covered = CoveredBytes(doc);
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
                      << Escaped(input) << "\", document:\n"
                      << Escaped(doc.Dump());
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
