// morvane-run --minimize, and what minimizing changes for the other
// commands: the equivalent-states finding of --check, --against on
// automata far larger than their minimal forms, and --accepted on a long
// chain. Stdout, stderr and the exit status are compared exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DfaDocument.h"
#include "DfaFile.h"
#include "Minimize.h"
#include "MorvaneRunFixture.h"
#include "ProcessRunner.h"
#include "RandomAutomata.h"

namespace morvane {
namespace {

using MinimizeCommandTest = MorvaneRunTest;

// identifier_split.dfa (Digit, Lowercase, Uppercase; states 2 and 3 alike)
// minimized, as the window saves it.
const std::string kIdentifierMinimized =
    "[Alphabet]\r\n0=Letter\r\n1=Digit\r\n"
    "[State 1]\r\n1=State 2\r\n2=Error\r\n3=Error\r\n"
    "[State 2]\r\n1=State 2\r\n2=State 2\r\n3=Accept\r\n";
const std::string kIdentifierStatesOnly =
    "[Alphabet]\r\n0=Digit\r\n1=Lowercase\r\n2=Uppercase\r\n"
    "[State 1]\r\n1=Error\r\n2=State 2\r\n3=State 2\r\n4=Error\r\n"
    "[State 2]\r\n1=State 2\r\n2=State 2\r\n3=State 2\r\n4=Accept\r\n";

TEST_F(MinimizeCommandTest, CommandsOnFixtureFiles) {
  const std::vector<TRunCase> cases = {
      {"states and entries merged",
       {"--minimize", "identifier_split.dfa"},
       "",
       kIdentifierMinimized,
       "identifier_split.dfa: 3 states, 3 entries -> 2 states, 2 entries\n",
       0},
      {"the alphabet kept",
       {"--keep-alphabet", "--minimize", "identifier_split.dfa"},
       "",
       kIdentifierStatesOnly,
       "identifier_split.dfa: 3 states, 3 entries -> 2 states, 3 entries\n",
       0},
      {"an automaton that is minimal already is written all the same",
       {"--minimize", "identifier.dfa"},
       "",
       kIdentifierMinimized,
       "identifier.dfa: 2 states, 2 entries -> 2 states, 2 entries\n",
       0},
      {"an empty language: one state, every cell Error",
       {"--minimize", "check_no_accepting_state.dfa"},
       "",
       "[Alphabet]\r\n[State 1]\r\n1=Error\r\n",
       "check_no_accepting_state.dfa: 1 state, 1 entry -> 1 state, 0 "
       "entries\n",
       0},
      {"a file without states",
       {"--minimize", "no_states.dfa"},
       "",
       "",
       "morvane-run: no_states.dfa: Please define one or more states.\n",
       2},
      {"a file that cannot be read",
       {"--minimize", "missing.dfa"},
       "",
       "",
       "morvane-run: missing.dfa: cannot read: No such file or directory\n",
       2},

      {"equivalent-states, after every other finding",
       {"--check", "check_equivalent_states.dfa"},
       "",
       "equivalent-states 2 3\nequivalent-states 4 5\n",
       "",
       1},

      {"--minimize of two files",
       {"--minimize", "identifier.dfa", "odd.dfa"},
       "",
       "",
       "morvane-run: --minimize takes one automaton file (see morvane-run "
       "--help)\n",
       2},
      {"--keep-alphabet alone",
       {"--keep-alphabet", "identifier.dfa"},
       "",
       "",
       "morvane-run: --keep-alphabet goes with --minimize (see morvane-run "
       "--help)\n",
       2},
      {"--minimize with another command",
       {"--minimize", "--check", "identifier.dfa"},
       "",
       "",
       "morvane-run: --minimize and --check cannot be combined (see "
       "morvane-run --help)\n",
       2},
  };
  ExpectRuns(cases);
}

// What --minimize writes reads back as the minimal automaton, and accepts
// what the file does.
TEST_F(MinimizeCommandTest, OutputReadsBackAsTheMinimalAutomaton) {
  for (const char* file : {"identifier_split.dfa", "odd.dfa", "finite.dfa",
                           "check_equivalent_states.dfa", "control_bytes.dfa"}) {
    SCOPED_TRACE(file);
    const TProcessResult result = Run({"--minimize", file});
    ASSERT_EQ(result.Status, 0) << result.Err;
    const TDfaReadResult written = ParseDfa(result.Out);
    ASSERT_TRUE(written.has_value());
    const TDfaReadResult original = ReadDfaFile(kFixtures / file);
    ASSERT_TRUE(original.has_value());
    EXPECT_EQ(written->Dump(), Minimize(*original).Dump());
    std::ofstream(scratch_ / "minimal.dfa", std::ios::binary) << result.Out;
    const TProcessResult against =
        Run({"--against", (kFixtures / file).string(),
             (scratch_ / "minimal.dfa").string()});
    EXPECT_EQ(against.Out, (scratch_ / "minimal.dfa").string() +
                               ": equivalent\n");
  }
}

// Control bytes, each an entry of its own, that lead elsewhere than the
// rest of "ASCII Character", LF and CR among that rest: the fewest entries
// would name LF and CR, which no file can hold, so the written alphabet
// keeps them under "ASCII Character".
TEST_F(MinimizeCommandTest, LineBreaksStayUnderTheRoot) {
  TDfaDocument doc;
  for (int b = 1; b <= 32; ++b) {
    if (b != '\n' && b != '\r') {
      doc.AppendAlphabetItem(std::string(1, static_cast<char>(b)));
    }
  }
  doc.AppendAlphabetItem("ASCII Character");
  doc.AddStates(2);
  for (int c = 1; c < doc.EosColumn(); ++c) {
    ASSERT_TRUE(doc.SetTransition(1, c, c + 1 < doc.EosColumn() ? "State 2"
                                                                 : "State 1"));
    ASSERT_TRUE(doc.SetTransition(2, c, "State 2"));
  }
  ASSERT_TRUE(doc.SetTransition(2, doc.EosColumn(), "Accept"));
  std::ofstream(scratch_ / "controls.dfa", std::ios::binary) << FormatDfa(doc);

  const TProcessResult result =
      Run({"--minimize", "controls.dfa"}, "", scratch_);
  EXPECT_EQ(result.Err,
            "controls.dfa: 2 states, 31 entries -> 2 states, 31 entries\n");
  const TDfaReadResult written = ParseDfa(result.Out);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->Dump(), Minimize(doc).Dump());
  for (const std::string& name : written->Alphabet()) {
    EXPECT_EQ(name.find_first_of("\r\n"), std::string::npos);
  }
}

// Whatever a file holds, its minimal automaton can be saved: the text the
// writer makes of it reads back as the same document.
TEST(MinimizedFileTest, EveryMinimalAutomatonReadsBack) {
  test::RandomAutomata random(test::kRandomSeed + 5);
  for (int i = 0; i < 2000; ++i) {
    const TDfaReadResult file = ParseDfa(FormatDfa(random.Document()));
    if (!file.has_value()) continue;
    SCOPED_TRACE(test::Escaped(file->Dump()));
    for (const TDfaDocument& minimal :
         {Minimize(*file), MinimizeStates(*file)}) {
      const TDfaReadResult again = ParseDfa(FormatDfa(minimal));
      if (minimal.Alphabet().empty()) continue;  // no automaton once written
      ASSERT_TRUE(again.has_value());
      EXPECT_EQ(test::Escaped(again->Dump()), test::Escaped(minimal.Dump()));
    }
  }
}

// A file of `states` states over one entry: state s goes to next(s), and
// accepts where `accepts(s)`.
template <typename TNext, typename TAccepts>
void WriteChain(const std::filesystem::path& path, const char* entry,
                int states, const TNext& next, const TAccepts& accepts) {
  std::string text = "[Alphabet]\n0=" + std::string(entry) + "\n";
  for (int s = 1; s <= states; ++s) {
    text += "[" + StateName(s) + "]\n1=" + StateName(next(s)) + "\n2=" +
            (accepts(s) ? "Accept" : "Error") + "\n";
  }
  std::ofstream(path, std::ios::binary) << text;
}

// Two cycles of 2,048 and 2,049 states that accept everything: their pairs
// of states exceed the comparison's bound, their minimal forms are one
// state each.
TEST_F(MinimizeCommandTest, AgainstComparesMinimalForms) {
  for (const int n : {2048, 2049}) {
    WriteChain(
        scratch_ / ("cycle" + std::to_string(n) + ".dfa"), "ASCII Character",
        n, [n](int s) { return s % n + 1; }, [](int) { return true; });
  }
  const TProcessResult result =
      Run({"--against", "cycle2048.dfa", "cycle2049.dfa"}, "", scratch_);
  EXPECT_EQ(result.Out, "cycle2049.dfa: equivalent\n");
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Status, 0);

