// What a grading adds for the student and the teacher, end to end:
// --feedback, --score, --max-states, options after the files, and CASES
// read by the .dfa files' line-end and byte-order-mark rules. The reports
// are read back by parsers in reports_test.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/MorvaneRunFixture.h"

namespace morvane {
namespace {

using FeedbackCommandTest = MorvaneRunTest;

// cases_mixed.txt against identifier.dfa, as AnalysisCommandTest has it.
const std::string kMixedOnIdentifier =
    "identifier.dfa: 7/10 passed\n"
    "  line 8: expected accept, got \"Fatal: the symbol '\\t' is not part "
    "of the alphabet!\" after 1 character\n"
    "  line 10: expected reject, got \"String ACCEPTED!\" after 3 "
    "characters\n"
    "  line 11: expected accept, got \"Fatal: the symbol '\\\\' is not part "
    "of the alphabet!\" after 0 characters\n";

// Shared by the cases that compare identifier_short.dfa with identifier.dfa, where it comes before
// any feedback or score line for that file. The side that rejects shows its run's message in
// parentheses; the side that accepts shows none. Here the file rejects, so the message ends the
// line.
const std::string kShortDiffers =
    "identifier_short.dfa: differs on \"A00\": identifier.dfa accepts, "
    "identifier_short.dfa rejects (\"ERROR at State 3, symbol '0'\")\n";
// The opposite direction: the reference rejects and the file accepts, so the parentheses follow
// the reference's name. The reference is named first either way, whichever side accepts.
const std::string kDigitDiffers =
    "identifier_or_digit.dfa: differs on \"0\": identifier.dfa rejects "
    "(\"ERROR at State 1, symbol '0'\"), identifier_or_digit.dfa accepts\n";

// Files are graded in command-line order, and each file's lines stay together: its cases, the
// comparison, then the score and the size. The exit status is 0 when every file passes and 1 when
// any file differs, fails a case, is too large or cannot be graded, even if others pass. A refused
// command line exits 2 with nothing on stdout.
TEST_F(FeedbackCommandTest, FeedbackScoreAndSize) {
  // The feedback count is an upper limit: with 2, identifier_short.dfa gets two counterexamples
  // but identifier_or_digit.dfa only one, and an equivalent file gets neither counterexamples nor
  // a hint. A count of 0 still leaves the hint. The size limit is inclusive: identifier.dfa needs
  // 2 states and draws no size line at --max-states 2, while identifier_split.dfa has 3 and fails,
  // although it is equivalent and scores 100. After "--" the word --score is a file name, and a
  // file that cannot be read is told on stdout with status 1, not as a refused command line.
  const std::vector<TRunCase> cases = {
      {"counterexamples each way and the hint",
       {"--against", "identifier.dfa", "--feedback", "2",
        "identifier_or_digit.dfa", "identifier_short.dfa",
        "identifier_split.dfa"},
       "",
       kDigitDiffers +
           "  accepts \"0\", which identifier.dfa rejects\n"
           "  one change makes it equivalent: State 1, \"Digit\": Error "
           "instead of State 3\n" +
           kShortDiffers +
           "  rejects \"A00\", which identifier.dfa accepts\n"
           "  rejects \"A0A\", which identifier.dfa accepts\n"
           "  no single change makes it equivalent\n"
           "identifier_split.dfa: equivalent\n",
       "",
       1},
      {"the other way round: the file accepts more",
       {"--against", "identifier_short.dfa", "--feedback", "1",
        "identifier.dfa"},
       "",
       "identifier.dfa: differs on \"A00\": identifier_short.dfa rejects "
       "(\"ERROR at State 3, symbol '0'\"), identifier.dfa accepts\n"
       "  accepts \"A00\", which identifier_short.dfa rejects\n"
       "  no single change makes it equivalent\n",
       "",
       1},
      {"--feedback 0 gives only the hint",
       {"--against", "identifier.dfa", "--feedback", "0",
        "identifier_or_digit.dfa"},
       "",
       kDigitDiffers +
           "  one change makes it equivalent: State 1, \"Digit\": Error "
           "instead of State 3\n",
       "",
       1},
      // The worked example of tools/README.md.
      {"scores",
       {"--against", "identifier.dfa", "--score", "identifier_split.dfa",
        "identifier_or_digit.dfa", "identifier_short.dfa"},
       "",
       "identifier_split.dfa: equivalent\nidentifier_split.dfa: score 100\n" +
           kDigitDiffers + "identifier_or_digit.dfa: score 98\n" +
           kShortDiffers + "identifier_short.dfa: score 33\n",
       "",
       1},
      {"a file over the size fails, even when equivalent",
       {"--against", "identifier.dfa", "--max-states", "2",
        "identifier_split.dfa", "identifier.dfa"},
       "",
       "identifier_split.dfa: equivalent\n"
       "identifier_split.dfa: 3 states, more than 2 allowed\n"
       "identifier.dfa: equivalent\n",
       "",
       1},
      {"with --score the size line gives the reference's minimal states",
       {"--against", "identifier.dfa", "--max-states", "2", "--score",
        "identifier_split.dfa"},
       "",
       "identifier_split.dfa: equivalent\nidentifier_split.dfa: score 100\n"
       "identifier_split.dfa: 3 states, more than 2 allowed; the reference "
       "needs 2\n",
       "",
       1},
      {"--max-states with --expect",
       {"--expect", "cases_passing.txt", "identifier_short.dfa", "--max-states",
        "3"},
       "",
       "identifier_short.dfa: 3/3 passed\n",
       "",
       0},
      {"options after the files, and -- still ends them",
       {"--against", "identifier.dfa", "identifier_split.dfa", "--score", "--",
        "--score"},
       "",
       "identifier_split.dfa: equivalent\nidentifier_split.dfa: score 100\n"
       "--score: cannot be graded: cannot read: No such file or directory\n",
       "",
       1},
      {"a CASES file with a mark, lone CRs and a comment after blanks",
       {"--expect", "cases_marked_cr.txt", "identifier.dfa"},
       "",
       "identifier.dfa: 3/3 passed\n",
       "",
       0},
      {"--expect and --against in one run: the cases first",
       {"--against", "identifier.dfa", "identifier_short.dfa",
        "identifier_split.dfa", "--expect", "cases_passing.txt"},
       "",
       "identifier_short.dfa: 3/3 passed\n" + kShortDiffers +
           "identifier_split.dfa: 3/3 passed\n"
           "identifier_split.dfa: equivalent\n",
       "",
       1},
      {"--expect and --against, a failed case fails an equivalent file",
       {"--expect", "cases_mixed.txt", "--against", "identifier.dfa",
        "identifier.dfa"},
       "",
       kMixedOnIdentifier + "identifier.dfa: equivalent\n",
       "",
       1},
      {"--feedback without a comparison",
       {"--expect", "cases_passing.txt", "--feedback", "3", "identifier.dfa"},
       "",
       "",
       "morvane-run: --feedback goes with --against or --against-regex (see "
       "morvane-run --help)\n",
       2},
      {"--score without a comparison",
       {"--score", "identifier.dfa"},
       "",
       "",
       "morvane-run: --score goes with --against or --against-regex (see "
       "morvane-run --help)\n",
       2},
      {"a bad count",
       {"--against", "identifier.dfa", "--max-states", "x", "a.dfa"},
       "",
       "",
       "morvane-run: --max-states takes a count of 0 or more, not \"x\" (see "
       "morvane-run --help)\n",
       2},
      {"a report option without its file",
       {"--against", "identifier.dfa", "a.dfa", "--gradescope"},
       "",
       "",
       "morvane-run: --gradescope needs a results.json file (see "
       "morvane-run --help)\n",
       2},
  };
  ExpectRuns(cases);
}

// With -q the arguments after the automaton file are strings to run, unlike in a grading, where
// options may follow the files. Were --score taken as an option here, the run would be refused
// with status 2, as it is above when no comparison is asked for.
TEST_F(FeedbackCommandTest, TraceStringsAfterTheFileStayStrings) {
  const TProcessResult result = Run({"-q", "identifier.dfa", "--score", "a"});
  // One line per string, in order: "--score" stops at its first character, '-', which the alphabet
  // lacks, and "a" is accepted.
  EXPECT_EQ(result.Out,
            "Fatal: the symbol '-' is not part of the alphabet!\n"
            "String ACCEPTED!\n");
  // One string that is not accepted is enough for status 1, even though the last one was accepted.
  EXPECT_EQ(result.Status, 1);
}

}  // namespace
}  // namespace morvane
