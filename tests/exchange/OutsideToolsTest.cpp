// What other programs make of the exported files: foma reads every AT&T
// export and finds it equivalent to the export of the minimal automaton
// (and not to that of an automaton of another language), one pair per
// foma process; pdflatex compiles the TikZ pictures. Each test skips
// where its program is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/LanguageComparison.h"
#include "analysis/Minimize.h"
#include "core/CompiledAutomaton.h"
#include "exchange/ExchangeFormat.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) ==
         0;
}

class OutsideToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("morvane_exchange_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path Write(const std::string& name,
                              const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // What a command prints on standard output.
  static std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      text.append(buffer, got);
    }
    pclose(pipe);
    return text;
  }

  // foma's verdict on two AT&T files: "1" for equivalent, "0" for not.
  // Its test compares nets as its own operations leave them, minimized;
  // a net read from a file is taken as it is, dead states and all, so
  // each is minimized first.
  std::string FomaEquivalent(const std::filesystem::path& a,
                             const std::filesystem::path& b) {
    const std::string text =
        Output("foma -q -p -e 'read att " + a.string() +
               "' -e 'minimize net' -e 'read att " + b.string() +
               "' -e 'minimize net' -e 'test equivalent' -s 2>&1");
    const std::size_t verdict = text.find(" (1 = TRUE, 0 = FALSE)");
    if (verdict == std::string::npos || verdict == 0) return text;
    return text.substr(verdict - 1, 1);
  }

  std::filesystem::path folder_;
};

TEST_F(OutsideToolsTest, FomaFindsAttExportsEquivalent) {
  if (!Installed("foma")) GTEST_SKIP() << "foma is not installed";
  test::RandomAutomata random(test::kRandomSeed + 25);
  int pairs = 0;
  TDfaDocument previous;
  for (int round = 0; round < 120 && pairs < 40; ++round) {
    const TDfaDocument doc = random.Document();
    const std::string att = ExportAutomaton(TExchangeFormat::Att, doc);
    // foma reads no empty file; an automaton that accepts nothing has
    // nothing to compare.
    if (att.empty() ||
        ExportAutomaton(TExchangeFormat::Att, Minimize(doc)).empty()) {
      continue;
    }
    ++pairs;
    const std::string minimal =
        ExportAutomaton(TExchangeFormat::Att, Minimize(doc));
    SCOPED_TRACE(doc.Dump() + "\n" + att + "\n" + minimal);
    const auto a = Write("a.att", att);
    const auto b = Write("b.att", minimal);
    EXPECT_EQ(FomaEquivalent(a, b), "1");
    if (previous.StateCount() > 0 &&
        ExportAutomaton(TExchangeFormat::Att, previous) != "" &&
        CompareLanguages(TCompiledAutomaton(doc), TCompiledAutomaton(previous))
                .Verdict != TComparisonVerdict::Equivalent) {
      const auto c =
          Write("c.att", ExportAutomaton(TExchangeFormat::Att, previous));
      EXPECT_EQ(FomaEquivalent(a, c), "0");
    }
    previous = doc;
  }
  EXPECT_GE(pairs, 30);
}

TEST_F(OutsideToolsTest, PdflatexCompilesTikzExports) {
  if (!Installed("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
  std::string document =
      "\\documentclass{article}\n\\usepackage[T1]{fontenc}\n"
      "\\usepackage{tikz}\n"
      "\\usetikzlibrary{automata,positioning,arrows.meta}\n"
      "\\begin{document}\n";
  // Random automata bring every kind of byte into the labels.
  test::RandomAutomata random(test::kRandomSeed + 7);
  int pictures = 0;
  while (pictures < 12) {
    const TDfaDocument doc = random.Document();
    if (doc.StateCount() == 0) continue;
    document += ExportAutomaton(TExchangeFormat::Tikz, doc) + "\n";
    ++pictures;
  }
  document += "\\end{document}\n";
  Write("pictures.tex", document);
  const std::string log = Output(
      "cd '" + folder_.string() +
      "' && pdflatex -interaction=nonstopmode -halt-on-error pictures.tex "
      "</dev/null 2>&1; echo \"status $?\"");
  EXPECT_NE(log.find("status 0"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(folder_ / "pictures.pdf"));
}

}  // namespace
}  // namespace morvane
