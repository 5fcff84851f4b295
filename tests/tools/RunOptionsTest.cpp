// morvane-run's command line, parsed without starting the program: which
// output is asked for, which file and which strings, or the usage error.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/RunOptions.h"

namespace morvane {
namespace {

// A command line that must parse, without the program's name in Args, and what it must parse to.
// Name labels the case in a failure.
struct TParseCase {
  const char* Name;
  std::vector<std::string> Args;
  TRunMode Mode;
  std::string File;
  std::vector<std::string> Strings;
};

// In these modes the first argument that is not an option is the file, and everything behind it is
// a test string: {"a.dfa", "-q"} traces the string "-q" instead of choosing Verdict. A "--" before
// the file ends the options, which lets "-a.dfa" be a file name, while a lone "-" needs no such
// help.
TEST(RunOptionsTest, ParsesModeFileAndStrings) {
  const std::vector<TParseCase> cases = {
      {"file alone: strings from stdin",
       {"a.dfa"},
       TRunMode::Trace,
       "a.dfa",
       {}},
      {"strings after the file",
       {"a.dfa", "x", "y"},
       TRunMode::Trace,
       "a.dfa",
       {"x", "y"}},
      {"options after the file are strings",
       {"a.dfa", "-q", "--table", "--", "-h"},
       TRunMode::Trace,
       "a.dfa",
       {"-q", "--table", "--", "-h"}},
      {"empty strings are strings",
       {"a.dfa", "", ""},
       TRunMode::Trace,
       "a.dfa",
       {"", ""}},
      {"-q", {"-q", "a.dfa", "x"}, TRunMode::Verdict, "a.dfa", {"x"}},
      {"--verdict", {"--verdict", "a.dfa"}, TRunMode::Verdict, "a.dfa", {}},
      {"a repeated option",
       {"-q", "--verdict", "-q", "a.dfa"},
       TRunMode::Verdict,
       "a.dfa",
       {}},
      {"--table", {"--table", "a.dfa"}, TRunMode::Table, "a.dfa", {}},
      {"--dot", {"--dot", "a.dfa"}, TRunMode::Dot, "a.dfa", {}},
      {"-- before a file starting with '-'",
       {"-q", "--", "-a.dfa", "x"},
       TRunMode::Verdict,
       "-a.dfa",
       {"x"}},
      {"'-' is a file name", {"-", "x"}, TRunMode::Trace, "-", {"x"}},
      {"--help wins over what follows",
       {"-q", "--help", "--bogus"},
       TRunMode::Help,
       "",
       {}},
      {"-h", {"-h"}, TRunMode::Help, "", {}},
      {"bytes kept",
       {"\xE9.dfa", "\x01\xFF"},
       TRunMode::Trace,
       "\xE9.dfa",
       {"\x01\xFF"}},
  };
  for (const TParseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TArgumentResult result = ParseRunArguments(c.Args);
    // ASSERT leaves the test on a failed parse, so the options are read only from a result that
    // has them.
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.options().Mode, c.Mode);
    EXPECT_EQ(result.options().File, c.File);
    EXPECT_EQ(result.options().Strings, c.Strings);
  }
}

// Messages are compared whole, so a change of wording in the parser has to be made here too. An
// option is named by its long form even when the short one was typed: "-q" is reported as
// --verdict. An empty argument still counts as a test string, so {"--dot", "a.dfa", ""} is
// refused. In {"--against-regex", "b"} the "b" is used up as the expression, which leaves no file.
TEST(RunOptionsTest, UsageErrorsSayWhatIsWrong) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "no automaton file given"},
      {{"-q", "--"}, "no automaton file given"},
      {{"--verbose", "a.dfa"}, "unknown option \"--verbose\""},
      {{"-x", "a.dfa"}, "unknown option \"-x\""},
      {{"--table", "--dot", "a.dfa"}, "--table and --dot cannot be combined"},
      {{"--dot", "-q", "a.dfa"}, "--dot and --verdict cannot be combined"},
      {{"--table", "a.dfa", "x"}, "--table takes no test strings"},
      {{"--dot", "a.dfa", ""}, "--dot takes no test strings"},
      {{"--from-regex"}, "--from-regex needs a regular expression"},
      {{"--from-regex", "a", "a.dfa"}, "--from-regex takes no file"},
      {{"--from-regex", "a", "--against-regex", "b", "a.dfa"},
       "--from-regex and --against-regex cannot be combined"},
      {{"--against", "r.dfa", "--against-regex", "b", "a.dfa"},
       "--against and --against-regex cannot be combined"},
      {{"--against-regex", "b"}, "no automaton file given"},
      {{"--junit", "r.xml", "--from-regex", "a"},
       "--junit goes with --expect, --against or --against-regex"},
  };
  for (const auto& [args, error] : cases) {
    // These cases carry no name, so the printed argument list tells which one failed.
    SCOPED_TRACE(testing::PrintToString(args));
    const TArgumentResult result = ParseRunArguments(args);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), error);
  }
}

