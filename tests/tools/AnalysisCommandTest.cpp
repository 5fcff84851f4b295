// morvane-run's grading and analysis commands end to end: --expect,
// --against, --check, --accepted and the JUnit report, on small fixtures
// (one per kind of finding), with stdout, stderr and the exit status
// compared exactly.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Sanitizers.h"
#include "tests/tools/MorvaneRunFixture.h"
#include "tests/tools/ProcessRunner.h"

namespace morvane {
namespace {

using AnalysisCommandTest = MorvaneRunTest;

// cases_mixed.txt against identifier.dfa (a letter, then letters and
// digits) and identifier_short.dfa (the same, at most two bytes long).
const std::string kMixedOnIdentifier =
    "identifier.dfa: 7/10 passed\n"
    "  line 8: expected accept, got \"Fatal: the symbol '\\t' is not part "
    "of the alphabet!\" after 1 character\n"
    "  line 10: expected reject, got \"String ACCEPTED!\" after 3 "
    "characters\n"
    "  line 11: expected accept, got \"Fatal: the symbol '\\\\' is not part "
    "of the alphabet!\" after 0 characters\n";
const std::string kMixedOnShort =
    "identifier_short.dfa: 7/10 passed\n"
    "  line 3: expected accept, got \"ERROR at State 3, symbol '9'\" after 2 "
    "characters\n"
    "  line 8: expected accept, got \"Fatal: the symbol '\\t' is not part "
    "of the alphabet!\" after 1 character\n"
    "  line 11: expected accept, got \"Fatal: the symbol '\\\\' is not part "
    "of the alphabet!\" after 0 characters\n";
// This is the line for an automaton that is one of several to grade or compare. It goes to the
// standard output and the other files are still handled. It ends in a newline so that it can be
// joined between the texts of the files around it.
const std::string kMissing =
    "missing.dfa: cannot be graded: cannot read: No such file or directory\n";

// The exit status sorts the outcomes. It is 0 when there is nothing to report, and 1 when a case
// fails, a language differs, a check finds something, fewer strings exist than were asked for, or
// one of several files cannot be graded. It is 2 for a usage error or when the file the whole
// command rests on cannot be used. So missing.dfa gives 1 in the list after --expect or --against,
// but 2 as the reference or as the file of --check and --accepted.
TEST_F(AnalysisCommandTest, CommandsOnFixtureFiles) {
  // Strings are expected shortest first, then by unsigned byte value. Identifier.dfa and
  // identifier_short.dfa agree up to two bytes, so the first difference is the three-byte "A00",
  // made of the lowest letter and the lowest digit. In odd.dfa the string of a quote and a
  // backslash (0x5C) comes before the one of a quote and 0xE9, an order that signed chars would
  // turn round. The backslash is printed doubled, while 0xE9 goes out as the raw byte. An empty
  // accepted string shows as an empty line.
  const std::vector<TRunCase> cases = {
      // --expect
      {"every case passes",
       {"--expect", "cases_passing.txt", "identifier.dfa",
        "identifier_split.dfa"},
       "",
       "identifier.dfa: 3/3 passed\nidentifier_split.dfa: 3/3 passed\n",
       "",
       0},
      {"failed cases, and files that cannot be graded among good ones",
       {"--expect", "cases_mixed.txt", "identifier.dfa", "missing.dfa",
        "no_states.dfa", "identifier_short.dfa"},
       "",
       kMixedOnIdentifier + kMissing +
           "no_states.dfa: cannot be graded: Please define one or more "
           "states.\n" +
           kMixedOnShort,
       "",
       1},
      {"a file that holds no automaton",
       {"--expect", "cases_passing.txt", "no_alphabet.dfa"},
       "",
       "no_alphabet.dfa: cannot be graded: holds no automaton (no key in its "
       "Alphabet section)\n",
       "",
       1},
      {"a CASES file that cannot be read",
       {"--expect", "nowhere.txt", "identifier.dfa"},
       "",
       "",
       "morvane-run: nowhere.txt: cannot read: No such file or directory\n",
       2},

      // --against
      {"equivalent through other entries and states",
       {"--against", "identifier.dfa", "identifier_split.dfa",
        "identifier.dfa"},
       "",
       "identifier_split.dfa: equivalent\nidentifier.dfa: equivalent\n",
       "",
       0},
      {"differences both ways, on the empty string, and a file that cannot "
       "be graded",
       {"--against", "identifier.dfa", "identifier_short.dfa",
        "identifier_or_digit.dfa", "finite.dfa", "missing.dfa"},
       "",
       "identifier_short.dfa: differs on \"A00\": identifier.dfa accepts, "
       "identifier_short.dfa rejects (\"ERROR at State 3, symbol '0'\")\n"
       "identifier_or_digit.dfa: differs on \"0\": identifier.dfa rejects "
       "(\"ERROR at State 1, symbol '0'\"), identifier_or_digit.dfa "
       "accepts\n"
       "finite.dfa: differs on \"\": identifier.dfa rejects (\"ERROR at end "
       "of string (REJECTED)\"), finite.dfa accepts\n" +
           kMissing,
       "",
       1},
      {"a reference that cannot be read",
       {"--against", "missing.dfa", "identifier.dfa"},
       "",
       "",
       "morvane-run: missing.dfa: cannot read: No such file or directory\n",
       2},
      {"a reference without states",
       {"--against", "no_states.dfa", "identifier.dfa"},
       "",
       "",
       "morvane-run: no_states.dfa: Please define one or more states.\n",
       2},

      // --check: one fixture per kind of finding.
      {"nothing to find", {"--check", "identifier.dfa"}, "", "", "", 0},
      {"undefined-state",
       {"--check", "check_undefined_state.dfa"},
       "",
       "undefined-state: State 1 on \"b\": \"State 5\" names no state\n"
       "undefined-state: State 2 on \"a\": \"Accept\" names no state\n",
       "",
       1},
      {"empty-cell",
       {"--check", "check_empty_cell.dfa"},
       "",
       "empty-cell: State 1 on \"b\"\nempty-cell: State 2 on EOS\n",
       "",
       1},
      {"loose-state",
       {"--check", "check_loose_state.dfa"},
       "",
       "loose-state: State 1 on \"a\": \"State 1xyz\" is read as \"State 1\"\n"
       "loose-state: State 1 on \"b\": \"State 02\" is read as \"State 2\"\n"
       "loose-state: State 2 on \"a\": \"state 2\" is read as \"State 2\"\n",
       "",
       1},
      {"loose-eos",
       {"--check", "check_loose_eos.dfa"},
       "",
       "loose-eos: State 1 on EOS: \"Reject\" is read as \"Accept\"\n"
       "loose-eos: State 2 on EOS: \"accept\" is read as \"Accept\"\n"
       "equivalent-states 1 2\n",
       "",
       1},
      // The blank key moves the cells after it: EOS gets "State 1".
      {"blank-entry",
       {"--check", "check_blank_entry.dfa"},
       "",
       "blank-entry: Alphabet key 1 names nothing, so each column after it "
       "takes a state key before its own\n"
       "loose-eos: State 1 on EOS: \"State 1\" is read as \"Accept\"\n",
       "",
       1},
      {"unreachable",
       {"--check", "check_unreachable.dfa"},
       "",
       "unreachable: State 2\nunreachable: State 3\n",
       "",
       1},
      {"dead", {"--check", "check_dead.dfa"}, "", "dead: State 2\n", "", 1},
      {"unused-entry",
       {"--check", "check_unused_entry.dfa"},
       "",
       "unused-entry: \"a\" (column 2): its bytes all belong to earlier "
       "entries\n"
       "unused-entry: \"letter\" (column 3): it covers no byte\n",
       "",
       1},
      {"no-accepting-state",
       {"--check", "check_no_accepting_state.dfa"},
       "",
       "dead: State 1\nno-accepting-state\n",
       "",
       1},
      {"findings in table order, names escaped",
       {"--check", "odd.dfa"},
       "",
       "undefined-state: State 1 on \"Digit\": \"State 7\" names no state\n"
       "loose-eos: State 1 on EOS: \"Yes\\ta\\\\b\" is read as \"Accept\"\n"
       "undefined-state: State 2 on \"\"\": \"Accept\" names no state\n"
       "empty-cell: State 2 on \"Digit\"\n",
       "",
       1},
      {"--check of a file that cannot be read",
       {"--check", "missing.dfa"},
       "",
       "",
       "morvane-run: missing.dfa: cannot read: No such file or directory\n",
       2},
      {"--check without states",
       {"--check", "no_states.dfa"},
       "",
       "",
       "morvane-run: no_states.dfa: Please define one or more states.\n",
       2},

      // --accepted
      {"the first strings of an infinite language",
       {"--accepted", "3", "identifier.dfa"},
       "",
       "A\nB\nC\n",
       "",
       0},
      {"a finite language with fewer strings than asked",
       {"--accepted", "10", "finite.dfa"},
       "",
       "\nb\nab\n",
       "",
       1},
      {"as many strings as the language has",
       {"--accepted", "3", "finite.dfa"},
       "",
       "\nb\nab\n",
       "",
       0},
      {"none asked", {"--accepted", "0", "finite.dfa"}, "", "", "", 0},
      {"nothing accepted",
       {"--accepted", "5", "check_no_accepting_state.dfa"},
       "",
       "",
       "",
       1},
      {"strings escaped, bytes in unsigned order",
       {"--accepted", "4", "odd.dfa"},
       "",
       "\n\xE9\n\"\\\\\n\"\xE9\n",
       "",
       0},
      {"--accepted on a file that cannot be read",
       {"--accepted", "1", "missing.dfa"},
       "",
       "",
       "morvane-run: missing.dfa: cannot read: No such file or directory\n",
       2},

      // Usage errors.
      {"--expect without CASES",
       {"--expect"},
       "",
       "",
       "morvane-run: --expect needs a CASES file (see morvane-run --help)\n",
       2},
      {"--expect without files",
       {"--expect", "cases_passing.txt"},
       "",
       "",
       "morvane-run: no automaton file given (see morvane-run --help)\n",
       2},
      {"--against without a reference",
       {"--against"},
       "",
       "",
       "morvane-run: --against needs a REFERENCE.dfa file (see morvane-run "
       "--help)\n",
       2},
      {"a count that is no number",
       {"--accepted", "-1", "finite.dfa"},
       "",
       "",
       "morvane-run: --accepted takes a count of 0 or more, not \"-1\" (see "
       "morvane-run --help)\n",
       2},
      {"--junit without a report",
       {"--expect", "c", "--junit"},
       "",
       "",
       "morvane-run: --junit needs a REPORT.xml file (see morvane-run "
       "--help)\n",
       2},
      {"--junit without grading",
       {"--junit", "r.xml", "--check", "identifier.dfa"},
       "",
       "",
       "morvane-run: --junit goes with --expect, --against or "
       "--against-regex (see morvane-run --help)\n",
       2},
      {"--check of two files",
       {"--check", "identifier.dfa", "odd.dfa"},
       "",
       "",
       "morvane-run: --check takes one automaton file (see morvane-run "
       "--help)\n",
       2},
      {"two commands",
       {"--check", "--against", "identifier.dfa", "odd.dfa"},
       "",
       "",
       "morvane-run: --check and --against cannot be combined (see "
       "morvane-run --help)\n",
       2},
  };
  ExpectRuns(cases);
}

// The help is searched for phrases instead of being compared whole, so other wording can change
// freely. A usage line is matched with its options in full, so a new option inside one has to be
// added here too.
TEST_F(AnalysisCommandTest, HelpListsEveryCommandAndCause) {
  const TProcessResult result = Run({"--help"});
  // The causes are looked for however the lines of the text wrap.
  std::string flowing = result.Out;
  // Each line break becomes exactly one space, so "is too large" at the end of one line and "to
  // open" at the start of the next still match. A continuation line that starts with blanks would
  // leave several spaces in a row, and a phrase wrapped there would not be found.
  std::replace(flowing.begin(), flowing.end(), '\n', ' ');
  for (const char* text :
       {"morvane-run --expect CASES [--jobs N] [--junit REPORT.xml] "
        "FILE.dfa...",
        "morvane-run --against REFERENCE.dfa [--junit REPORT.xml] FILE.dfa...",
        "morvane-run --check FILE.dfa", "morvane-run --accepted N FILE.dfa",
        "morvane-run --minimize [--keep-alphabet] FILE.dfa",
        "morvane-run --from-regex RE",
        "morvane-run --against-regex RE [--junit REPORT.xml] FILE.dfa...",
        "a regular expression that is refused", "is too large to open",
        "--accepted search beyond its bound",
        "or output or a report that cannot be written."}) {
    // A missing phrase does not end the loop, so one run names all that are absent.
    EXPECT_NE(flowing.find(text), std::string::npos) << text;
  }
}

// Any line that is not a case stops the grading before it starts, naming
// the line.
TEST_F(AnalysisCommandTest, CasesErrorsNameTheLine) {
  // The message for a line whose form is wrong: no tab, or a word other than the four allowed.
  // Lines with the right form but a bad escape get messages of their own.
  const std::string shape =
      "a case is \"accept\" or \"reject\" (\"+\" or \"-\"), a tab, then the "
      "string";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"accept a1\n", "cases.txt:1: " + shape},
      {"# fine\n\n+\ta\nyes\ta\n", "cases.txt:4: " + shape},
      {"Accept\ta\n", "cases.txt:1: " + shape},
      {"+a\n", "cases.txt:1: " + shape},
      {"+\ta\\qb\n",
       "cases.txt:1: unknown escape \\q (the escapes are \\t \\\\ \\r \\n "
       "\\xHH)"},
      {"-\t\\x4\n", "cases.txt:1: \\x takes two hex digits"},
      {"-\t\\xg0\n", "cases.txt:1: \\x takes two hex digits"},
      {"+\tab\\", "cases.txt:1: a backslash ends the string (write \\\\)"},
      // Lines longer than a block of reading: a comment and a blank line
      // are skipped whole, and blanks followed by a byte are no case.
      {"#" + std::string(200000, 'c') + "\n" + std::string(200000, ' ') +
           "\n+\ta\nyes\ta\n",
       "cases.txt:4: " + shape},
      {std::string(200000, ' ') + "x\n", "cases.txt:1: " + shape},
  };
  // The runs below work in the scratch folder, so the automaton is given by its path among the
  // fixtures. The cases file is given by its bare name, which is why the messages start with
  // "cases.txt:" and no folder.
  const std::string identifier = (kFixtures / "identifier.dfa").string();
  for (const auto& [text, error] : cases) {
    // All texts are written to the same file name, so the trace is what tells which of them
    // failed.
    SCOPED_TRACE(text);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it. Opening it again empties it, so nothing of the previous
    // case remains, and binary mode keeps the bytes as given.
    std::ofstream(scratch_ / "cases.txt", std::ios::binary) << text;
    const TProcessResult result =
        Run({"--expect", "cases.txt", identifier}, "", scratch_);
    // The automaton itself is good, so a single graded line here would mean that grading had begun
    // before the cases were read through.
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "morvane-run: " + error + "\n");
    EXPECT_EQ(result.Status, 2);
  }
}

