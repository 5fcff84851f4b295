// morvane-run end to end: the real binary on small fixture files, with
// stdout, stderr and the exit status compared exactly.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "MorvaneVersion.h"
#include "core/DfaDocument.h"
#include "storage/DfaFile.h"
#include "tests/support/OversizedTable.h"
#include "tests/support/Sanitizers.h"
#include "tests/tools/MorvaneRunFixture.h"
#include "tests/tools/ProcessRunner.h"

namespace morvane {
namespace {

using namespace std::string_literals;

// identifier.dfa: Letter, Digit; state 1 goes to 2 on a letter, state 2
// stays on letters and digits and accepts.
const std::string kTraceA1 =
    "[ (1) a1]\n[a (2) 1]\n[a1 ((2)) ]\nString ACCEPTED!\n";
const std::string kTrace1a = "[ (1) 1a]\nERROR at State 1, symbol '1'\n";
const std::string kTraceEmpty = "[ (1) ]\nERROR at end of string (REJECTED)\n";

const std::string kIdentifierDot = R"(digraph dfa {
  rankdir=LR;
  charset="latin1";
  start [shape=point, style=invis];
  1 [label="1", shape=circle];
  2 [label="2", shape=doublecircle];
  start -> 1;
  1 -> 2 [label="Letter"];
  2 -> 2 [label="Letter, Digit"];
}
)";

// odd.dfa, edited by hand: entries '"', '\' and the byte 0xE9, cells with
// a tab and a backslash, a stale "State 7" and "Accept" in a symbol column.
const std::string kOddDot = R"(digraph dfa {
  rankdir=LR;
  charset="latin1";
  start [shape=point, style=invis];
  1 [label="1", shape=doublecircle];
  2 [label="2", shape=circle];
  start -> 1;
  1 -> 2 [label="\", \\"];
  1 -> 1 [label=")"
                            "\xE9"
                            R"("];
  2 -> 1 [label="\\, )"
                            "\xE9"
                            R"("];
}
)";

