/*
 * Runs small automata through TestString and compares the resulting trace with expected lines,
 * then checks on its own ParseStateNumber, which reads the state number out of a cell. Automaton
 * builds a document from alphabet entries and rows of cells: the first row is state 1, where a run
 * starts, and a filled row has one cell per entry plus a last one for the end of the string. A run
 * ends in acceptance, an ERROR line, a Fatal line or, when the document has no states, a refusal
 * without lines. The long run is checked through Line and StateAt against a separate walk instead
 * of literal text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/RunTrace.h"
#include "tests/support/AutomatonBuilder.h"
#include "tests/support/RunChecks.h"

namespace morvane {
namespace {

using test::Automaton;
using test::ExpectConsistentRun;
using Lines = std::vector<std::string>;

// A position line shows the text already read, the state in parentheses and the text still to
// read; double parentheses mark an accepting state at the end. For "a1", 'a' takes the Letter cell
// of state 1 to state 2, '1' takes the Digit cell back to state 2, and its last cell, Accept,
// gives ((2)). For "b_" the step on 'b' is still traced, because the unknown symbol is met one
// step later.
TEST(TestString, WorkedExample) {
  const TDfaDocument doc = Automaton(
      {"Letter", "Digit"},
      {{"State 2", "Error", "Error"}, {"State 2", "State 2", "Accept"}});
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"a1", {"[ (1) a1]", "[a (2) 1]", "[a1 ((2)) ]", "String ACCEPTED!"}},
      {"1a", {"[ (1) 1a]", "ERROR at State 1, symbol '1'"}},
      {"", {"[ (1) ]", "ERROR at end of string (REJECTED)"}},
      {"b_",
       {"[ (1) b_]", "[b (2) _]",
        "Fatal: the symbol '_' is not part of the alphabet!"}},
  };
  for (const auto& [input, lines] : cases) {
    SCOPED_TRACE("input \"" + input + "\"");
    const TTestRun run = TestString(doc, input);
    EXPECT_EQ(run.Lines(), lines);
    EXPECT_EQ(run.Input(), input);
    ExpectConsistentRun(run);
  }
}

TEST(TestString, EdgeCases) {
  struct Case {
    std::string what;
    // An entry is a class name or a single character. Names match exactly: "letter", "" and "ab"
    // match no symbol, not even 'a'.
    std::vector<std::string> alphabet;
    // Row i describes state i + 1. Its cells follow the order of the alphabet, and the extra last
    // cell decides what happens at the end of the input.
    std::vector<std::vector<std::string>> rows;
    std::string input;
    // The complete trace, closing line included.
    Lines lines;
  };
  // Built by count, because a literal "\0" turned into a std::string ends at its zero byte and
  // would be empty.
  const std::string nul(1, '\0');
  // The cases on empty input fix how the last cell is read. "Error" gives single parentheses and a
  // rejection; an empty cell gives double parentheses and still a rejection; other text, even
  // "error" or "Error " with a blank, accepts. In a symbol column, an empty cell and "Error" both
  // stop the run, and other text is read as a state number from its seventh character on:
  // "Xxxxxx2" leads to state 2, while "Accept" has nothing after six characters and gives the
  // undefined state 0.
  const std::vector<Case> cases = {
      {"empty input, Accept",
       {"Letter"},
       {{"Error", "Accept"}},
       "",
       {"[ ((1)) ]", "String ACCEPTED!"}},
      {"empty input, empty EOS cell",
       {"Letter"},
       {{"", ""}},
       "",
       {"[ ((1)) ]", "ERROR at end of string (REJECTED)"}},
      {"empty input, Error",
       {"Letter"},
       {{"", "Error"}},
       "",
       {"[ (1) ]", "ERROR at end of string (REJECTED)"}},
      {"odd EOS cell accepts",
       {"Letter"},
       {{"", "maybe"}},
       "",
       {"[ ((1)) ]", "String ACCEPTED!"}},
      {"EOS cell compares exactly",
       {"Letter"},
       {{"", "error"}},
       "",
       {"[ ((1)) ]", "String ACCEPTED!"}},
      {"EOS cell with a trailing blank",
       {"Letter"},
       {{"", "Error "}},
       "",
       {"[ ((1)) ]", "String ACCEPTED!"}},
      {"empty alphabet",
       {},
       {{"Accept"}},
       "x",
       {"[ (1) x]", "Fatal: the symbol 'x' is not part of the alphabet!"}},
      {"names that are no entry match nothing",
       {"letter", "", "ab"},
       {{"State 1", "State 1", "State 1", "Accept"}},
       "a",
       {"[ (1) a]", "Fatal: the symbol 'a' is not part of the alphabet!"}},
      {"Accept in a symbol column",
       {"Letter"},
       {{"Accept", "Accept"}},
       "a",
       {"[ (1) a]", "Fatal: pointer to undefined state '0'"}},
      {"empty transition",
       {"Letter", "Digit"},
       {{"State 2", "State 1", "Error"}, {"Error", "", "Accept"}},
       "a1",
       {"[ (1) a1]", "[a (2) 1]", "ERROR at State 2, symbol '1'"}},
      {"Error transition",
       {"Letter", "Digit"},
       {{"State 2", "State 1", "Error"}, {"Error", "", "Accept"}},
       "aa",
       {"[ (1) aa]", "[a (2) a]", "ERROR at State 2, symbol 'a'"}},
      {"blank in the input",
       {"Letter"},
       {{"State 1", "Accept"}},
       "a a",
       {"[ (1) a a]", "[a (1)  a]",
        "Fatal: the symbol ' ' is not part of the alphabet!"}},
      {"number beyond int",
       {"Letter"},
       {{"State 99999999999", "Accept"}},
       "a",
       {"[ (1) a]", "Fatal: pointer to undefined state '2147483647'"}},
      {"number below int",
       {"Letter"},
       {{"State -99999999999", "Accept"}},
       "a",
       {"[ (1) a]", "Fatal: pointer to undefined state '-2147483648'"}},
      {"negative state",
       {"Letter"},
       {{"State -3", "Accept"}},
       "a",
       {"[ (1) a]", "Fatal: pointer to undefined state '-3'"}},
      {"state 0",
       {"Letter"},
       {{"State 0", "Accept"}},
       "a",
       {"[ (1) a]", "Fatal: pointer to undefined state '0'"}},
      {"cell shorter than the prefix",
       {"Letter"},
       {{"Stat", "Accept"}},
       "a",
       {"[ (1) a]", "Fatal: pointer to undefined state '0'"}},
      {"cell of the prefix alone",
       {"Letter"},
       {{"State ", "Accept"}},
       "a",
       {"[ (1) a]", "Fatal: pointer to undefined state '0'"}},
      {"prefix not examined",
       {"Letter"},
       {{"Xxxxxx2", "Error"}, {"State 2", "Accept"}},
       "ab",
       {"[ (1) ab]", "[a (2) b]", "[ab ((2)) ]", "String ACCEPTED!"}},
      {"bytes 128-255",
       {"Extended"},
       {{"State 1", "Accept"}},
       "\x80\xff{",
       {"[ (1) \x80\xff{]", "[\x80 (1) \xff{]", "[\x80\xff (1) {]",
        "[\x80\xff{ ((1)) ]", "String ACCEPTED!"}},
      {"high byte outside the alphabet",
       {"Letter"},
       {{"State 1", "Accept"}},
       "\xe9",
       {"[ (1) \xe9]",
        "Fatal: the symbol '\xe9' is not part of the alphabet!"}},
      {"byte 0 in the input",
       {"ASCII Character"},
       {{"State 1", "Accept"}},
       "a" + nul + "b",
       {"[ (1) a" + nul + "b]", "[a (1) " + nul + "b]", "[a" + nul + " (1) b]",
        "[a" + nul + "b ((1)) ]", "String ACCEPTED!"}},
      {"single-character entries 233 and 0",
       {"\xe9", nul},
       {{"State 2", "State 1", "Error"}, {"Error", "State 1", "Accept"}},
       "\xe9" + nul,
       {"[ (1) \xe9" + nul + "]", "[\xe9 (2) " + nul + "]",
        "[\xe9" + nul + " (1) ]", "ERROR at end of string (REJECTED)"}},
      {"byte 0 outside the alphabet",
       {"Letter"},
       {{"State 1", "Accept"}},
       nul,
       {"[ (1) " + nul + "]",
        "Fatal: the symbol '" + nul + "' is not part of the alphabet!"}},
      {"first matching column wins: the character",
       {"a", "Letter", "a"},
       {{"State 2", "State 3", "State 1", "Error"},
        {"Error", "Error", "Error", "Accept"},
        {"Error", "Error", "Error", "Error"}},
       "a",
       {"[ (1) a]", "[a ((2)) ]", "String ACCEPTED!"}},
      {"first matching column wins: the class",
       {"a", "Letter", "a"},
       {{"State 2", "State 3", "State 1", "Error"},
        {"Error", "Error", "Error", "Accept"},
        {"Error", "Error", "Error", "Error"}},
       "b",
       {"[ (1) b]", "[b (3) ]", "ERROR at end of string (REJECTED)"}},
      {"first matching column wins: duplicate classes",
       {"Digit", "Letter", "Lowercase", "ASCII Character"},
       {{"State 1", "State 2", "Error", "Error", "Error"},
        {"Error", "Error", "Error", "State 3", "Error"},
        {"Error", "Error", "Error", "Error", "Accept"}},
       "7q_",
       {"[ (1) 7q_]", "[7 (1) q_]", "[7q (2) _]", "[7q_ ((3)) ]",
        "String ACCEPTED!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first column that matches a symbol decides. With the entries Digit, Letter, Lowercase
    // and ASCII Character, the 'q' of "7q_" takes the Letter cell to state 2 although Lowercase
    // fits too, and '_' falls through to the fourth column and state 3. The document is a
    // temporary that is gone after this statement, so the checks below need a run that does not
    // read it.
    const TTestRun run = TestString(Automaton(c.alphabet, c.rows), c.input);
    EXPECT_EQ(run.Lines(), c.lines);
    ExpectConsistentRun(run);
  }
}

// The highest valid number equals the state count, so 12 is undefined among 11 states and valid
// among 12 or 13. Both digits must be read: stopping after the first would lead to state 1, which
// also accepts, and the trace would show ((1)).
TEST(TestString, TransitionToStateTwelveNeedsTwelveStates) {
  for (int states : {11, 12, 13}) {
    SCOPED_TRACE(std::to_string(states) + " states");
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(states),
                                               {"Error", "Accept"});
    rows[0][0] = "State 12";
    const TTestRun run = TestString(Automaton({"Digit"}, rows), "7");
    // An undefined target stops the run before the symbol counts as read, so the failing trace has
    // no line with 7 on the left.
    const Lines expected =
        states < 12
            ? Lines{"[ (1) 7]", "Fatal: pointer to undefined state '12'"}
            : Lines{"[ (1) 7]", "[7 ((12)) ]", "String ACCEPTED!"};
    EXPECT_EQ(run.Lines(), expected);
  }
}

// The trail keeps states in one, two or four bytes, chosen by the state
// count; every width must give back the states it was given.
TEST(TestString, LargeStateNumbersSurviveTheTrail) {
  // The last state's number equals the count. 255 and 65535 are the largest values of one and two
  // bytes, so 256 and 65536 are the first counts whose last state needs more room.
  for (int states : {255, 256, 65535, 65536, 70000}) {
    SCOPED_TRACE(std::to_string(states) + " states");
    // Just three rows get cells. The run visits states 1, last and middle and no others, so the
    // rest can stay empty.
    std::vector<std::vector<std::string>> rows(
        static_cast<std::size_t>(states));
    const int last = states;
    // For 255 states this is 128 and for 65535 it is 32768, values with the top bit of their width
    // set: a signed one-byte read would turn 128 into -128. It differs from 1 and from last for
    // these counts, so the three rows do not overwrite one another.
    const int middle = states / 2 + 1;
    rows[0] = {StateName(last), "Error"};
    rows[static_cast<std::size_t>(last - 1)] = {StateName(middle), "Error"};
    rows[static_cast<std::size_t>(middle - 1)] = {"Error", "Accept"};
    const TTestRun run = TestString(Automaton({"Letter"}, rows), "ab");
    const std::string l = std::to_string(last);
    const std::string m = std::to_string(middle);
    EXPECT_EQ(run.Lines(), (Lines{"[ (1) ab]", "[a (" + l + ") b]",
                                  "[ab ((" + m + ")) ]", "String ACCEPTED!"}));
    EXPECT_EQ(run.StateAt(1), last);
  }
}

// A long run keeps every step: each line is written from the input and the
// state of its step, whatever its position.
TEST(TestString, LongInputKeepsEveryStep) {
  // A digit switches between states 1 and 2 and a letter stays, so an input is accepted exactly
  // when its number of digits is even.
  const TDfaDocument doc = Automaton(
      {"Digit", "Letter"},
      {{"State 2", "State 1", "Accept"}, {"State 1", "State 2", "Error"}});
  std::string input;
  // Each round adds one character, three digits and then four letters in every seven:
  // "012defg7...". The states therefore keep changing along the whole input.
  for (int i = 0; input.size() < 300000; ++i) {
    input += static_cast<char>(i % 7 < 3 ? '0' + i % 10 : 'a' + i % 26);
  }
  const TTestRun run = TestString(doc, input);
  // One position line before each character, one after the last, and the closing line. The checks
  // below index by these positions, so a wrong count ends the test here.
  ASSERT_EQ(run.LineCount(), input.size() + 2);

  std::vector<int> states{1};  // a direct walk: digits toggle the state
  for (char c : input) {
    const bool digit = c >= '0' && c <= '9';
    // Subtracting from 3 swaps the two states: 3 - 1 is 2 and 3 - 2 is 1.
    states.push_back(digit ? 3 - states.back() : states.back());
  }
  // Entry i is the state after i characters, the same numbering as the lines. ASSERT stops at the
  // first difference, where EXPECT could print some 300,000 failures.
  for (std::size_t i = 0; i < states.size(); ++i) {
    ASSERT_EQ(run.StateAt(i), states[i]) << "line " << i;
  }
  // Line i has i characters to the left of the state. Single parentheses are right here even in
  // state 1, since double ones belong to the end of the input.
  const std::size_t middle = input.size() / 2;
  EXPECT_EQ(run.Line(middle), "[" + input.substr(0, middle) + " (" +
                                  std::to_string(states[middle]) + ") " +
                                  input.substr(middle) + "]");
  const std::string last = std::to_string(states.back());
  const bool accepted = states.back() == 1;
  EXPECT_EQ(run.Line(input.size()),
            "[" + input +
                (accepted ? " ((" + last + ")) " : " (" + last + ") ") + "]");
  EXPECT_EQ(run.ClosingLine(), accepted ? "String ACCEPTED!"
                                        : "ERROR at end of string (REJECTED)");
}

TEST(TestString, StaleTransitionAfterStateRemoval) {
  TDfaDocument doc = Automaton(
      {"Digit"},
      {{"State 3", "Error"}, {"Error", "Error"}, {"State 3", "Accept"}});
  EXPECT_EQ(
      TestString(doc, "12").Lines(),
      (Lines{"[ (1) 12]", "[1 (3) 2]", "[12 ((3)) ]", "String ACCEPTED!"}));
  // Two states remain, but the cell of state 1 still says "State 3", so the run that was accepted
  // before now stops at its first step.
  doc.RemoveState(2);
  EXPECT_EQ(TestString(doc, "12").Lines(),
            (Lines{"[ (1) 12]", "Fatal: pointer to undefined state '3'"}));
}

// A document that never had a state and one that lost its last state must behave alike, whether or
// not there is input to read.
TEST(TestString, DocumentWithoutStatesIsRefused) {
  const TDfaDocument fresh;
  TDfaDocument emptied = Automaton({"Letter"}, {{"State 1", "Accept"}});
  emptied.RemoveState(1);
  const std::vector<const TDfaDocument*> docs = {&fresh, &emptied};
  for (const TDfaDocument* doc : docs) {
    for (const std::string input : {"", "a"}) {
      SCOPED_TRACE((doc == &fresh ? "new document" : "last state removed") +
                   std::string(", input \"") + input + "\"");
      const TTestRun run = TestString(*doc, input);
      EXPECT_TRUE(run.Refused());
      EXPECT_EQ(run.Refusal(), "Please define one or more states.");
      EXPECT_FALSE(run.Accepted());
      // A refused run can still be queried: it has no lines, texts come back empty and the state
      // is 0, which is no state because numbering starts at 1.
      EXPECT_EQ(run.LineCount(), 0u);
      EXPECT_TRUE(run.Lines().empty());
      EXPECT_EQ(run.Line(0), "");
      EXPECT_EQ(run.ClosingLine(), "");
      EXPECT_EQ(run.StateAt(0), 0);
    }
  }
}

TEST(TestString, StateAtFollowsTheTrace) {
  const TDfaDocument doc = Automaton(
      {"Letter", "Digit"},
      {{"State 2", "Error", "Error"}, {"State 2", "State 1", "Accept"}});
  const TTestRun run = TestString(doc, "a1b");
  ASSERT_EQ(run.LineCount(), 5u);
  // 'a' leads from 1 to 2, '1' back to 1 and 'b' to 2 again; the closing line has no state and
  // gives 0.
  const std::vector<int> states = {1, 2, 1, 2, 0};
  for (std::size_t i = 0; i < states.size(); ++i) {
    EXPECT_EQ(run.StateAt(i), states[i]) << "line " << i;
  }
  // The largest index catches a bounds check written with i + 1, which would wrap to 0 and pass.
  EXPECT_EQ(run.StateAt(SIZE_MAX), 0);
}

// The first six characters are skipped unread; then come white space, at most one sign, and digits
// up to the first other character. Without a digit in that place the result is 0, and values
// outside int are held at INT_MAX or INT_MIN.
TEST(ParseStateNumber, ReadsTheNumberAfterSixCharacters) {
  // In "State\t\t5" the first tab is the sixth character and the second is skipped as white space.
  // The cell with a zero byte needs its length, 8, to keep what follows the zero, and its literal
  // is split because "\03" would be one octal escape; the zero is neither blank nor digit, so the
  // 3 behind it is not reached.
  const std::vector<std::pair<std::string, int>> cases = {
      {"State 7", 7},
      {"State 12", 12},
      {"State 007", 7},
      {"Xxxxxx9", 9},
      {"State   42", 42},
      {"State \t\n\v\f\r5", 5},
      {"State\t\t5", 5},
      {"State +5", 5},
      {"State -3", -3},
      {"State 5x", 5},
      {"State 1 2", 1},
      {"State x5", 0},
      {"State --5", 0},
      {"State - 5", 0},
      {"State +", 0},
      {"State ", 0},
      {"State", 0},
      {"Stat", 0},
      {"", 0},
      {"Error", 0},
      {"Accept", 0},
      {std::string("State \0"
                   "3",
                   8),
       0},
      {"State 2147483647", INT_MAX},
      {"State 2147483648", INT_MAX},
      {"State 99999999999999999999999999", INT_MAX},
      {"State -2147483648", INT_MIN},
      {"State -2147483649", INT_MIN},
      {"State -99999999999999999999999999", INT_MIN},
  };
  for (const auto& [cell, number] : cases) {
    EXPECT_EQ(ParseStateNumber(cell), number) << "\"" << cell << "\"";
  }
}

}  // namespace
}  // namespace morvane
