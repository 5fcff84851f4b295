// The cases of a regular CASES file graded in blocks on several threads give
// what one thread reading them whole gives: the lines, the reports and the
// exit status, whatever the automata, the line endings and where the
// blocks are cut.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "storage/CasesText.h"
#include "storage/DfaFile.h"
#include "tests/support/RandomAutomata.h"
#include "tests/tools/MorvaneRunFixture.h"
#include "tests/tools/ProcessRunner.h"
#include "tools/AutomatonFile.h"
#include "tools/CaseBlocks.h"
#include "tools/CaseGrades.h"
#include "tools/JUnitReport.h"

namespace morvane {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

// Case lines of every shape a CASES file may hold, none of them refused,
// until the text reaches `size` bytes.
class TCaseLines {
 public:
  explicit TCaseLines(unsigned seed) : random_(seed), rng_(seed) {}

  // Sparse cases come among long comments, so a text of some blocks
  // holds a few thousand of them.
  std::string Text(std::size_t size, bool sparse = false) {
    std::string text;
    while (text.size() < size) {
      const unsigned shape = Below(20);
      if (shape == 0) {
        text += Below(2) == 0 ? "" : " \t ";  // blank
      } else if (shape == 1) {
        text += Below(2) == 0 ? "# a comment" : "  #\tanother";
      } else if (sparse && shape < 12) {
        text += "# " + std::string(Below(4000), '#');
      } else {
        std::string line;
        AppendCaseLine(line, Below(2) == 0, random_.Input(covered_));
        line.pop_back();  // its LF, for another line end
        // The short verdicts, and a raw tab in the string.
        if (shape == 2) line.replace(0, 6, line[0] == 'a' ? "+" : "-");
        if (shape == 3) line += "\tx";
        text += line;
      }
      const unsigned end = Below(8);
      text += end == 0 ? "\r\n" : end == 1 ? "\r" : "\n";
    }
    return text;
  }

  // Bytes that lead the identifier automaton and random ones past their
  // first steps.
  void Cover(std::vector<unsigned char> covered) {
    covered_ = std::move(covered);
  }

 private:
  unsigned Below(unsigned n) {
    return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_);
  }

  test::RandomAutomata random_;
  std::mt19937 rng_;
  std::vector<unsigned char> covered_ = {'a', 'b', '1', '_'};
};

class ExpectBlocksTest : public MorvaneRunTest {
 protected:
  // Three random automata and the identifier one, and a file that cannot
  // be graded among them.
  void SetUp() override {
    MorvaneRunTest::SetUp();
    test::RandomAutomata random(test::kRandomSeed + 270);
    while (files_.size() < 3) {
      const std::filesystem::path path =
          scratch_ / ("random" + std::to_string(files_.size()) + ".dfa");
      std::ofstream(path, std::ios::binary) << FormatDfa(random.Document());
      // Only files that can be graded: the one that cannot comes next.
      if (LoadAutomatonWithStates(path.string())) {
        files_.push_back(path.string());
      }
    }
    files_.insert(files_.begin() + 1, (kFixtures / "identifier.dfa").string());
    files_.insert(files_.begin() + 2, (scratch_ / "missing.dfa").string());
  }

  // What one run of a grading gave: its output and every report.
  struct TGraded {
    TProcessResult Result;
    std::vector<std::string> Reports;
  };

  // Runs `command` on the files with `jobs` threads, writing the reports
  // of `reports` (options and file names in turn).
  TGraded Grade(const std::vector<std::string>& command,
                const std::vector<std::string>& files, const char* jobs,
                const std::vector<std::string>& reports) {
    std::vector<std::string> args = command;
    args.insert(args.end(), {"--jobs", jobs});
    for (std::size_t i = 0; i < reports.size(); i += 2) {
      std::filesystem::remove(scratch_ / reports[i + 1]);
      args.insert(args.end(),
                  {reports[i], (scratch_ / reports[i + 1]).string()});
    }
    args.insert(args.end(), files.begin(), files.end());
    TGraded graded{Run(args), {}};
    for (std::size_t i = 0; i < reports.size(); i += 2) {
      const std::filesystem::path report = scratch_ / reports[i + 1];
      graded.Reports.push_back(
          std::filesystem::exists(report) ? FileText(report) : "(none)");
    }
    return graded;
  }

  // Grades the files on `text` with one thread and with several. In full,
  // with every report, and with --against too; else with the JUnit report
  // and the summary, whose rows are few. A CASES file with a bad line is
  // told before any other line, whether a file was graded on it first (and
  // found it) or one that cannot be graded came first, or the reference.
  void ExpectSameGrading(const std::string& text, int status, bool inFull) {
    const std::string cases = (scratch_ / "cases.txt").string();
    std::ofstream(cases, std::ios::binary) << text;
    const std::string& missing = files_[2];
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>
        commands = {{{"--expect", cases}, files_}};
    if (inFull || status == 2) {
      commands.push_back({{"--expect", cases, "--against", files_.front()},
                          {missing, files_[1]}});
    }
    if (status == 2) {
      commands.push_back({{"--expect", cases, "--against", missing}, files_});
    }
    std::vector<std::string> reports = {"--junit", "r.xml", "--csv", "s.csv"};
    if (inFull) reports.insert(reports.end(), {"--gradescope", "g.json"});
    for (const auto& [command, files] : commands) {
      SCOPED_TRACE(testing::PrintToString(command) + " " +
                   testing::PrintToString(files));
      const TGraded one = Grade(command, files, "1", reports);
      EXPECT_EQ(one.Result.Status, status) << one.Result.Err;
      for (const char* jobs : {"2", "7"}) {
        SCOPED_TRACE(jobs);
        const TGraded many = Grade(command, files, jobs, reports);
        EXPECT_EQ(many.Result.Status, one.Result.Status);
        EXPECT_EQ(many.Result.Err, one.Result.Err);
        // Not printed: megabytes.
        ASSERT_EQ(many.Result.Out.size(), one.Result.Out.size());
        EXPECT_TRUE(many.Result.Out == one.Result.Out);
        for (std::size_t i = 0; i < one.Reports.size(); ++i) {
          SCOPED_TRACE(reports[2 * i]);
          ASSERT_EQ(many.Reports[i].size(), one.Reports[i].size());
          EXPECT_TRUE(many.Reports[i] == one.Reports[i]);
        }
      }
    }
  }

