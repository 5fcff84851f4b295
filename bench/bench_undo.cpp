// Undo of the heaviest step an automaton window records: an alphabet
// change on a table of 2,000 states x 40 symbols with every cell filled,
// which clears all 82,000 cells. Reported beside it, in the same run:
//   - the same undo on the document alone, without the window's views;
//   - a copy of the whole document, what a history of snapshots would pay
//     for every step, however small.
// The window's undo includes the repaint of its grid, forced with grab(),
// and reports the memory its history holds for the step as "bytes".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <chrono>
#include <string>

#include "DfaDocument.h"
#include "DfaForm.h"
#include "DfaHistory.h"
#include "ImageList.h"

namespace {

using morvane::TDfaDocument;
using TClock = std::chrono::steady_clock;

constexpr int kStates = 2000;
constexpr int kSymbols = 40;
constexpr unsigned char kFirstSymbol = 123;

// Every transition and "EOS" cell filled, so the alphabet change has the
// most to clear.
TDfaDocument MakeFilledTable() {
  TDfaDocument doc;
  for (int i = 0; i < kSymbols; ++i)
    doc.AppendAlphabetItem(std::string(1, char(kFirstSymbol + i)));
  doc.AddStates(kStates);
  unsigned next = 4242;
  for (int r = 1; r <= kStates; ++r) {
    for (int c = 1; c <= kSymbols; ++c) {
      next = next * 1103515245u + 12345u;
      doc.SetTransition(r, c, morvane::StateName(1 + int(next % kStates)));
    }
    doc.SetTransition(r, kSymbols + 1, r % 2 ? "Accept" : "Error");
  }
  return doc;
}

double SecondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

template <typename T>
T* Child(QObject* parent, const char* name) {
  return parent->findChild<T*>(QString::fromLatin1(name));
}

void BM_WindowUndoAlphabetChange(benchmark::State& state) {
  const TImageList images;
  TfrmDfa form(images);
  form.resize(436, 380);
  form.TakeDocument(MakeFilledTable());
  Child<QTabWidget>(&form, "PageControl1")->setCurrentIndex(1);
  form.show();
  auto* list = Child<QTreeView>(&form, "lstAlphabet");
  list->selectionModel()->select(
      list->model()->index(0, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const double cleared =
      double(form.Document().StateCount()) * (form.Document().ColCount() - 1);
  Child<QPushButton>(&form, "cmdRemove")->click();
  TDfaHistory* history = form.History();
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    history->undo();
    benchmark::DoNotOptimize(form.grab());
    state.SetIterationTime(SecondsSince(start));
    history->redo();
  }
  state.counters["bytes"] = double(history->Bytes());
  state.counters["cells"] = cleared;
}
BENCHMARK(BM_WindowUndoAlphabetChange)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CoreUndoAlphabetChange(benchmark::State& state) {
  TDfaDocument doc = MakeFilledTable();
  const std::vector<std::string> alphabet = doc.Alphabet();
  const std::vector<std::string> cleared = doc.TransitionCells();
  doc.RemoveItem(0);
  const std::vector<std::string> changed = doc.Alphabet();
  for (auto _ : state) {
    doc.ReplaceAlphabet(alphabet);
    benchmark::DoNotOptimize(doc.RestoreTransitionCells(cleared));
    state.PauseTiming();
    doc.ReplaceAlphabet(changed);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CoreUndoAlphabetChange)->Unit(benchmark::kMillisecond);

void BM_CopyWholeDocument(benchmark::State& state) {
  const TDfaDocument doc = MakeFilledTable();
  for (auto _ : state) {
    TDfaDocument copy = doc;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyWholeDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
