// The automata of regular expressions: each construct on the strings that
// tell it apart, the classes of bytes, and the bounds of the construction.
// The oracle test (regex_oracle_test.py) holds random expressions to grep
// and Python; these cases pin down the meanings chosen on purpose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/RegexAutomaton.h"

namespace morvane {
namespace {

// Runs the whole input from state 1, the start. A run that has stopped does not leave the loop:
// state 0 has a row of its own in the table, so the steps go on from it, and the answer then rests
// on that row leading back to 0 and on Accepting[0] being false.
bool Accepts(const TByteAutomaton& automaton, std::string_view input) {
  std::uint32_t state = 1;
  for (const char c : input) {
    state = automaton.Step(state, static_cast<unsigned char>(c));
  }
  return automaton.Accepting[state];
}

// The strings are std::string so that an expression or an input can hold a zero byte. An empty
// Accepted list goes with an expression no string matches, such as "a^b".
struct TLanguageCase {
  std::string Expression;
  std::vector<std::string> Accepted;
  std::vector<std::string> Rejected;
};

TEST(RegexAutomatonTest, AcceptsExactlyTheWholeMatches) {
  using namespace std::string_literals;
  // A zero byte needs the s suffix: "\x00"s has length one, while a plain "\x00" would convert to
  // the empty string and test something else. Counts are tried at their edges: a{1,3} takes "a"
  // and "aaa" but neither "" nor "aaaa".
  const TLanguageCase cases[] = {
      {"abc", {"abc"}, {"", "ab", "abcd", "xabc"}},
      {"a|bc|", {"a", "bc", ""}, {"b", "abc"}},
      {"(ab)*", {"", "ab", "abab"}, {"a", "aba"}},
      {"a+b?", {"a", "aab"}, {"", "b", "abb"}},
      {"a{2}", {"aa"}, {"a", "aaa"}},
      {"a{2,}", {"aa", "aaaaa"}, {"a"}},
      {"a{,2}", {"", "a", "aa"}, {"aaa"}},
      {"a{1,3}", {"a", "aaa"}, {"", "aaaa"}},
      {"a{0}b", {"b"}, {"ab"}},
      {"(a|b){3}", {"aba", "bbb"}, {"ab", "abab"}},
      // "." is any byte but a line break; a negated bracket takes one.
      {".", {"a", "\x00"s, "\xff", "\r"}, {"\n", ""}},
      {"[^a]", {"\n", "b", "\xff"}, {"a"}},
      {"[]a-]", {"]", "a", "-"}, {"b"}},
      {"[^]]", {"a"}, {"]"}},
      {"[a\\]", {"a", "\\"}, {"]"}},
      {"[\\t\\n\\r\\x41]", {"\t", "\n", "\r", "A"}, {"\\", "t", "x"}},
      {"\\x41\\t\\n\\r\\xfF", {"A\t\n\r\xff"}, {"x41"}},
      {"[[:digit:][:upper:]]+", {"09AZ"}, {"a", "-"}},
      {"[[:space:]]", {" ", "\t", "\n", "\v", "\f", "\r"}, {"\x00"s, "a"}},
      {"[[:blank:]]", {" ", "\t"}, {"\n"}},
      {"[[:punct:]]",
       {"!", "/", ":", "@", "[", "`", "{", "~"},
       {"a", "0", " ", "\x7f"}},
      {"[[:cntrl:]]", {"\x00"s, "\x1f", "\x7f"}, {" ", "\x80"}},
      {"[[:print:]]", {" ", "~"}, {"\x7f", "\x80"}},
      {"[[:graph:]]", {"!", "~"}, {" "}},
      {"[[:xdigit:]]", {"0", "f", "F"}, {"g"}},
      {"[[:alnum:]][[:alpha:]][[:lower:]]", {"0ab", "zZz"}, {"00a", "aaA"}},
      {"[\\x80-\\xff]", {"\x80", "\xff"}, {"\x7f"}},
      // "^" and "$" hold only at the ends of the whole string.
      {"^ab$", {"ab"}, {""}},
      {"a^b", {}, {"ab", "a^b"}},
      {"a$b", {}, {"ab", "a$b"}},
      {"^$", {""}, {"a"}},
      {"$^", {""}, {"a"}},
      {"(^a|b)+", {"a", "ab", "bbb"}, {"ba", "aa"}},
      {"(a$|b)*", {"", "a", "ba", "bb"}, {"ab", "aa"}},
      {"(^)*a($)+", {"a"}, {"", "aa"}},
      {"\\^\\$\\.\\*", {"^$.*"}, {""}},
      {"a\x00z"s, {"a\x00z"s}, {"az"}},
  };
  for (const TLanguageCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    const TRegexAutomaton built = BuildRegexAutomaton(c.Expression);
    // A refused expression ends the whole test here, because the loops below dereference the
    // automaton. A wrong verdict on a single string is only recorded, and the remaining strings
    // still run.
    ASSERT_TRUE(built.Automaton) << RegexErrorLine(built.Error);
    for (const std::string& s : c.Accepted) {
      EXPECT_TRUE(Accepts(*built.Automaton, s)) << "accepts \"" << s << "\"";
    }
    for (const std::string& s : c.Rejected) {
      EXPECT_FALSE(Accepts(*built.Automaton, s)) << "rejects \"" << s << "\"";
    }
  }
}

TEST(RegexAutomatonTest, StepsOncePerClassOfBytesTheExpressionTellsApart) {
  // The byte x lies in [a-z] and also forms a branch of its own, so it splits from the other
  // letters. The letters a-w and y-z stay one class although x stands between them.
  const TRegexAutomaton built = BuildRegexAutomaton("[a-z]+[0-9]|x");
  ASSERT_TRUE(built.Automaton);
  const TByteAutomaton& a = *built.Automaton;
  // Classes, by least byte: the rest, 0-9, a-w with y-z, x.
  EXPECT_EQ(a.ClassCount, 4U);
  EXPECT_EQ(a.ClassOf['\0'], 0U);
  EXPECT_EQ(a.ClassOf['0'], 1U);
  EXPECT_EQ(a.ClassOf['9'], 1U);
  EXPECT_EQ(a.ClassOf['a'], 2U);
  EXPECT_EQ(a.ClassOf['x'], 3U);
  EXPECT_EQ(a.ClassOf['z'], 2U);
  // "{" is the byte right after "z", so this catches a range that runs one byte too far.
  EXPECT_EQ(a.ClassOf['{'], 0U);
  // Rows are indexed by the state number itself and states count from 1, so the table holds one
  // row more than there are states, for state 0.
  EXPECT_EQ(a.Next.size(), (a.StateCount() + 1) * a.ClassCount);
}

TEST(RegexAutomatonTest, AnExpressionMatchingNothingHasOneStoppingState) {
  // "a^" wants the start after a byte, "$a" wants a byte after the end, and the bracket excludes
  // all 256 bytes. State 1 is still there, since a run has to begin somewhere.
  for (const std::string expression : {"a^", "$a", "[^\\x00-\\xff]"}) {
    SCOPED_TRACE(expression);
    const TRegexAutomaton built = BuildRegexAutomaton(expression);
    ASSERT_TRUE(built.Automaton);
    EXPECT_EQ(built.Automaton->StateCount(), 1U);
    EXPECT_FALSE(built.Automaton->Accepting[1]);
    for (int b = 0; b < 256; ++b) {
      EXPECT_EQ(built.Automaton->Step(1, static_cast<unsigned char>(b)), 0U);
    }
  }
}

// The subset construction of (a|b)*a(a|b){n} needs 2^(n+1) states.
std::string Exponential(int n) {
  // A state has to remember which of the last n + 1 bytes were "a", which gives the power of two:
  // n = 9 makes 2^10 = 1,024 states.
  return "(a|b)*a(a|b){" + std::to_string(n) + "}";
}

TEST(RegexAutomatonTest, BuildsTheExponentialFamilyUpToItsBound) {
  const TRegexAutomaton built = BuildRegexAutomaton(Exponential(9));
  ASSERT_TRUE(built.Automaton);
  EXPECT_EQ(built.Automaton->StateCount(), 1024U);
  // The tenth byte from the end decides.
  EXPECT_TRUE(Accepts(*built.Automaton, "babbbbbbbbb"));
  // Ten "b" follow the last "a", so the tenth byte from the end is a "b" and both "a" come too
  // early to count.
  EXPECT_FALSE(Accepts(*built.Automaton, "aabbbbbbbbbb"));
  // Steps by walks build the same table as steps by kept follow masks.
  TRegexBounds walking;
  walking.KeptFollows = 0;
  const TRegexAutomaton walked = BuildRegexAutomaton(Exponential(9), walking);
  ASSERT_TRUE(walked.Automaton);
  // Comparing the tables cell by cell also requires both ways to number the states alike, not just
  // to accept the same language.
  EXPECT_EQ(walked.Automaton->Next, built.Automaton->Next);
  EXPECT_EQ(walked.Automaton->Accepting, built.Automaton->Accepting);
  // Three classes (a, b, the rest): 1,024 states take 3,072 cells.
  EXPECT_TRUE(BuildRegexAutomaton(Exponential(9), {3072}).Automaton);
  // One cell less than the 1,024 x 3 needed is refused. The row of state 0 does not count towards
  // the bound, or 3,072 would not have been enough either. Position 0 marks an error that belongs
  // to no place in the expression.
  const TRegexAutomaton refused = BuildRegexAutomaton(Exponential(9), {3071});
  EXPECT_FALSE(refused.Automaton);
  EXPECT_EQ(refused.Error.Position, 0U);
  EXPECT_EQ(refused.Error.Text,
            "the expression's automaton is too large (more than 3071 cells)");
}

TEST(RegexAutomatonTest, StopsWhenTheSetsItKeepsPassTheirBound) {
  TRegexBounds bounds;
  // Only this bound is lowered. The 3,072 cells of the result stay far below the default cell
  // bound, so the refusal must come from the sets kept during construction.
  bounds.SubsetWords = 1000;
  const TRegexAutomaton refused = BuildRegexAutomaton(Exponential(9), bounds);
  EXPECT_FALSE(refused.Automaton);
  EXPECT_EQ(refused.Error.Text,
            "the expression's automaton is too large to build (its "
            "construction would keep more than 1000 words)");
}

TEST(RegexAutomatonTest, RefusalTextsOfTheDefaultBounds) {
  // The default texts spell their numbers out with separators or in MiB, so a changed constant
  // needs its text changed too; checking both side by side keeps them in step.
  EXPECT_EQ(kRegexTooLarge,
            "the expression's automaton is too large (more than 16,777,216 "
            "cells)");
  EXPECT_EQ(kMaxRegexCells, 16777216U);
  EXPECT_EQ(kRegexSubsetsTooLarge,
            "the expression's automaton is too large to build (its "
            "construction would keep more than 128 MiB)");
  // The bound counts words of four bytes: 33,554,432 of them make 134,217,728 bytes, the 128 MiB
  // of the text.
  EXPECT_EQ(kMaxSubsetWords * 4, 128U << 20);
}

TEST(RegexAutomatonTest, TheReadersRefusalKeepsItsPosition) {
  // A syntax error passes through the builder unchanged: the "(" is the fifth byte, counted from
  // 1.
  const TRegexAutomaton built = BuildRegexAutomaton("ab|c(d");
  EXPECT_FALSE(built.Automaton);
  EXPECT_EQ(RegexErrorLine(built.Error),
            R"~(regular expression, position 5: "(" is not closed)~");
}

// Long repetitions write out many nodes, yet few states.
TEST(RegexAutomatonTest, LongRepetitionsBuildInLinearTime) {
  // Written out, this is 400 copies of 1,000 starred "a" and one "b", over 400,000 symbols. The
  // language is simply 400 "b" with any number of "a" before each. No time is measured, so a
  // slower construction would show only as a slow test.
  const TRegexAutomaton built = BuildRegexAutomaton("((a*){1000}b){400}");
  ASSERT_TRUE(built.Automaton) << RegexErrorLine(built.Error);
  EXPECT_TRUE(Accepts(*built.Automaton, std::string(400, 'b')));
  EXPECT_TRUE(Accepts(*built.Automaton, "aaab" + std::string(399, 'b')));
  EXPECT_FALSE(Accepts(*built.Automaton, std::string(399, 'b')));
}

}  // namespace
}  // namespace morvane