// A CASES file is read as a stream, so that one made on the fly (a pipe)
// works, and a line that cannot be a case is refused by its first bytes:
// an endless stream gets its answer at once, in little memory.
TEST_F(AnalysisCommandTest, EndlessCasesAreRefusedAtOnce) {
  // GTEST_SKIP returns from the test body, so the limited run below is not started at all.
  if (test::kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  }
  // The shell sets the limit and exec hands it on to the program. The unit of ulimit -v is 1,024
  // bytes, so 200000 allows about 195 MiB of address space. With && nothing runs if the limit
  // cannot be set, as an unlimited run could eat up the machine's memory. The first argument after
  // the command text becomes $0, which brings in the program's path without quoting it into the
  // command.
  const std::string command =
      "ulimit -v 200000 && exec \"$0\" --expect /dev/zero identifier.dfa";
  // Because exec replaces the shell, the status and the output are the program's own. The working
  // folder is the fixtures folder, where identifier.dfa is found by its bare name.
  const TProcessResult result = RunProcess(
      "sh", {"-c", command, MORVANE_RUN_PATH}, "", kFixtures, scratch_);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err,
            "morvane-run: /dev/zero:1: a case is \"accept\" or \"reject\" "
            "(\"+\" or \"-\"), a tab, then the string\n");
  EXPECT_EQ(result.Status, 2);
}

