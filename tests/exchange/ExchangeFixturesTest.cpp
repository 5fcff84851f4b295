// Hand-made .jff, JSON and AT&T files: each one imported, its language
// checked string by string and its size, or its refusal word for word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "core/RunOutcome.h"
#include "exchange/ExchangeFormat.h"

namespace morvane {
namespace {

// Binary mode keeps the bytes and line ends as they are on disk. A file that cannot be opened
// gives an empty string, so a missing fixture shows up as a failed check in the caller.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(MORVANE_TEST_DATA) / "fixtures" / name,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compiles the document anew for each input, which is cheap enough for these few states. An input
// that stops on an unknown symbol counts as not accepted, like any other rejection.
bool Accepts(const TDfaDocument& doc, const std::string& input) {
  return TCompiledAutomaton(doc).Verdict(input).Accepted();
}

struct TFixtureCase {
  const char* File;
  TExchangeFormat Format;
  // The size after an import without minimizing.
  int States;
  std::vector<std::string> Accepted;
  std::vector<std::string> Rejected;
  // Compared after sorting, so the order of the entries is left open.
  std::vector<std::string> Alphabet;
};

TEST(ExchangeFixturesTest, ImportedLanguages) {
  const std::vector<TFixtureCase> cases = {
      // The file's two states kept, the start first; unknown elements
      // (<label>, <note>) passed over; "b" from the start is an Error.
      {"partial_dfa.jff",
       TExchangeFormat::Jff,
       2,
       {"a", "aa", "aba", "abaa"},
       {"", "b", "ab", "ba", "ac"},
       {"a", "b"}},
      // λ-moves made deterministic: {0,1,3}, then {1}, and {2} and {4},
      // which both accept and read nothing, as one.
      {"lambda_nfa.jff",
       TExchangeFormat::Jff,
       3,
       {"b", "ab", "aaab", "c"},
       {"", "a", "ac", "cb", "bb"},
       {"a", "b", "c"}},
      // Reads of several characters in sequence, and references: the
      // start, {after a}, {q1}, and the two states inside "<&A".
      {"sequences.jff",
       TExchangeFormat::Jff,
       5,
       {"ab", "ac", "ab<&A", "ac<&A<&A"},
       {"a", "abc", "ab<&", "b"},
       {"<", "A", "a", "b", "c", "&"}},
      {"partial_dfa.json",
       TExchangeFormat::Json,
       3,
       {"10", "0010", "010"},
       {"", "1", "100", "101", "110", "2"},
       {"0", "1"}},
      {"lambda_nfa.json",
       TExchangeFormat::Json,
       3,
       {"x", "xx", "y", "xxx"},
       {"", "xy", "yy", "yx"},
       {"x", "y"}},
  };
  for (const TFixtureCase& c : cases) {
    SCOPED_TRACE(c.File);
    // The last argument asks for minimizing. It is off here, so the state counts show what the
    // import itself builds.
    const TImportResult result =
        ImportAutomaton(c.Format, Fixture(c.File), false);
    // The document is dereferenced next, so a refused import must end the test here, with its
    // message.
    ASSERT_TRUE(result.Document) << result.Error;
    const TDfaDocument& doc = *result.Document;
    EXPECT_EQ(doc.StateCount(), c.States);
    for (const std::string& input : c.Accepted) {
      EXPECT_TRUE(Accepts(doc, input)) << input;
    }
    // Some of these inputs hold a symbol outside the alphabet, such as "ac" for partial_dfa.jff
    // and "2" for partial_dfa.json; they must be rejected as well.
    for (const std::string& input : c.Rejected) {
      EXPECT_FALSE(Accepts(doc, input)) << input;
    }
    std::vector<std::string> alphabet = doc.Alphabet();
    std::sort(alphabet.begin(), alphabet.end());
    std::vector<std::string> expected = c.Alphabet;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(alphabet, expected);
  }
}

// A deterministic file keeps its states and their numbers; --minimize
// merges them.
TEST(ExchangeFixturesTest, DeterministicFilesKeepTheirStates) {
  // The initial state is deliberately not the first one listed, which shows the renumbering: a is
  // 1, z is 2, b is 3 and c is 4. So z's move to b becomes "State 3" in row 2, and moves the file
  // leaves out become Error.
  const std::string json = R"({"states": ["z", "a", "b", "c"],
    "input_symbols": ["a", "b"],
    "transitions": {"z": {"a": "b"}, "a": {"a": "c"}, "b": {"a": "c"},
                    "c": {"b": "z"}},
    "initial_state": "a", "final_states": ["c"]})";
  const TImportResult kept =
      ImportAutomaton(TExchangeFormat::Json, json, false);
  ASSERT_TRUE(kept.Document) << kept.Error;
  // "a" is state 1, then z, b, c in the file's order.
  EXPECT_EQ(kept.Document->Dump(),
            "a|b\n|a|b|EOS\nState 1|State 4|Error|Error\n"
            "State 2|State 3|Error|Error\nState 3|State 4|Error|Error\n"
            "State 4|Error|State 2|Accept\n");
  const TImportResult minimal =
      ImportAutomaton(TExchangeFormat::Json, json, true);
  ASSERT_TRUE(minimal.Document) << minimal.Error;
  // States a and b both reject and both go to c on 'a' and nowhere on 'b', so they merge; z and c
  // stay apart, which makes three.
  EXPECT_EQ(minimal.Document->StateCount(), 3);
}