TEST_F(MorvaneRunTest, CasesOnFixtureFiles) {
  const std::vector<TRunCase> cases = {
      // Strings on the command line.
      {"accepted", {"identifier.dfa", "a1"}, "", kTraceA1, "", 0},
      {"runs apart by an empty line",
       {"identifier.dfa", "a1", "1a", ""},
       "",
       kTraceA1 + "\n" + kTrace1a + "\n" + kTraceEmpty,
       "",
       1},
      {"an argument after the file is a string",
       {"identifier.dfa", "-q"},
       "",
       "[ (1) -q]\nFatal: the symbol '-' is not part of the alphabet!\n",
       "",
       1},
      {"-- ends the options",
       {"--", "identifier.dfa", "a1"},
       "",
       kTraceA1,
       "",
       0},
      {"verdicts, one line per run",
       {"--verdict", "identifier.dfa", "a1", "1a", ""},
       "",
       "String ACCEPTED!\nERROR at State 1, symbol '1'\n"
       "ERROR at end of string (REJECTED)\n",
       "",
       1},
      {"bytes of arguments kept",
       {"odd.dfa", "\"", "\xE9", "5", "\"\""},
       "",
       "[ (1) \"]\n[\" (2) ]\nERROR at end of string (REJECTED)\n\n"
       "[ (1) \xE9]\n[\xE9 ((1)) ]\nString ACCEPTED!\n\n"
       "[ (1) 5]\nFatal: pointer to undefined state '7'\n\n"
       "[ (1) \"\"]\n[\" (2) \"]\nFatal: pointer to undefined state '0'\n",
       "",
       1},

      // Strings from standard input.
      {"stdin, CR LF and a last line without LF",
       {"-q", "identifier.dfa"},
       "a1\r\n\nab\r\nzz",
       "String ACCEPTED!\nERROR at end of string (REJECTED)\n"
       "String ACCEPTED!\nString ACCEPTED!\n",
       "",
       1},
      {"stdin, full traces",
       {"identifier.dfa"},
       "a1\n1a\n",
       kTraceA1 + "\n" + kTrace1a,
       "",
       1},
      {"stdin, a CR not before LF and a NUL are bytes of the line",
       {"identifier.dfa"},
       "a\rb\r\r\na\0\n"s,
       "[ (1) a\rb\r]\n[a (2) \rb\r]\n"
       "Fatal: the symbol '\r' is not part of the alphabet!\n\n"
       "[ (1) a\0]\n[a (2) \0]\n"
       "Fatal: the symbol '\0' is not part of the alphabet!\n"s,
       "",
       1},
      {"empty stdin, no runs", {"identifier.dfa"}, "", "", "", 0},

      // The table and the graph.
      {"table",
       {"--table", "identifier.dfa"},
       "",
       "\tLetter\tDigit\tEOS\nState 1\tState 2\tError\tError\n"
       "State 2\tState 2\tState 2\tAccept\n",
       "",
       0},
      {"table with escapes",
       {"--table", "odd.dfa"},
       "",
       "\t\"\t\\\\\t\xE9\tDigit\tEOS\n"
       "State 1\tState 2\tState 2\tState 1\tState 7\tYes\\ta\\\\b\n"
       "State 2\tAccept\tState 1\tState 1\t\tError\n",
       "",
       0},
      {"table without states",
       {"--table", "no_states.dfa"},
       "",
       "\tDigit\ta\tEOS\n",
       "",
       0},
      {"dot", {"--dot", "identifier.dfa"}, "", kIdentifierDot, "", 0},
      {"dot, escapes and stale cells",
       {"--dot", "odd.dfa"},
       "",
       kOddDot,
       "",
       0},
      {"dot, control bytes",
       {"--dot", "control_bytes.dfa"},
       "",
       "digraph dfa {\n  rankdir=LR;\n  charset=\"latin1\";\n"
       "  start [shape=point, style=invis];\n"
       "  1 [label=\"1\", shape=doublecircle];\n  start -> 1;\n"
       "  1 -> 1 [label=\"\\\\x00, \\\\x7F\"];\n}\n",
       "",
       0},
      {"dot without states",
       {"--dot", "no_states.dfa"},
       "",
       "digraph dfa {\n  rankdir=LR;\n  charset=\"latin1\";\n}\n",
       "",
       0},

      // Usage errors.
      {"no arguments",
       {},
       "",
       "",
       "morvane-run: no automaton file given (see morvane-run --help)\n",
       2},
      {"only options",
       {"-q"},
       "",
       "",
       "morvane-run: no automaton file given (see morvane-run --help)\n",
       2},
      {"unknown option",
       {"--verbose", "identifier.dfa"},
       "",
       "",
       "morvane-run: unknown option \"--verbose\" (see morvane-run --help)\n",
       2},
      {"--table with --dot",
       {"--table", "--dot", "identifier.dfa"},
       "",
       "",
       "morvane-run: --table and --dot cannot be combined "
       "(see morvane-run --help)\n",
       2},
      {"--verdict with --table",
       {"-q", "--table", "identifier.dfa"},
       "",
       "",
       "morvane-run: --verdict and --table cannot be combined "
       "(see morvane-run --help)\n",
       2},
      {"--dot with strings",
       {"--dot", "identifier.dfa", "a1"},
       "",
       "",
       "morvane-run: --dot takes no test strings (see morvane-run --help)\n",
       2},

      // Files that give no run.
      {"missing file",
       {"missing.dfa", "a"},
       "",
       "",
       "morvane-run: missing.dfa: cannot read: No such file or directory\n",
       2},
      {"a folder",
       {"--table", "."},
       "",
       "",
       "morvane-run: .: cannot read: Is a directory\n",
       2},
      {"not a regular file",
       {"/dev/null"},
       "",
       "",
       "morvane-run: /dev/null: cannot read: Not a regular file\n",
       2},
      {"no automaton",
       {"no_alphabet.dfa", "a"},
       "",
       "",
       "morvane-run: no_alphabet.dfa: holds no automaton (no key in its "
       "Alphabet section)\n",
       2},
      {"no states",
       {"no_states.dfa"},
       "1\n",
       "",
       "morvane-run: no_states.dfa: Please define one or more states.\n",
       2},
  };
  ExpectRuns(cases);
}