// An expression is the next argument, whatever it holds: empty, or
// looking like an option.
TEST(RunOptionsTest, RegexOptionsTakeAnyExpression) {
  for (const std::string expression : {"", "-q", "--", "a|b", "\xff"}) {
    SCOPED_TRACE(expression);
    // An empty expression is a value like the others here; the error for a lone --from-regex is
    // about a missing argument, not an empty one.
    const TArgumentResult from =
        ParseRunArguments({"--from-regex", expression});
    ASSERT_TRUE(from.ok()) << from.error();
    EXPECT_EQ(from.options().Mode, TRunMode::FromRegex);
    EXPECT_EQ(from.options().Regex, expression);
    // More options follow the expression to show that it was taken as a plain value. If "--" were
    // read as the end of the options, "--junit" and "r.xml" would land among the files; if "-q"
    // were read as an option, it would ask for a second mode.
    const TArgumentResult against = ParseRunArguments(
        {"--against-regex", expression, "--junit", "r.xml", "a.dfa", "b.dfa"});
    ASSERT_TRUE(against.ok()) << against.error();
    EXPECT_EQ(against.options().Mode, TRunMode::AgainstRegex);
    EXPECT_EQ(against.options().Regex, expression);
    EXPECT_EQ(against.options().JUnit, "r.xml");
    EXPECT_EQ(against.options().Files,
              (std::vector<std::string>{"a.dfa", "b.dfa"}));
  }
}

// --accepted takes any count that fits in 64 bits, leading zeros and all.
TEST(RunOptionsTest, AcceptedCountsFillSixtyFourBits) {
  // The largest count is 2^64 - 1 = 18446744073709551615. The 19 nines lie above the signed 64-bit
  // maximum of 9223372036854775807, so a signed type on the way would fail. The last text is
  // longer than the 20 digits of the largest count yet means 42, so the parser cannot judge the
  // size by the length alone.
  const std::vector<std::pair<std::string, unsigned long long>> counts = {
      {"0", 0},
      {"007", 7},
      {"9999999999999999999", 9999999999999999999ULL},
      {"18446744073709551615", 18446744073709551615ULL},
      {"000000000000000000000000042", 42},
  };
  for (const auto& [text, count] : counts) {
    SCOPED_TRACE(text);
    const TArgumentResult result =
        ParseRunArguments({"--accepted", text, "a.dfa"});
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.options().Count, count);
  }
  // The first text is 2^64, which would wrap to 0 if overflow went unnoticed. The last two are
  // texts that strtoull would accept at least in part, reading "+1" as 1 and "1e3" as 1, so the
  // whole text has to be digits.
  for (const std::string text :
       {"18446744073709551616", "99999999999999999999", "", "+1", "1e3"}) {
    SCOPED_TRACE(text);
    const TArgumentResult result =
        ParseRunArguments({"--accepted", text, "a.dfa"});
    EXPECT_EQ(result.error(),
              "--accepted takes a count of 0 or more, not \"" + text + "\"");
  }
}

