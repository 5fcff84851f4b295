// morvane-run --from-regex and --against-regex end to end: the .dfa text
// of an expression, its refusals on standard error, grading against it,
// and the automata written being minimal and read back as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/MorvaneRunFixture.h"
#include "tests/tools/ProcessRunner.h"

namespace morvane {
namespace {

using RegexCommandTest = MorvaneRunTest;

// identifier.dfa's language as an expression, and as the .dfa text a save
// writes.
const std::string kIdentifier = "[A-Za-z][A-Za-z0-9]*";
const std::string kIdentifierText =
    "[Alphabet]\r\n0=Letter\r\n1=Digit\r\n"
    "[State 1]\r\n1=State 2\r\n2=Error\r\n3=Error\r\n"
    "[State 2]\r\n1=State 2\r\n2=State 2\r\n3=Accept\r\n";

// Every byte a class of its own, and (a|b)*a(a|b){16}, which needs
// 131,072 states: 256 classes pass the table bound at 65,537 states.
std::string PastTheBound() {
  std::string expression = "(a|b)*a(a|b){16}";
  const char* hex = "0123456789abcdef";
  for (int b = 0; b < 256; ++b) {
    expression += std::string("|\\x") + hex[b / 16] + hex[b % 16];
  }
  return expression;
}
const std::string kPastTheBound = PastTheBound();

TEST_F(RegexCommandTest, CommandsOnExpressions) {
  const std::string differs =
      "identifier_or_digit.dfa: differs on \"0\": /" + kIdentifier +
      "/ rejects (\"ERROR at State 1, symbol '0'\"), identifier_or_digit.dfa "
      "accepts\n";
  const std::vector<TRunCase> cases = {
      {"the minimal automaton as .dfa text",
       {"--from-regex", kIdentifier},
       "",
       kIdentifierText,
       "",
       0},
      {"equivalent expressions give the same text",
       {"--from-regex", "([[:upper:]]|[[:lower:]])([[:alpha:]]|[0-9])*"},
       "",
       kIdentifierText,
       "",
       0},
      {"the empty string alone",
       {"--from-regex", ""},
       "",
       "[Alphabet]\r\n0=ASCII Character\r\n[State 1]\r\n1=Error\r\n"
       "2=Accept\r\n",
       "",
       0},
      {"a refusal names its position",
       {"--from-regex", "ab|c(d"},
       "",
       "",
       "morvane-run: regular expression, position 5: \"(\" is not closed\n",
       2},
      {"an automaton past the table bound",
       {"--from-regex", kPastTheBound},
       "",
       "",
       "morvane-run: the expression's automaton is too large (more than "
       "16,777,216 cells)\n",
       2},
      {"an automaton a .dfa file cannot hold",
       {"--from-regex", "a.b"},
       "",
       "",
       "morvane-run: the expression's automaton cannot be written as a .dfa "
       "file: it tells a line break (\\n) from a carriage return (\\r), and "
       "a .dfa file can give neither an alphabet entry of its own (write "
       "[^\\n\\r] or (.|\\n) for \".\", which takes \\r but not \\n)\n",
       2},
      {"--from-regex takes no file",
       {"--from-regex", "a", "identifier.dfa"},
       "",
       "",
       "morvane-run: --from-regex takes no file (see morvane-run --help)\n",
       2},
      {"grading against an expression",
       {"--against-regex", kIdentifier, "identifier.dfa",
        "identifier_or_digit.dfa", "missing.dfa"},
       "",
       "identifier.dfa: equivalent\n" + differs +
           "missing.dfa: cannot be graded: cannot read: No such file or "
           "directory\n",
       "",
       1},
      // Runs only, no file: "." may tell a line break from a carriage
      // return here.
      {"an expression no file could hold is still a reference",
       {"--against-regex", "[[:alpha:]].*", "identifier.dfa"},
       "",
       "identifier.dfa: differs on \"A" + std::string(1, '\0') +
           "\": /[[:alpha:]].*/ accepts, identifier.dfa rejects (\"Fatal: "
           "the symbol '" +
           std::string(1, '\0') + "' is not part of the alphabet!\")\n",
       "",
       1},
      {"a refused reference ends the grading",
       {"--against-regex", "a\\1", "identifier.dfa"},
       "",
       "",
       "morvane-run: regular expression, position 2: \"\\1\" is a "
       "back-reference, which no automaton can follow\n",
       2},
      {"--against-regex needs an expression",
       {"--against-regex"},
       "",
       "",
       "morvane-run: --against-regex needs a regular expression (see "
       "morvane-run --help)\n",
       2},
  };
  ExpectRuns(cases);
}

// The documented examples and a few more: each written automaton reads
// back equal to the expression, and --minimize leaves it as it is. The
// last two take a line break and a carriage return alike, apart from other
// bytes, which all get entries before "ASCII Character".
TEST_F(RegexCommandTest, WrittenAutomataAreMinimalAndReadBack) {
  const std::vector<std::string> expressions = {
      kIdentifier,
      "[A-Za-z_][A-Za-z0-9_]*",
      "[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?",
      "if|else|while|for|return",
      "/\\*([^*]|\\*+[^*/])*\\*+/",
      "(a|b)*a(a|b){3}",
      "\\x00\\xff|[\\x80-\\xfe]",
      "[[:space:]]+",
      "[^\\n\\r]*",
  };
  for (const std::string& expression : expressions) {
    SCOPED_TRACE(expression);
    const TProcessResult written = Run({"--from-regex", expression});
    ASSERT_EQ(written.Status, 0) << written.Err;
    const std::filesystem::path file = scratch_ / "regex.dfa";
    std::ofstream(file, std::ios::binary) << written.Out;
    const TProcessResult minimized = Run({"--minimize", file.string()});
    EXPECT_EQ(minimized.Status, 0) << minimized.Err;
    EXPECT_EQ(minimized.Out, written.Out);
    const TProcessResult graded =
        Run({"--against-regex", expression, file.string()});
    EXPECT_EQ(graded.Out, file.string() + ": equivalent\n");
    EXPECT_EQ(graded.Status, 0);
  }
}

}  // namespace
}  // namespace morvane