// The reasons for files too large come from the reader, like every reason
// for a file that gives no automaton.
TEST_F(MorvaneRunTest, FilesTooLargeToOpen) {
  std::ofstream(scratch_ / "cells.dfa", std::ios::binary)
      << test::OversizedTableText();
  TProcessResult result = Run({"cells.dfa", "a"}, "", scratch_);
  EXPECT_EQ(result.Err,
            "morvane-run: cells.dfa: the automaton is too large to open (more "
            "than 16,777,216 cells)\n");
  EXPECT_EQ(result.Status, 2);

  if (test::kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  }
  std::ofstream(scratch_ / "memory.dfa", std::ios::binary)
      << "[Alphabet]\r\n0=a\r\n"
      << std::string(64 << 20, ';');
  // 48 MiB of address space: room for the program, not for the file.
  result = Run({"-c", "ulimit -v 49152 && exec \"$0\" \"$@\"", MORVANE_RUN_PATH,
                "memory.dfa", "a"},
               "", scratch_, "sh");
  EXPECT_EQ(result.Err,
            "morvane-run: memory.dfa: the automaton is too large to open (it "
            "does not fit in memory)\n");
  EXPECT_EQ(result.Status, 2);
}

// Standard input is read 64 KiB at a time; lines that cross a block, and a
// CR that ends one, are read as if whole.
TEST_F(MorvaneRunTest, LinesAcrossReadBlocks) {
  constexpr std::size_t kBlock = 64 * 1024;
  const std::string fill(kBlock - 1, 'a');  // the next byte ends the block
  const std::string accepted = "String ACCEPTED!\n";
  const std::string strayCr =
      "Fatal: the symbol '\r' is not part of the alphabet!\n";
  const std::vector<TRunCase> cases = {
      {"LF ends the block",
       {},
       fill + "\n1\n",
       accepted + "ERROR at State 1, symbol '1'\n",
       "",
       1},
      {"CR ends the block, LF begins the next",
       {},
       fill + "\r\nb\n",
       accepted + accepted,
       "",
       0},
      {"CR ends the block, a letter begins the next",
       {},
       fill + "\rb\n",
       strayCr,
       "",
       1},
      {"CR ends the block and the input", {}, fill + "\r", strayCr, "", 1},
      {"a line of three blocks",
       {},
       std::string(3 * kBlock, 'z') + "9\n_\n",
       accepted + "Fatal: the symbol '_' is not part of the alphabet!\n",
       "",
       1},
  };
  for (const TRunCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProcessResult result = Run({"-q", "identifier.dfa"}, c.Input);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, c.Err);
    EXPECT_EQ(result.Status, c.Status);
  }
}

// A script writing a string into a pipe and waiting for the answer gets it
// before it writes the next, also when a line arrives in pieces and a CR
// ends one piece.
TEST_F(MorvaneRunTest, AnswersEachLineOfAPipeInTurn) {
  struct TExchange {
    std::vector<std::string> Writes;  // the line, as the script writes it
    std::string Answer;
  };
  const std::vector<std::pair<std::vector<std::string>, std::vector<TExchange>>>
      cases = {
          {{"-q", "identifier.dfa"},
           {{{"a1\n"}, "String ACCEPTED!\n"},
            {{"1a\r\n"}, "ERROR at State 1, symbol '1'\n"},
            {{"a", "b\r", "\n"}, "String ACCEPTED!\n"},
            {{"a\r", "b\n"},
             "Fatal: the symbol '\r' is not part of the alphabet!\n"}}},
          {{"identifier.dfa"},
           {{{"a1\n"}, kTraceA1}, {{"1", "a\n"}, "\n" + kTrace1a}}},
      };
  constexpr std::chrono::seconds kPatience(10);
  for (const auto& [args, exchanges] : cases) {
    SCOPED_TRACE(args.front());
    TPipedProcess process(MORVANE_RUN_PATH, args, kFixtures);
    ASSERT_TRUE(process.Started());
    for (const TExchange& exchange : exchanges) {
      SCOPED_TRACE(exchange.Writes.front());
      for (const std::string& piece : exchange.Writes) process.Write(piece);
      std::string answer;
      while (answer.size() < exchange.Answer.size()) {
        const std::string line = process.ReadLine(kPatience);
        if (line.empty()) break;
        answer += line;
      }
      EXPECT_EQ(answer, exchange.Answer);
    }
    EXPECT_EQ(process.Finish(), 1);
  }
}

