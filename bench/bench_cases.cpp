// The Test Cases window's two heavy moments, each beside what the core
// alone needs for the same runs:
//   - an edit of a 50-state x 10-symbol automaton with 10,000 cases: the
//     automaton compiled again, every case rerun, and the window painted
//     (target: under 100 ms), alone and with a reference compared too,
//     and the reference's lines alone for automata of up to 2,000 states;
//   - "Open Cases..." of a file of 100,000 cases: read, parsed, run and
//     painted (target: under 1 s).
// Painting is forced with grab(), which draws the widget as the screen
// would. The reference's lines are worked out off the window's thread;
// an edit's time runs until they are in place. Runs on the offscreen
// platform unless another one is asked for.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/RegexDocument.h"
#include "bench/WindowBenchmarks.h"
#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"
#include "storage/CasesText.h"
#include "storage/DfaFile.h"
#include "tests/support/SpreadAutomaton.h"
#include "ui/DfaForm.h"
#include "ui/RegexDialog.h"
#include "ui/TestCasesForm.h"
#include "ui/cases/CasesModel.h"
#include "ui/widgets/ImageList.h"

namespace {

using morvane::TDfaDocument;
namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr int kStates = 50;
constexpr int kSymbols = morvane::test::kSpreadSymbols;
constexpr std::size_t kEditCases = 10000;
constexpr std::size_t kOpenCases = 100000;
const QSize kWindowSize(800, 400);

double SecondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// test::SpreadAutomaton; `variant` changes one cell, as an edit does.
TDfaDocument MakeAutomaton(int variant, int states = kStates) {
  TDfaDocument doc = morvane::test::SpreadAutomaton(states);
  (void)doc.SetTransition(1, 1, morvane::StateName(1 + variant % states));
  return doc;
}

// Cases of 0 to 24 symbols, expecting alternately accept and reject.
std::string CasesText(std::size_t count) {
  std::string text;
  unsigned next = 99;
  for (std::size_t i = 0; i < count; ++i) {
    next = next * 1103515245U + 12345U;
    std::string input((next >> 16) % 25, 'a');
    for (char& c : input) {
      next = next * 1103515245U + 12345U;
      c = static_cast<char>('a' + (next >> 16) % kSymbols);
    }
    morvane::AppendCaseLine(text, i % 2 == 0, input);
  }
  return text;
}

std::vector<TCaseRow> Rows(std::size_t count) {
  const morvane::TCasesResult read = morvane::ParseCases(CasesText(count), "");
  std::vector<TCaseRow> rows;
  rows.reserve(read.cases().size());
  for (const morvane::TCase& c : read.cases()) {
    TCaseRow row;
    row.ExpectAccepted = c.ExpectAccepted;
    row.Input = c.Input;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Until the window shows the answer of the comparison under way.
void WaitForComparison(const TfrmTestCases& cases) {
  while (cases.Busy())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct TWindows {
  TImageList images;
  TfrmDfa dfa{images};
  std::unique_ptr<TfrmTestCases> cases;
  TWindows() {
    dfa.setAttribute(Qt::WA_DeleteOnClose, false);
    dfa.TakeDocument(MakeAutomaton(0));
    cases = std::make_unique<TfrmTestCases>(&dfa);
    cases->setAttribute(Qt::WA_DeleteOnClose, false);
    cases->resize(kWindowSize);
    cases->show();
    cases->grab();
  }
};

// Range 1: with a regular expression as the reference, compared, its
// counterexamples listed, the one-change hint sought and the score counted
// after every edit as well.
void BM_EditRerunsCasesAndPaints(benchmark::State& state) {
  TWindows windows;
  windows.cases->Model()->AddCases(Rows(kEditCases));
  if (state.range(0) == 1)
    windows.cases->CompareWithRegex(
        {"(a|b)*c[d-j]*", *morvane::RegexDocument("(a|b)*c[d-j]*").Document});
  WaitForComparison(*windows.cases);
  windows.cases->grab();
  int variant = 0;
  for (auto _ : state) {
    const TDfaDocument edited = MakeAutomaton(++variant);
    const auto start = TClock::now();
    windows.dfa.TakeDocument(edited);
    WaitForComparison(*windows.cases);
    windows.cases->grab();
    state.SetIterationTime(SecondsSince(start));
  }
  state.counters["cases"] = static_cast<double>(kEditCases);
}
BENCHMARK(BM_EditRerunsCasesAndPaints)
    ->ArgName("reference")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The reference's lines alone, after an edit of automata of 50 to 2,000
// states, the hint search's bound shrinking with the size. The reference
// is the automaton with two "EOS" cells turned, so no single change puts
// it right and the search tries all it may.
void BM_EditComparesWithReference(benchmark::State& state) {
  const int states = static_cast<int>(state.range(0));
  TWindows windows;
  windows.dfa.TakeDocument(MakeAutomaton(0, states));
  TDfaDocument reference = MakeAutomaton(0, states);
  (void)reference.SetTransition(1, kSymbols + 1, "Error");
  (void)reference.SetTransition(2, kSymbols + 1, "Accept");
  const fs::path file =
      fs::temp_directory_path() /
      ("morvane-bench-reference-" + std::to_string(getpid()) + ".dfa");
  if (!morvane::WriteDfaFile(reference, file)) {
    state.SkipWithError("cannot write the reference");
    return;
  }
  windows.cases->CompareWithReferenceFile(file);
  WaitForComparison(*windows.cases);
  fs::remove(file);
  int variant = 0;
  for (auto _ : state) {
    const TDfaDocument edited = MakeAutomaton(++variant, states);
    const auto start = TClock::now();
    windows.dfa.TakeDocument(edited);
    WaitForComparison(*windows.cases);
    windows.cases->grab();
    state.SetIterationTime(SecondsSince(start));
  }
}
BENCHMARK(BM_EditComparesWithReference)
    ->ArgName("states")
    ->Arg(50)
    ->Arg(500)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The core's share of the same: compile once, run every case.
void BM_CoreCompilesAndRunsCases(benchmark::State& state) {
  const std::vector<TCaseRow> rows = Rows(kEditCases);
  int variant = 0;
  for (auto _ : state) {
    const TDfaDocument edited = MakeAutomaton(++variant);
    const auto start = TClock::now();
    const morvane::TCompiledAutomaton compiled(edited);
    std::size_t accepted = 0;
    for (const TCaseRow& row : rows)
      accepted += compiled.Verdict(row.Input).Accepted() ? 1U : 0U;
    benchmark::DoNotOptimize(accepted);
    state.SetIterationTime(SecondsSince(start));
  }
}
BENCHMARK(BM_CoreCompilesAndRunsCases)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const fs::path& CasesFile() {
  static const fs::path path = [] {
    fs::path file =
        fs::temp_directory_path() /
        ("morvane-bench-cases-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << CasesText(kOpenCases);
    return file;
  }();
  return path;
}

void BM_OpenCasesFileAndPaint(benchmark::State& state) {
  TWindows windows;
  const fs::path& path = CasesFile();
  for (auto _ : state) {
    const auto start = TClock::now();
    windows.cases->OpenCasesFile(path, true);
    windows.cases->grab();
    state.SetIterationTime(SecondsSince(start));
  }
  state.counters["cases"] = static_cast<double>(kOpenCases);
}
BENCHMARK(BM_OpenCasesFileAndPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RunWindowBenchmarks(argc, argv);
  std::error_code ignored;
  fs::remove(CasesFile(), ignored);
  return 0;
}
