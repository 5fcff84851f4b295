// morvane-run --import and --export end to end: what they write, and each
// refusal's line on standard error. Stdout, stderr and the exit status are
// compared exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/Minimize.h"
#include "analysis/SimplestAlphabet.h"
#include "core/CompiledAutomaton.h"
#include "storage/DfaFile.h"
#include "tests/tools/MorvaneRunFixture.h"
#include "tools/RunOptions.h"

namespace morvane {
namespace {

using ExchangeCommandTest = MorvaneRunTest;

// The exchange suite's hand-made files.
const std::string kExchangeFixtures =
    (std::filesystem::path(MORVANE_TEST_DATA) / ".." / "exchange" / "fixtures")
        .string();

// The last three fields of a case are stdout, stderr and the exit status. An import that works
// writes the .dfa text and exits 0; each refusal leaves stdout empty, puts one line on stderr and
// exits 2.
TEST_F(ExchangeCommandTest, Commands) {
  // Both paths are also used to build the expected messages, since a refusal repeats the file name
  // just as the command line gave it.
  const std::string json = kExchangeFixtures + "/partial_dfa.json";
  const std::string multi = kExchangeFixtures + "/multi_character.json";
  // Each state has one cell per alphabet entry and then the end-of-string cell, so with two
  // entries key 3 decides acceptance. "0010" stays in State 1 for both zeros, goes to State 2 on
  // '1' and to State 3 on '0', where it is accepted. No two of these states accept the same
  // strings, so the case with --minimize expects this same text.
  const std::string partialDfa =
      "[Alphabet]\r\n0=0\r\n1=1\r\n"
      "[State 1]\r\n1=State 1\r\n2=State 2\r\n3=Error\r\n"
      "[State 2]\r\n1=State 3\r\n2=Error\r\n3=Error\r\n"
      "[State 3]\r\n1=Error\r\n2=Error\r\n3=Accept\r\n";
  // A format given by name wins over the file's extension: under jff the .json file is opened and
  // refused by its content. Only auto looks at the name, so .json is enough for it while .dfa
  // tells nothing.
  const std::vector<TRunCase> cases = {
      {"import told by the name",
       {"--import", "auto", json},
       "",
       partialDfa,
       "",
       0},
      {"--minimize before --import",
       {"--minimize", "--import", "json", json},
       "",
       partialDfa,
       "",
       0},
      {"a refusal names the file and the line",
       {"--import", "json", multi},
       "",
       "",
       "morvane-run: " + multi +
           ": line 7: a transition of state 'q2' reads 'ab', which is more "
           "than one character\n",
       2},
      {"a file in another format",
       {"--import", "jff", json},
       "",
       "",
       "morvane-run: " + json + ": line 1, column 1: no root element\n",
       2},
      {"a name that tells no format",
       {"--import", "auto", "finite.dfa"},
       "",
       "",
       "morvane-run: finite.dfa: the format cannot be told from the file's "
       "name (give jff, json or att)\n",
       2},
      {"TikZ is not read",
       {"--import", "tikz", "finite.dfa"},
       "",
       "",
       "morvane-run: --import reads jff, json or att; tikz is written only\n",
       2},
      {"a missing file",
       {"--import", "att", "missing.att"},
       "",
       "",
       "morvane-run: missing.att: cannot read: No such file or directory\n",
       2},
      {"export without a format",
       {"--export", "auto", "finite.dfa"},
       "",
       "",
       "morvane-run: --export auto has no file name to tell the format by "
       "(give jff, json, att or tikz)\n",
       2},
      {"an unknown format",
       {"--export", "dot", "finite.dfa"},
       "",
       "",
       "morvane-run: --export takes jff, json, att, tikz or auto, not "
       "\"dot\" (see morvane-run --help)\n",
       2},
      {"an automaton without states",
       {"--export", "json", "no_states.dfa"},
       "",
       "",
       "morvane-run: no_states.dfa: Please define one or more states.\n",
       2},
  };
  ExpectRuns(cases);
}

// Calls the parser directly, so no process starts and the automaton files named need not exist.
// Messages are matched without the "morvane-run: " that begins the program's lines on stderr.
TEST(ExchangeOptionsTest, ImportAndExportArguments) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Error;  // "" for a command line that is taken
    // Compared only when the command line is taken, so the refused rows leave it out.
    bool Minimize = false;
  };
  const std::vector<TCase> cases = {
      {{"--import", "jff", "a.jff"}, "", false},
      {{"--minimize", "--import", "json", "a.json"}, "", true},
      {{"--import", "json", "--minimize", "a.json"}, "", true},
      {{"--import", "att"}, "no automaton file given"},
      {{"--import", "att", "a.att", "b.att"},
       "--import takes one automaton file"},
      {{"--export"}, "--export needs a FORMAT (jff, json, att, tikz or auto)"},
      {{"--export", "jff", "--dot", "a.dfa"},
       "--export and --dot cannot be combined"},
      {{"--import", "jff", "--keep-alphabet", "a.jff"},
       "--keep-alphabet goes with --minimize"},
  };
  for (const TCase& c : cases) {
    // Every row needs at least one argument, as Args[0] is read unchecked; the second is guarded
    // because the row with a bare --export has none.
    SCOPED_TRACE(c.Args[0] + " " + (c.Args.size() > 1 ? c.Args[1] : ""));
    const TArgumentResult parsed = ParseRunArguments(c.Args);
    EXPECT_EQ(parsed.error(), c.Error);
    // The options are looked at only after a successful parse; a refused row is settled by its
    // message alone.
    if (parsed.ok()) {
      EXPECT_EQ(parsed.options().MinimizeImport, c.Minimize);
    }
  }
}

// Each format written by --export and read back by --import gives the
// automaton again, cell for cell, its states in their numbers and its
// alphabet the fewest entries in their usual order.
TEST_F(ExchangeCommandTest, ExportedFilesImportBack) {
  // tikz is missing from the list because --import refuses it: that format is only written.
  for (const char* format : {"jff", "json", "att"}) {
    SCOPED_TRACE(format);
    const TProcessResult exported =
        Run({"--export", format, "identifier_split.dfa"});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    // The extension has to be the format's name, since the import below runs with auto and has
    // nothing else to tell the format by.
    const std::filesystem::path file =
        scratch_ / (std::string("automaton.") + format);
    // Binary mode keeps the exported bytes as they are. The unnamed stream is destroyed at the end
    // of this statement, which flushes and closes the file before the next run reads it.
    std::ofstream(file, std::ios::binary) << exported.Out;
    const TProcessResult imported = Run({"--import", "auto", file.string()});
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    const TDfaReadResult original =
        ReadDfaFile(kFixtures / "identifier_split.dfa");
    ASSERT_TRUE(original);
    // The expected text is computed from the original instead of copied from its file, because the
    // import writes the alphabet in its fewest entries and those need not be the entries the file
    // has.
    EXPECT_EQ(
        imported.Out,
        FormatDfa(DocumentOf(ByteAutomatonOf(TCompiledAutomaton(*original)))));
  }
}

}  // namespace
}  // namespace morvane