// When the output or the input fails part-way, the answers made before it
// have been delivered, and the run ends with status 2 and the reason.
TEST_F(MorvaneRunTest, FailurePartWayKeepsTheAnswersBefore) {
  // A closed pipe then fails with EPIPE instead of ending the program.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous = {};
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previous), 0);
  constexpr std::chrono::seconds kPatience(10);
  const std::filesystem::path errPath = scratch_ / "stderr";
  for (const bool breakInput : {false, true}) {
    SCOPED_TRACE(breakInput ? "input broken" : "output closed");
    TPipedProcess process(MORVANE_RUN_PATH, {"-q", "identifier.dfa"}, kFixtures,
                          {breakInput, errPath});
    ASSERT_TRUE(process.Started());
    process.Write("a1\n");
    EXPECT_EQ(process.ReadLine(kPatience), "String ACCEPTED!\n");
    if (breakInput) {
      process.Write("a");  // a line begun is dropped, not tested
      process.BreakInput();
      EXPECT_EQ(process.ReadLine(kPatience), "");
      EXPECT_EQ(process.Finish(), 2);
      EXPECT_EQ(FileText(errPath),
                "morvane-run: cannot read the standard input: Connection "
                "reset by peer\n");
    } else {
      process.CloseOutput();
      process.Write("1a\n");
      EXPECT_EQ(process.Finish(), 2);
      EXPECT_EQ(FileText(errPath),
                "morvane-run: cannot write the output: Broken pipe\n");
    }
  }
  sigaction(SIGPIPE, &previous, nullptr);
}

// A coprocess may inherit a non-blocking standard input and output: a read
// before the next line arrives and a write into a full pipe then say
// EAGAIN, which means wait, not fail. Lines come in slow pieces, and a burst
// of answers larger than the pipe waits until it is read.
TEST_F(MorvaneRunTest, WaitsOnNonBlockingInputAndOutput) {
  // A program that gave up must fail this test, not end it with SIGPIPE.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous = {};
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previous), 0);
  constexpr std::chrono::seconds kPatience(10);
  constexpr std::chrono::milliseconds kPause(30);
  const std::filesystem::path errPath = scratch_ / "stderr";
  TPipedOptions options;
  options.NonBlocking = true;
  options.ErrPath = errPath;
  TPipedProcess process(MORVANE_RUN_PATH, {"-q", "identifier.dfa"}, kFixtures,
                        options);
  ASSERT_TRUE(process.Started());
  for (const char* line : {"a1", "b2", "c3"}) {
    SCOPED_TRACE(line);
    process.Write(std::string_view(line, 1));
    std::this_thread::sleep_for(kPause);
    process.Write(std::string(line + 1) + "\n");
    EXPECT_EQ(process.ReadLine(kPatience), "String ACCEPTED!\n");
  }
  // 170 kB of answers to 30 kB of strings, and nobody reads for a while.
  constexpr int kBurst = 10000;
  std::string burst;
  for (int i = 0; i < kBurst; ++i) burst += "a1\n";
  process.Write(burst);
  std::this_thread::sleep_for(10 * kPause);
  int answered = 0;
  while (answered < kBurst &&
         process.ReadLine(kPatience) == "String ACCEPTED!\n") {
    ++answered;
  }
  EXPECT_EQ(answered, kBurst);
  EXPECT_EQ(process.Finish(), 0);
  EXPECT_EQ(FileText(errPath), "");
  sigaction(SIGPIPE, &previous, nullptr);
}

