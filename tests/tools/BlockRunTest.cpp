// The lines of a regular file run in blocks on several threads give the
// bytes one thread streaming them gives, whatever the automaton, the line
// endings and where the blocks are cut.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "tests/support/RandomAutomata.h"
#include "tests/tools/MorvaneRunFixture.h"
#include "tests/tools/WrittenText.h"
#include "tools/AutomatonFile.h"
#include "tools/BlockRun.h"
#include "tools/LineReader.h"
#include "tools/LineWriter.h"
#include "tools/RunPrinter.h"

namespace morvane {
namespace {

constexpr std::size_t kVerdictBlock = std::size_t{1} << 20;
constexpr std::size_t kTraceBlock = std::size_t{64} << 10;

// A temporary file holding `text`, read from its start by each run.
class TInputFile {
 public:
  explicit TInputFile(const std::string& text) : file_(std::tmpfile()) {
    EXPECT_NE(file_, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file_), text.size());
    std::fflush(file_);
  }
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;
  ~TInputFile() { std::fclose(file_); }
  int Rewound() const {
    EXPECT_EQ(lseek(fileno(file_), 0, SEEK_SET), 0);
    return fileno(file_);
  }

 private:
  std::FILE* file_;
};

struct TAnswers {
  std::string Out;
  bool AllAccepted = false;
};

TAnswers Streamed(const TCompiledAutomaton& automaton, bool verdicts,
                  const TInputFile& input) {
  TAnswers answers;
  answers.Out = test::WrittenText([&](TLineWriter& out) {
    TRunPrinter printer(automaton, verdicts, out);
    TLineReader in(input.Rewound());
    printer.RunLines(in);
    EXPECT_FALSE(in.Failed());
    answers.AllAccepted = printer.AllAccepted();
  });
  return answers;
}

TAnswers InBlocks(const TCompiledAutomaton& automaton, bool verdicts,
                  const TInputFile& input, unsigned jobs) {
  TAnswers answers;
  answers.Out = test::WrittenText([&](TLineWriter& out) {
    const TBlockRunResult result =
        RunFileBlocks(input.Rewound(), automaton, verdicts, jobs, out);
    EXPECT_EQ(result.ReadError, "");
    answers.AllAccepted = result.AllAccepted;
  });
  return answers;
}

void ExpectSameAnswers(const TCompiledAutomaton& automaton, bool verdicts,
                       const std::string& text) {
  const TInputFile input(text);
  const TAnswers streamed = Streamed(automaton, verdicts, input);
  for (const unsigned jobs : {2U, 7U}) {
    SCOPED_TRACE(jobs);
    const TAnswers blocks = InBlocks(automaton, verdicts, input, jobs);
    ASSERT_EQ(blocks.Out.size(), streamed.Out.size());
    EXPECT_TRUE(blocks.Out == streamed.Out);  // not printed: megabytes
    EXPECT_EQ(blocks.AllAccepted, streamed.AllAccepted);
  }
}

// The bytes some header covers, so lines run past their first steps.
std::vector<unsigned char> Covered(const TCompiledAutomaton& automaton) {
  std::vector<unsigned char> covered;
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    if (automaton.ColumnOf(b) != 0) covered.push_back(b);
  }
  return covered;
}

TEST(BlockRunTest, RandomAutomataAndLines) {
  test::RandomAutomata random(test::kRandomSeed + 27);
  int tried = 0;
  while (tried < 12) {
    const TCompiledAutomaton automaton(random.Document());
    if (automaton.StateCount() == 0) continue;
    ++tried;
    const std::vector<unsigned char> covered = Covered(automaton);
    for (const bool verdicts : {true, false}) {
      SCOPED_TRACE(verdicts ? "verdicts" : "traces");
      // Three verdict blocks or five trace blocks and a part of one more.
      const std::size_t size =
          verdicts ? 3 * kVerdictBlock + 4321 : 5 * kTraceBlock + 1234;
      std::string text;
      unsigned n = 0;
      while (text.size() < size) {
        text += random.Input(covered);
        text += ++n % 5 == 0 ? "\r\n" : "\n";
      }
      if (tried % 2 == 0) text += random.Input(covered);  // no last LF
      ExpectSameAnswers(automaton, verdicts, text);
    }
  }
}