TEST(ExchangeFixturesTest, LowercaseAlphabetBecomesOneEntry) {
  std::string att;
  // Writes 26 arcs from state 0 to state 1, one per letter. As the letters all lead to the same
  // place, one class entry can stand for them.
  for (char c = 'a'; c <= 'z'; ++c) att += std::string("0\t1\t") + c + "\n";
  att += "1\n";
  const TImportResult result =
      ImportAutomaton(TExchangeFormat::Att, att, false);
  ASSERT_TRUE(result.Document) << result.Error;
  EXPECT_EQ(result.Document->Alphabet(), std::vector<std::string>{"Lowercase"});
}

struct TRefusalCase {
  const char* Name;
  TExchangeFormat Format;
  // Either the content of a fixture or text written in place, with line breaks set so that the
  // faulty part falls on a known line.
  std::string Text;
  std::string Error;
};

TEST(ExchangeFixturesTest, Refusals) {
  const std::vector<TRefusalCase> cases = {
      {"broken XML", TExchangeFormat::Jff, Fixture("broken.jff"),
       "line 4, column 62: <transition> is closed by </automaton>"},
      {"broken JSON", TExchangeFormat::Json, Fixture("broken.json"),
       "line 4, column 3: a ',' or '}' is expected"},
      {"a symbol of two characters", TExchangeFormat::Json,
       Fixture("multi_character.json"),
       "line 7: a transition of state 'q2' reads 'ab', which is more than "
       "one character"},
      {"not a finite automaton", TExchangeFormat::Jff,
       "<structure>\n<type>pda</type></structure>",
       "line 2: the type is 'pda', not a finite automaton ('fa')"},
      {"an unknown state", TExchangeFormat::Jff,
       "<structure><type>fa</type><automaton><state id=\"0\"><initial/>"
       "</state>\n<transition><from>0</from><to>9</to></transition>"
       "</automaton></structure>",
       "line 2: a transition to state id '9', which no state has"},
      {"two initial states", TExchangeFormat::Jff,
       "<structure><type>fa</type>\n<state id=\"0\"><initial/></state>\n"
       "<state id=\"1\" name=\"B\"><initial/></state></structure>",
       "line 3: a second initial state 'B'"},
      {"no initial state", TExchangeFormat::Jff,
       "<structure><type>fa</type><state id=\"0\"/></structure>",
       "no state is the initial state"},
      {"a target not among the states", TExchangeFormat::Json,
       R"({"states": ["q0"], "input_symbols": ["a"],
 "transitions": {"q0": {"a": "q5"}},
 "initial_state": "q0", "final_states": []})",
       "line 2: 'q5' is not among the \"states\""},
      {"a symbol outside the input symbols", TExchangeFormat::Json,
       R"({"states": ["q0"], "input_symbols": ["a"],
 "transitions": {"q0": {"b": "q0"}},
 "initial_state": "q0", "final_states": []})",
       "line 2: a transition of state 'q0' reads 'b', which is not among the "
       "\"input_symbols\""},
      {"a missing member", TExchangeFormat::Json, R"({"states": []})",
       "line 1: the object has no \"input_symbols\""},
      {"a character beyond one byte", TExchangeFormat::Att,
       "0\t1\t\xCE\xA9\n1\n",
       "line 1: a transition of state '0' reads '\xCE\xA9', which is not a "
       "character of one byte"},
      {"a transducer", TExchangeFormat::Att, "0 1 a a\n1 2 a b\n2\n",
       "line 2: an arc maps 'a' to 'b', which no automaton does"},
      {"no state number", TExchangeFormat::Att, "0\t1\ta\nx\n",
       "line 2: 'x' is not a state number (0 to 16777216)"},
      {"an AT&T label of two characters", TExchangeFormat::Att,
       "0\t1\t@_IDENTITY_SYMBOL_@\n",
       "line 1: a transition of state '0' reads '@_IDENTITY_SYMBOL_@', which "
       "is more than one character"},
  };
  for (const TRefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TImportResult result = ImportAutomaton(c.Format, c.Text, false);
    // A refusal hands back no document at all, not a partly filled one.
    EXPECT_FALSE(result.Document);
    EXPECT_EQ(result.Error, c.Error);
  }
}

// The toolkits' ways of writing an arc all read alike.
TEST(ExchangeFixturesTest, AttArcForms) {
  // The texts all describe 'a' followed by any number of blanks. They vary the separators, a
  // repeated output symbol, weights, an empty line, and the blank itself: @_SPACE_@, \x20 or a
  // real space between tabs. In the last text @0@ reads nothing, so the path goes from 0 through 2
  // and takes 'a' to reach 1.
  const std::vector<std::string> texts = {
      "0\t1\ta\n1\t1\t@_SPACE_@\n1\n",
      "0\t1\ta\ta\n1\t1\t@_SPACE_@\t@_SPACE_@\n1\t0.5\n",
      "0 1 a a 0.25\n1 1 @_SPACE_@ @_SPACE_@\n1\n",
      "0\t1\ta\t0\n1\t1\t\\x20\n\n1\n",
      "0\t2\t@0@\n2\t1\ta\n1\t1\t \n1\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const TImportResult result =
        ImportAutomaton(TExchangeFormat::Att, text, false);
    ASSERT_TRUE(result.Document) << result.Error;
    EXPECT_TRUE(Accepts(*result.Document, "a"));
    // Two blanks take the loop on state 1 twice, which proves that the blank was read as a symbol
    // and not dropped as a separator.
    EXPECT_TRUE(Accepts(*result.Document, "a  "));
    // In the last text the empty input gets as far as state 2, which is not final.
    EXPECT_FALSE(Accepts(*result.Document, ""));
    EXPECT_FALSE(Accepts(*result.Document, " a"));
  }
}

}  // namespace
}  // namespace morvane