// Output that takes nothing and input that gives nothing: status 2 and the
// reason, in every mode that writes.
TEST_F(MorvaneRunTest, UnwritableOutputAndUnreadableInput) {
  const std::vector<TRunCase> cases = {
      {"verdicts into a full device",
       {"-q identifier.dfa > /dev/full"},
       "a1\n1a\n",
       "",
       "morvane-run: cannot write the output: No space left on device\n",
       2},
      {"traces into a full device",
       {"identifier.dfa a1 > /dev/full"},
       "",
       "",
       "morvane-run: cannot write the output: No space left on device\n",
       2},
      {"the table into a full device",
       {"--table identifier.dfa > /dev/full"},
       "",
       "",
       "morvane-run: cannot write the output: No space left on device\n",
       2},
      {"a folder as input",
       {"-q identifier.dfa < ."},
       "",
       "",
       "morvane-run: cannot read the standard input: Is a directory\n",
       2},
  };
  for (const TRunCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProcessResult result = RunProcess(
        "/bin/sh", {"-c", "exec \"$0\" " + c.Args.front(), MORVANE_RUN_PATH},
        c.Input, kFixtures, scratch_);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, c.Err);
    EXPECT_EQ(result.Status, c.Status);
  }
}

// Strings from a regular file, given with --input or on standard input,
// run on several threads and answer exactly as one thread does; a
// failure part-way keeps the answers before it, in order.
TEST_F(MorvaneRunTest, InputFileOnEveryCore) {
  std::string lines;
  for (int i = 0; lines.size() < 3 * 1024 * 1024; ++i) {
    lines += i % 4 == 0   ? "a1\n"
             : i % 4 == 1 ? "1a\r\n"
             : i % 4 == 2 ? "\n"
                          : "bb";
  }
  const std::string path = (scratch_ / "lines").string();
  std::ofstream(path, std::ios::binary) << lines;
  for (const char* mode : {"-q", "--verdict"}) {
    SCOPED_TRACE(mode);
    const TProcessResult one =
        Run({mode, "--jobs", "1", "identifier.dfa"}, lines);
    EXPECT_EQ(one.Status, 1);
    EXPECT_EQ(one.Err, "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{mode, "--jobs", "4", "--input", path,
                                   "identifier.dfa"},
          std::vector<std::string>{mode, "--input", path, "identifier.dfa"}}) {
      const TProcessResult many = Run(args);
      EXPECT_TRUE(many.Out == one.Out);  // not printed: megabytes
      EXPECT_EQ(many.Status, one.Status);
      EXPECT_EQ(many.Err, "");
    }
    const TProcessResult piped =
        Run({mode, "--jobs", "3", "identifier.dfa"}, lines);
    EXPECT_TRUE(piped.Out == one.Out);
  }
  EXPECT_EQ(Run({"--jobs", "5", "--input", path, "identifier.dfa"})
                .Out.substr(0, kTraceA1.size() + 1 + kTrace1a.size()),
            kTraceA1 + "\n" + kTrace1a);

  // A file-size limit cuts the output part-way (the program ignores
  // SIGXFSZ): what was written is the start of the answers.
  const TProcessResult cut =
      RunProcess("/bin/sh",
                 {"-c",
                  "ulimit -f 64; exec \"$0\" -q --jobs 4 --input \"$1\" "
                  "identifier.dfa > \"$2\"",
                  MORVANE_RUN_PATH, path, (scratch_ / "cut").string()},
                 "", kFixtures, scratch_);
  EXPECT_EQ(cut.Status, 2);
  EXPECT_EQ(cut.Err, "morvane-run: cannot write the output: File too large\n");
  const std::string written = FileText(scratch_ / "cut");
  const TProcessResult whole =
      Run({"-q", "--jobs", "1", "identifier.dfa"}, lines);
  EXPECT_GT(written.size(), 0U);
  EXPECT_TRUE(whole.Out.compare(0, written.size(), written) == 0);

  const std::vector<TRunCase> cases = {
      {"an empty file",
       {"-q", "--input", "/dev/null", "identifier.dfa"},
       "",
       "",
       "",
       0},
      {"no such file",
       {"-q", "--input", "missing", "identifier.dfa"},
       "",
       "",
       "morvane-run: missing: cannot read: No such file or directory\n",
       2},
      {"a folder",
       {"--input", ".", "identifier.dfa"},
       "",
       "",
       "morvane-run: .: cannot read: Is a directory\n",
       2},
  };
  ExpectRuns(cases);
}