TEST(BlockRunTest, EdgesOfBlocksAndLines) {
  const TDfaReadResult doc =
      LoadAutomaton((kFixtures / "identifier.dfa").string());
  ASSERT_TRUE(doc.has_value());
  const TCompiledAutomaton automaton(*doc);
  const auto shortLines = [](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += i % 3 == 0 ? "a1\n" : i % 3 == 1 ? "1a\r\n" : "\n";
    }
    return text;
  };
  struct TCase {
    const char* Name;
    bool Verdicts;
    std::string Text;
  };
  // Fill up to `size` bytes with short lines, then one of `length`.
  const auto upTo = [&](std::size_t size, std::size_t length) {
    std::string text = shortLines(size / 3);
    text.resize(size - length);
    return text + "\n";
  };
  const std::vector<TCase> cases = {
      {"an empty file", true, ""},
      {"an empty file, traced", false, ""},
      {"only a line without LF", true, "abc"},
      {"a CR ends the file", true, shortLines(100) + "ab\r"},
      {"CR LF across the first block's edge", true,
       upTo(kVerdictBlock - 1, 1) + std::string(kVerdictBlock, 'x') +
           "\r\nb\n"},
      {"a CR where a block ends, no LF after it", true,
       upTo(kVerdictBlock - 5, 1) + "abc\rd\n" + shortLines(10)},
      {"a line of three blocks among short ones", true,
       shortLines(400000) + std::string(3 * kVerdictBlock, 'z') + "9\r\n" +
           shortLines(400000)},
      // The line starts a block after the short lines' block, so its
      // CR is the last byte read.
      {"a long line's CR where a block ends, a letter after it", true,
       shortLines(10) + std::string(kVerdictBlock - 1, 'z') + "\rzz\n" +
           shortLines(10)},
      {"a long line's CR where a block ends, LF after it", true,
       shortLines(10) + std::string(kVerdictBlock - 1, 'z') + "\r\n" +
           shortLines(10)},
      {"a long line that fails at once, traced", false,
       shortLines(30000) + "1" + std::string(3 * kTraceBlock, 'a') + "\n" +
           shortLines(30000)},
      {"traces larger than a block's share", false,
       shortLines(3000) + std::string(3000, 'a') + "\n" +
           std::string(2500, 'b') + "\r\n" + shortLines(3000)},
      {"a long line ends the file without LF", true,
       shortLines(1000) + std::string(2 * kVerdictBlock + 7, 'q')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectSameAnswers(automaton, c.Verdicts, c.Text);
  }
}

// A read that fails part-way: the lines read whole before it are answered
// in order, the line begun is dropped, and the failure is told. (A socket
// whose reads time out stands in for a file whose disk fails.)
TEST(BlockRunTest, ReadFailurePartWayKeepsTheAnswersBefore) {
  const TDfaReadResult doc =
      LoadAutomaton((kFixtures / "identifier.dfa").string());
  ASSERT_TRUE(doc.has_value());
  const TCompiledAutomaton automaton(*doc);
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  timeval patience{0, 50000};
  ASSERT_EQ(
      setsockopt(ends[0], SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience),
      0);
  const std::string lines = "a1\n1a\r\n\nab";
  ASSERT_EQ(write(ends[1], lines.data(), lines.size()),
            static_cast<ssize_t>(lines.size()));
  TBlockRunResult result;
  const std::string out = test::WrittenText([&](TLineWriter& writer) {
    result = RunFileBlocks(ends[0], automaton, true, 3, writer);
  });
  EXPECT_EQ(out,
            "String ACCEPTED!\nERROR at State 1, symbol '1'\n"
            "ERROR at end of string (REJECTED)\n");
  EXPECT_EQ(result.ReadError, "Resource temporarily unavailable");
  EXPECT_FALSE(result.AllAccepted);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace morvane