// The report read back by a real XML parser.
class JUnitReportTest : public MorvaneRunTest {
 protected:
  // The value of an XPath expression over the report, or "(xmllint
  // failed: ...)".
  std::string Query(const std::string& expression) {
    // The program writes the value of the expression followed by a newline, so a count arrives as
    // "3\n" and is returned as "3".
    const TProcessResult result =
        RunProcess("xmllint", {"--xpath", expression, Report().string()}, "",
                   scratch_, scratch_);
    // A failed query comes back as text instead of ending the test, so the caller's comparison
    // fails and shows the reason.
    if (result.Status != 0) return "(xmllint failed: " + result.Err + ")";
    std::string value = result.Out;
    // Only one newline is taken off, so a value that ends in a newline of its own keeps it. The
    // test for an empty string comes first because back() must not be called on one.
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // Called before the queries, so that a malformed report is shown as such before the queries fail
  // on it. The ASSERT leaves only this helper: the calling test goes on, and its queries then
  // report their own failures.
  void ExpectWellFormed() {
    const TProcessResult check = RunProcess(
        "xmllint", {"--noout", Report().string()}, "", scratch_, scratch_);
    ASSERT_NE(check.Status, -1)
        << "xmllint (Debian package libxml2-utils) is not installed";
    EXPECT_EQ(check.Err, "");
    EXPECT_EQ(check.Status, 0);
  }

  // The one path used both as the --junit argument and by the XML parser. It names the folder in
  // full, so it holds whichever working folder a run is given.
  std::filesystem::path Report() const { return scratch_ / "report.xml"; }
};

// Each automaton file becomes one testsuite, in which a failed case is a failure and a file that
// cannot be graded is an error.
TEST_F(JUnitReportTest, ExpectReportCountsEveryCase) {
  const TProcessResult result =
      Run({"--expect", "cases_mixed.txt", "--junit", Report().string(),
           "identifier.dfa", "missing.dfa", "identifier_short.dfa"});
  EXPECT_EQ(result.Out, kMixedOnIdentifier + kMissing + kMixedOnShort)
      << "the standard output stays as it is";
  EXPECT_EQ(result.Status, 1);
  ExpectWellFormed();
  EXPECT_EQ(Query("count(/testsuites/testsuite)"), "3");
  // The two graded files bring 10 cases each and missing.dfa brings a single testcase that carries
  // its error: 10 + 1 + 10 = 21. The failures are 3 + 3 = 6, and the error is not counted among
  // them.
  EXPECT_EQ(Query("string(/testsuites/@tests)"), "21");
  EXPECT_EQ(Query("string(/testsuites/@failures)"), "6");
  EXPECT_EQ(Query("string(/testsuites/@errors)"), "1");
  EXPECT_EQ(Query("count(//testcase)"), "21");
  EXPECT_EQ(Query("count(//testcase/failure)"), "6");
  EXPECT_EQ(Query("string(//testsuite[@name='identifier.dfa']/@failures)"),
            "3");
  // The message is the line from the standard output without the file name, which the testsuite's
  // name already gives.
  EXPECT_EQ(Query("string(//testsuite[@name='missing.dfa']/testcase/error/"
                  "@message)"),
            "cannot be graded: cannot read: No such file or directory");
  // The order of the two predicates matters: [failure] keeps the failed cases and [1] then takes
  // the first of them. The other way round, it would look at the first case and find nothing if
  // that one passed.
  EXPECT_EQ(Query("string(//testsuite[@name='identifier_short.dfa']/"
                  "testcase[failure][1]/failure/@message)"),
            "line 3: expected accept, got \"ERROR at State 3, symbol '9'\" "
            "after 2 characters");
  // Markup characters, a byte XML cannot hold and a Latin-1 byte.
  EXPECT_EQ(Query("string((//testcase)[10]/@name)"),
            "line 13: reject \"<&>\"\\x01\xC3\xA9\"");
}

// The three files cover the three outcomes: one equivalent, one that differs and one that cannot
// be read.
TEST_F(JUnitReportTest, AgainstReportHasACasePerComparison) {
  const TProcessResult result =
      Run({"--against", "identifier.dfa", "--junit", Report().string(),
           "identifier_split.dfa", "identifier_or_digit.dfa", "missing.dfa"});
  EXPECT_EQ(result.Status, 1);
  ExpectWellFormed();
  // One testcase for each compared file, however many strings the comparison goes through. Of the
  // 3, one is a failure and one an error, which leaves the equivalent file as the one that passes.
  EXPECT_EQ(Query("string(/testsuites/@tests)"), "3");
  EXPECT_EQ(Query("string(/testsuites/@failures)"), "1");
  EXPECT_EQ(Query("string(/testsuites/@errors)"), "1");
  EXPECT_EQ(Query("string(//testsuite[@name='identifier_or_digit.dfa']/"
                  "testcase/failure/@message)"),
            "differs on \"0\": identifier.dfa rejects (\"ERROR at State 1, "
            "symbol '0'\"), identifier_or_digit.dfa accepts");
  // The testcase names the reference and the testsuite around it names the compared file, so
  // together they tell which two were compared.
  EXPECT_EQ(Query("string(//testsuite[@name='identifier_split.dfa']/"
                  "testcase/@name)"),
            "against identifier.dfa");
}

// The folder "no folder" is not created, so opening the report fails. The grading is still printed
// in full, and the status is 2 although every case passed.
TEST_F(JUnitReportTest, AReportThatCannotBeWrittenIsTrouble) {
  const TProcessResult result =
      Run({"--expect", "cases_passing.txt", "--junit",
           (scratch_ / "no folder" / "report.xml").string(), "identifier.dfa"});
  EXPECT_EQ(result.Out, "identifier.dfa: 3/3 passed\n");
  EXPECT_EQ(result.Err,
            "morvane-run: " + (scratch_ / "no folder" / "report.xml").string() +
                ": cannot write the report: No such file or directory\n");
  EXPECT_EQ(result.Status, 2);
}

// Past the file-size limit the report's write fails with EFBIG; the run
// says so instead of being ended by SIGXFSZ (status 153).
TEST_F(JUnitReportTest, AReportPastTheFileSizeLimitIsTroubleNotASignal) {
  const std::string report = (scratch_ / "report.xml").string();
  rlimit saved{};
  // The old limit must be known before it is lowered, so the test stops here if it cannot be read.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Copying the whole structure keeps the hard limit as it was. Only the soft limit is lowered,
  // since a process without privileges could not raise a lowered hard limit again.
  rlimit small = saved;
  small.rlim_cur = 256;  // room for the run's own output and error lines
  // The limit is set in the test's own process and the program started next inherits it.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // No ASSERT may stand between lowering the limit and putting it back, as it would leave the
  // later tests in this process with 256 bytes. The limit is restored before the checks because
  // their failure messages may themselves go to a file.
  const TProcessResult result = Run(
      {"--expect", "cases_passing.txt", "--junit", report, "identifier.dfa"});
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(result.Out, "identifier.dfa: 3/3 passed\n");
  EXPECT_EQ(result.Err, "morvane-run: " + report +
                            ": cannot write the report: File too large\n");
  EXPECT_EQ(result.Status, 2);
  // The write can fail after the first bytes have reached the disk, so this checks that no cut-off
  // report is left for a later reader to take as a whole one.
  EXPECT_FALSE(std::filesystem::exists(report));
}

}  // namespace
}  // namespace morvane
