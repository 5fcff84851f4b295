// The desktop program's three heavy moments, each beside what the core
// alone needs for the same work (plus the first paint of a blank window of
// the same size), all in one run so they can be compared:
//   - opening a .dfa file of 2,000 states x 40 symbols through "Open
//     DFA...": read, window created and shown, its grid painted;
//   - "&Test!" on a string of 1 MiB: the run, and the trace list painted;
//   - Undo of an alphabet change that cleared that table, every cell of it
//     filled: the cells put back and the grid painted, with the memory the
//     step holds as "bytes"; beside it the same undo on the document alone
//     and a copy of the whole document, what a history of snapshots would
//     pay for every step, however small.
// Painting is forced with grab(), which draws the widget as the screen
// would. Runs on the offscreen platform unless another one is asked for.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/WindowBenchmarks.h"
#include "core/DfaDocument.h"
#include "core/RunTrace.h"
#include "storage/DfaFile.h"
#include "ui/DfaForm.h"
#include "ui/MainForm.h"
#include "ui/history/DfaHistory.h"
#include "ui/text/CodePage.h"
#include "ui/trace/TraceList.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/ImageList.h"

namespace {

using morvane::TDfaDocument;
namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr int kStates = 2000;
constexpr int kSymbols = 40;
constexpr unsigned char kFirstSymbol = 123;
constexpr std::size_t kInputSize = std::size_t{1} << 20;
const QSize kWindowSize(436, 380);

// Transitions spread over all states; "EOS" cells alternate: every cell
// holds a text.
TDfaDocument MakeAutomaton() {
  TDfaDocument doc;
  for (int i = 0; i < kSymbols; ++i)
    doc.AppendAlphabetItem(std::string(1, char(kFirstSymbol + i)));
  unsigned next = 12345;
  for (int r = 1; r <= kStates; ++r) {
    doc.AddState();
    for (int c = 1; c <= kSymbols; ++c) {
      next = next * 1103515245u + 12345u;
      (void)doc.SetTransition(r, c,
                              morvane::StateName(1 + int(next % kStates)));
    }
    (void)doc.SetTransition(r, kSymbols + 1, r % 2 ? "Accept" : "Error");
  }
  return doc;
}

// Bytes of the alphabet only, so the run goes to the end of the input.
std::string MakeInput() {
  std::string input(kInputSize, '\0');
  unsigned next = 777;
  for (char& c : input) {
    next = next * 1103515245u + 12345u;
    c = char(kFirstSymbol + (next >> 16) % kSymbols);
  }
  return input;
}

const fs::path& AutomatonFile() {
  static const fs::path path = [] {
    fs::path file = fs::temp_directory_path() /
                    ("morvane-bench-ui-" + std::to_string(::getpid()) + ".dfa");
    if (const morvane::TWriteResult saved =
            morvane::WriteDfaFile(MakeAutomaton(), file);
        !saved) {
      std::fprintf(stderr, "%s\n", saved.error().TextWithReason().c_str());
      std::exit(EXIT_FAILURE);
    }
    return file;
  }();
  return path;
}

double SecondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// A first paint of a window that holds nothing.
void PaintBlankWindow() {
  QWidget blank;
  blank.resize(kWindowSize);
  blank.show();
  benchmark::DoNotOptimize(blank.grab());
}

template <typename T>
T* Child(QObject* parent, const char* name) {
  return parent->findChild<T*>(QString::fromLatin1(name));
}

void BM_OpenFileIntoWindow(benchmark::State& state) {
  TfrmMain main;
  main.show();
  const QString path = QString::fromStdString(AutomatonFile().string());
  for (auto _ : state) {
    TFileDialogRecorder dialogs;
    dialogs.QueueAnswer(path);
    const TClock::time_point start = TClock::now();
    main.mnuOpenClick();
    TfrmDfa* form = main.ActiveDfa();
    Child<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    benchmark::DoNotOptimize(form->grab());
    state.SetIterationTime(SecondsSince(start));
    form->window()->close();
    delete form->parentWidget();  // the sub-window, with the form inside
    QApplication::processEvents();
  }
}
BENCHMARK(BM_OpenFileIntoWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CoreReadPlusBlankPaint(benchmark::State& state) {
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    benchmark::DoNotOptimize(morvane::ReadDfaFile(AutomatonFile()));
    PaintBlankWindow();
    state.SetIterationTime(SecondsSince(start));
    QApplication::processEvents();
  }
}
BENCHMARK(BM_CoreReadPlusBlankPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TestOneMiBIntoTrace(benchmark::State& state) {
  const TImageList images;
  TfrmDfa form(images);
  form.resize(kWindowSize);
  form.TakeDocument(*morvane::ReadDfaFile(AutomatonFile()));
  form.ShowTestPage();
  form.show();
  Child<QLineEdit>(&form, "txtString")->setText(FromCodePage(MakeInput()));
  auto* test = Child<QPushButton>(&form, "cmdTest");
  auto* trace = Child<TTraceList>(&form, "lstResult");
  benchmark::DoNotOptimize(form.grab());
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    test->click();
    benchmark::DoNotOptimize(trace->grab());
    state.SetIterationTime(SecondsSince(start));
  }
  state.counters["lines"] = double(trace->model()->rowCount());
}
BENCHMARK(BM_TestOneMiBIntoTrace)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CoreTestPlusBlankPaint(benchmark::State& state) {
  const TDfaDocument doc = *morvane::ReadDfaFile(AutomatonFile());
  const std::string input = MakeInput();
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    benchmark::DoNotOptimize(morvane::TestString(doc, input));
    PaintBlankWindow();
    state.SetIterationTime(SecondsSince(start));
    QApplication::processEvents();
  }
}
BENCHMARK(BM_CoreTestPlusBlankPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_WindowUndoAlphabetChange(benchmark::State& state) {
  const TImageList images;
  TfrmDfa form(images);
  form.resize(kWindowSize);
  form.TakeDocument(MakeAutomaton());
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
  TDfaDocument doc = MakeAutomaton();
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
  const TDfaDocument doc = MakeAutomaton();
  for (auto _ : state) {
    TDfaDocument copy = doc;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyWholeDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RunWindowBenchmarks(argc, argv);
  std::error_code ignored;
  fs::remove(AutomatonFile(), ignored);
  return 0;
}