  std::vector<std::string> files_;
};

TEST_F(ExpectBlocksTest, SameGradingOnEveryCore) {
  TCaseLines lines(test::kRandomSeed + 271);
  // Enough cases in one block for their report entries to pass a block's
  // share of memory, then fewer in two more blocks.
  std::string some = lines.Text(kBlock / 2);
  some += lines.Text(2 * kBlock + 12345 - some.size(), true);
  const std::string few = lines.Text(3000);
  // A line that cannot be a case, and one whose escape is refused.
  const std::string refused = "accept\t\\q\n";
  // A case line that fills the block it starts, its CR the block's last
  // byte, and a case after that CR.
  const std::string crAtBlockEnd = few + "accept\t" +
                                   std::string(kBlock - 7 - 1, 'a') + "\r" +
                                   "+\tb\n" + few;
  struct TCase {
    const char* Name;
    std::string Text;
    int Status;  // 1 for the file that cannot be graded, or 2
    bool InFull = false;
  };
  const std::vector<TCase> cases = {
      {"cases of every shape across three blocks", some, 1, true},
      {"no line break at the end", some + "reject\tab", 1},
      {"a CR at the very end", few + "+\tab\r", 1},
      {"an empty file", "", 1},
      {"only blank and comment lines", "\n \t\r\n# a\r  # b\n\t", 1},
      {"a line that is not a case part-way",
       some.substr(0, kBlock + 999) + "\naccept ab\n" + some, 2},
      {"a refused escape in the last block", some + refused + few, 2},
      {"a case line of three blocks among short ones",
       few + "reject\t" + std::string(3 * kBlock, 'a') + "1\r\n" + few, 1},
      {"a comment of three blocks among short ones",
       few + "# " + std::string(3 * kBlock, '#') + "\n" + few, 1},
      {"a line of three blocks refused by its start",
       few + "bogus " + std::string(3 * kBlock, 'x') + "\n" + few, 2},
      {"a long case line's CR where a block ends", crAtBlockEnd, 1},
      {"a byte-order mark, so the text is read whole", "\xEF\xBB\xBF" + few, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectSameGrading(c.Text, c.Status, c.InFull);
  }
}

// A read that fails part-way: the cases before it are graded in order and
// the failure is told as a CASES file that cannot be read; a line begun
// that cannot be a case by what was read of it is told instead, as a
// reader line by line would. (A socket whose reads time out stands in for
// a file whose disk fails.)
TEST(CaseBlocksTest, ReadFailurePartWay) {
  const TDfaReadResult doc =
      LoadAutomaton((kFixtures / "identifier.dfa").string());
  ASSERT_TRUE(doc.has_value());
  const TCompiledAutomaton automaton(*doc);
  const std::string lines = "accept\ta1\r\n# c\n\n+\t1a\rreject\t1\n";
  struct TCase {
    const char* Begun;
    std::string Error;
  };
  const std::vector<TCase> cases = {
      {"", "cases.txt: cannot read: Resource temporarily unavailable"},
      {"-\tab", "cases.txt: cannot read: Resource temporarily unavailable"},
      {"bogus line",
       "cases.txt:6: a case is \"accept\" or \"reject\" "
       "(\"+\" or \"-\"), a tab, then the string"},
      {"-\tx\rbad line",
       "cases.txt:7: a case is \"accept\" or \"reject\" "
       "(\"+\" or \"-\"), a tab, then the string"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Begun);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    timeval patience{0, 50000};
    ASSERT_EQ(setsockopt(ends[0], SOL_SOCKET, SO_RCVTIMEO, &patience,
                         sizeof patience),
              0);
    const std::string text = lines + c.Begun;
    ASSERT_EQ(write(ends[1], text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
    TJUnitReport report("cases");
    report.BeginSuite("identifier.dfa");
    TCaseTally tally(&report, nullptr);
    EXPECT_EQ(GradeCaseBlocks(ends[0], "cases.txt", 3, &automaton, tally),
              c.Error);
    close(ends[0]);
    close(ends[1]);
    std::string failures;
    EXPECT_TRUE(tally.FailureLines(
        [&failures](std::string_view line) { failures += line; }));
    EXPECT_EQ(failures,
              "  line 4: expected accept, got \"ERROR at State 1, symbol "
              "'1'\" after 0 characters");
    const std::string xml = report.Text();
    EXPECT_LT(xml.find("line 1: accept"), xml.find("line 4: accept"));
    EXPECT_LT(xml.find("line 4: accept"), xml.find("line 5: reject"));
  }
}

}  // namespace
}  // namespace morvane