// Test strings from a file, on every core: --input FILE goes with runs of
// test strings only, --jobs N with them and with the cases of --expect.
TEST(RunOptionsTest, InputAndJobs) {
  // --input takes the next argument as it stands: "-x" is its file here, though as an option of
  // its own it is unknown.
  const TArgumentResult parsed =
      ParseRunArguments({"--jobs", "8", "-q", "--input", "-x", "a.dfa"});
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.options().Mode, TRunMode::Verdict);
  EXPECT_EQ(parsed.options().Input, "-x");
  EXPECT_EQ(parsed.options().Jobs, 8U);
  // A 0 in Jobs cannot come from the command line, because "--jobs 0" is refused below, so it is
  // free to mean that no count was given.
  EXPECT_EQ(ParseRunArguments({"a.dfa"}).options().Jobs, 0U);  // every core
  EXPECT_EQ(ParseRunArguments({"--jobs", "1024", "a.dfa"}).options().Jobs,
            1024U);
  // --jobs is accepted on either side of the file when --expect is there, also together with
  // --against. The first element spells out its type because the loop could not deduce one from
  // bare braces.
  for (const std::vector<std::string>& grading :
       {std::vector<std::string>{"--jobs", "2", "--expect", "c", "a.dfa"},
        {"--expect", "c", "--against", "r.dfa", "a.dfa", "--jobs", "3"}}) {
    const TArgumentResult graded = ParseRunArguments(grading);
    ASSERT_TRUE(graded.ok()) << graded.error();
    EXPECT_EQ(graded.options().Cases, "c");
    // The length tells the two command lines apart: five arguments with --jobs 2, seven with
    // --jobs 3. Adding an argument to the first list means changing the 5 as well.
    EXPECT_EQ(graded.options().Jobs, grading.size() == 5 ? 2U : 3U);
  }

  // An empty FILE is refused just like a missing one. --jobs beside --against is refused for want
  // of --expect, the pairing accepted above. The counts 0 and 1025 lie just outside the range, and
  // a missing count gives the message without its "not" part.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--input"}, "--input needs a FILE"},
      {{"--input", "", "a.dfa"}, "--input needs a FILE"},
      {{"--input", "in", "a.dfa", "x"},
       "--input and test strings cannot be combined"},
      {{"--input", "in", "--table", "a.dfa"},
       "--input goes with a trace or --verdict"},
      {{"--input", "in", "--expect", "c", "a.dfa"},
       "--input goes with a trace or --verdict"},
      {{"--jobs", "2", "--against", "r.dfa", "a.dfa"},
       "--jobs goes with a trace, --verdict or --expect"},
      {{"--jobs", "2", "--check", "a.dfa"},
       "--jobs goes with a trace, --verdict or --expect"},
      {{"--jobs"}, "--jobs takes a count from 1 to 1024"},
      {{"--jobs", "0", "a.dfa"},
       "--jobs takes a count from 1 to 1024, not \"0\""},
      {{"--jobs", "1025", "a.dfa"},
       "--jobs takes a count from 1 to 1024, not \"1025\""},
      {{"--jobs", "-3", "a.dfa"},
       "--jobs takes a count from 1 to 1024, not \"-3\""},
  };
  for (const auto& [args, error] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const TArgumentResult result = ParseRunArguments(args);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), error);
  }
}

// The options of a grading, before and after its files.
TEST(RunOptionsTest, GradingOptionsMayFollowTheFiles) {
  // Files and options are mixed on purpose: "b.dfa" stands between two options and is still
  // collected. After "--" nothing is an option any more, so the final "--junit" is a third file.
  const TArgumentResult parsed = ParseRunArguments(
      {"--against", "r.dfa", "a.dfa", "--feedback", "3", "b.dfa", "--score",
       "--max-states", "7", "--csv", "s.csv", "--gradescope", "g.json",
       "--expect", "c.txt", "--", "--junit"});
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const TRunOptions& options = parsed.options();
  // --against decides the mode although --expect is given too; the latter's file is kept beside it
  // in Cases.
  EXPECT_EQ(options.Mode, TRunMode::Against);
  EXPECT_EQ(options.Reference, "r.dfa");
  EXPECT_EQ(options.Cases, "c.txt");
  EXPECT_EQ(options.Files,
            (std::vector<std::string>{"a.dfa", "b.dfa", "--junit"}));
  // With several files, File holds the first of Files.
  EXPECT_EQ(options.File, "a.dfa");
  EXPECT_EQ(options.Feedback, 3u);
  EXPECT_TRUE(options.Score);
  EXPECT_EQ(options.MaxStates, 7u);
  EXPECT_EQ(options.Csv, "s.csv");
  EXPECT_EQ(options.Gradescope, "g.json");
  // Empty because the one "--junit" given was taken as a file name.
  EXPECT_TRUE(options.JUnit.empty());

  // Without the new options nothing is set.
  const TArgumentResult plain =
      ParseRunArguments({"--expect", "c.txt", "a.dfa"});
  ASSERT_TRUE(plain.ok());
  // One check covers the three: it fails as soon as one of them is set.
  EXPECT_FALSE(plain.options().Feedback || plain.options().MaxStates ||
               plain.options().Score);
  EXPECT_EQ(ParseRunArguments({"--expect", "c.txt"}).error(),
            "no automaton file given");
  // --check cannot join --expect, whereas --against can, as the first command line of this test
  // shows.
  EXPECT_EQ(ParseRunArguments({"--expect", "c", "--check", "a.dfa"}).error(),
            "--expect and --check cannot be combined");
}

}  // namespace
}  // namespace morvane