TEST_F(MorvaneRunTest, HelpPrintsUsage) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const TProcessResult result = Run({"-q", option, "--bogus"});
    EXPECT_EQ(result.Out.rfind("Usage: morvane-run [--verdict] FILE.dfa", 0),
              0u)
        << result.Out;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Status, 0);
  }
}

TEST_F(MorvaneRunTest, VersionIsTheProjects) {
  const TProcessResult result = Run({"--version", "--bogus"});
  EXPECT_EQ(result.Out, "morvane-run "s + kMorvaneVersion + "\n");
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Status, 0);
}

TEST_F(MorvaneRunTest, ReadsAFileTheWriterWrote) {
  TAlphabetTemplate tree;
  TDfaDocument doc;
  ASSERT_TRUE(doc.AddComponent(*tree.Find("Digit")).ok());
  ASSERT_TRUE(doc.AddComponent(*tree.Find("\xE9")).ok());
  doc.AddState();
  doc.AddState();
  ASSERT_TRUE(doc.SetTransition(1, 1, "State 2"));
  ASSERT_TRUE(doc.SetTransition(1, 2, "Error"));
  ASSERT_TRUE(doc.SetTransition(2, 1, "State 2"));
  ASSERT_TRUE(doc.SetTransition(2, 2, "State 1"));
  ASSERT_TRUE(doc.SetTransition(2, 3, "Accept"));
  const std::filesystem::path file = scratch_ / "written by the writer.dfa";
  ASSERT_TRUE(WriteDfaFile(doc, file));

  TProcessResult result = Run({"-q", file.filename().string(), "12", "1\xE9",
                               "1\xE9"
                               "3",
                               "\xE9"},
                              "", scratch_);
  EXPECT_EQ(result.Out,
            "String ACCEPTED!\n"
            "ERROR at end of string (REJECTED)\n"
            "String ACCEPTED!\n"
            "ERROR at State 1, symbol '\xE9'\n");
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Status, 1);

  result = Run({"--table", file.filename().string()}, "", scratch_);
  EXPECT_EQ(result.Out,
            "\tDigit\t\xE9\tEOS\nState 1\tState 2\tError\t\n"
            "State 2\tState 2\tState 1\tAccept\n");
  EXPECT_EQ(result.Status, 0);
}

// Graphviz reads the graph without a warning, whatever bytes the names
// hold.
TEST_F(MorvaneRunTest, DotDrawsTheGraph) {
  for (const char* file : {"odd.dfa", "control_bytes.dfa"}) {
    SCOPED_TRACE(file);
    const TProcessResult graph = Run({"--dot", file});
    ASSERT_EQ(graph.Status, 0);
    const TProcessResult svg =
        RunProcess("dot", {"-Tsvg"}, graph.Out, kFixtures, scratch_);
    if (svg.Status == -1) GTEST_SKIP() << "Graphviz's dot is not installed";
    EXPECT_EQ(svg.Err, "");
    EXPECT_EQ(svg.Status, 0);
    EXPECT_NE(svg.Out.find("</svg>"), std::string::npos);
  }
}

}  // namespace
}  // namespace morvane
