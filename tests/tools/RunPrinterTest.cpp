// Lines streamed through a TRunPrinter are answered as each line run on
// its own is, wherever the reader's blocks cut them: the whole lines of a
// block run where they lie, a line across a block's edge in pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "core/RunTrace.h"
#include "tests/support/RandomAutomata.h"
#include "tests/tools/MorvaneRunFixture.h"
#include "tests/tools/WrittenText.h"
#include "tools/AutomatonFile.h"
#include "tools/LineReader.h"
#include "tools/RunPrinter.h"

namespace morvane {
namespace {

constexpr std::size_t kBlock = TLineReader::kBlockSize;

// The answers of each line of `text` run alone, split as a file of test
// strings is: at LF, a CR just before it dropped.
std::string EachLineAlone(const TCompiledAutomaton& automaton, bool verdicts,
                          const std::string& text) {
  std::string answers;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t lf = text.find('\n', at);
    const bool ended = lf != std::string::npos;
    if (!ended) lf = text.size();
    std::string line = text.substr(at, lf - at);
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    at = lf + 1;
    if (verdicts) {
      answers += automaton.Verdict(line).ClosingLine() + "\n";
      continue;
    }
    if (!answers.empty()) answers += "\n";
    for (const std::string& traced : TestString(automaton, line).Lines()) {
      answers += traced + "\n";
    }
  }
  return answers;
}

std::string Streamed(const TCompiledAutomaton& automaton, bool verdicts,
                     const std::string& text) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
  std::fflush(file);
  std::rewind(file);
  const std::string out = test::WrittenText([&](TLineWriter& writer) {
    TRunPrinter printer(automaton, verdicts, writer);
    TLineReader in(fileno(file));
    printer.RunLines(in);
    EXPECT_FALSE(in.Failed());
  });
  std::fclose(file);
  return out;
}

// Traces too unless `verdictsOnly`: a long line's trace takes memory
// quadratic in its length.
void ExpectEachLineAlone(const TCompiledAutomaton& automaton,
                         const std::string& text, bool verdictsOnly = false) {
  for (const bool verdicts : {true, false}) {
    if (verdictsOnly && !verdicts) continue;
    SCOPED_TRACE(verdicts ? "verdicts" : "traces");
    const std::string expected = EachLineAlone(automaton, verdicts, text);
    const std::string streamed = Streamed(automaton, verdicts, text);
    ASSERT_EQ(streamed.size(), expected.size());
    EXPECT_TRUE(streamed == expected);  // not printed: a block's worth
  }
}

// Short lines filling `size` bytes, the last one cut to fit.
std::string ShortLines(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) {
    text += i % 3 == 0 ? "a1\n" : i % 3 == 1 ? "1a\r\n" : "\n";
  }
  text.resize(size);
  if (size > 0) text.back() = '\n';
  return text;
}

TEST(RunPrinterTest, LinesAtTheReadersBlockEdge) {
  const TDfaReadResult doc =
      LoadAutomaton((kFixtures / "identifier.dfa").string());
  ASSERT_TRUE(doc.has_value());
  const TCompiledAutomaton automaton(*doc);
  // A line ending a few bytes either side of the first block's end, so the
  // edge falls before its CR, between its CR and LF, just after the LF,
  // or before a CR that is the line's own byte.
  for (std::size_t before = 0; before <= 6; ++before) {
    SCOPED_TRACE(before);
    for (const char* line : {"ab\r\n", "a1b\r\n", "ab\rc\n", "1\r\r\n"}) {
      SCOPED_TRACE(line);
      ExpectEachLineAlone(automaton, ShortLines(kBlock - before) + line +
                                         ShortLines(40) + "ab\r");
    }
  }
  ExpectEachLineAlone(automaton, std::string(kBlock, 'a'), true);
  ExpectEachLineAlone(automaton, std::string(kBlock - 1, 'a') + "\n", true);
  ExpectEachLineAlone(automaton, "1" + std::string(3 * kBlock, 'a') + "\n" +
                                     ShortLines(kBlock));
}

TEST(RunPrinterTest, RandomAutomataAndLines) {
  test::RandomAutomata random(test::kRandomSeed + 2);
  int tried = 0;
  while (tried < 10) {
    const TCompiledAutomaton automaton(random.Document());
    if (automaton.StateCount() == 0) continue;
    ++tried;
    std::vector<unsigned char> covered;
    for (int byte = 0; byte < 256; ++byte) {
      const auto b = static_cast<unsigned char>(byte);
      if (automaton.ColumnOf(b) != 0) covered.push_back(b);
    }
    // Inputs of any byte now and then, CR and LF among them, over three
    // blocks; a CR LF ends every fourth line.
    std::string text;
    for (unsigned n = 1; text.size() < 3 * kBlock; ++n) {
      text += random.Input(covered);
      text += n % 4 == 0 ? "\r\n" : "\n";
    }
    ExpectEachLineAlone(automaton, text + random.Input(covered));
  }
}

}  // namespace
}  // namespace morvane