  // One state that rejects after 2,048 bytes: the witness is still the
  // least among the shortest strings the files disagree on.
  WriteChain(
      scratch_ / "short.dfa", "ASCII Character", 2049,
      [](int s) { return s % 2049 + 1; }, [](int s) { return s != 2049; });
  const TProcessResult differs =
      Run({"--against", "cycle2048.dfa", "short.dfa"}, "", scratch_);
  EXPECT_TRUE(differs.Out.rfind("short.dfa: differs on \"" +
                                    std::string(2048, '\0') + "\"",
                                0) == 0)
      << differs.Out.substr(0, 80);
  EXPECT_EQ(differs.Status, 1);
}

// A chain of 8,192 states on "a" that accepts in its last state, which
// loops: every accepted string is longer than 8,190 bytes.
TEST_F(MinimizeCommandTest, AcceptedListsTheFirstStringsOfALongChain) {
  constexpr int kChain = 8192;
  WriteChain(
      scratch_ / "chain.dfa", "a", kChain,
      [&](int s) { return std::min(s + 1, kChain); },
      [&](int s) { return s == kChain; });
  const TProcessResult result =
      Run({"--accepted", "2", "chain.dfa"}, "", scratch_);
  EXPECT_TRUE(result.Out == std::string(kChain - 1, 'a') + "\n" +
                                std::string(kChain, 'a') + "\n")
      << result.Out.size() << " bytes";
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Status, 0);
}

}  // namespace
}  // namespace morvane
