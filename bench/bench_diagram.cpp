// The diagram window's costs:
//   - LayOut: Graphviz's layout alone, over automata from 50 to 150
//     states, to choose the largest automaton the window draws;
//   - EditToPainted: a cell changed through the window's own path (the
//     chooser answered) until the diagram's new picture is painted, for an
//     automaton of 50 states x 10 entries;
//   - StallAtLimit: the same edit on an automaton at the window's size
//     limit, with the longest time the interface thread's event loop went
//     without turning while the layout ran and the picture was shown
//     (counter longest_stall_ms).
// Painting is forced with grab(). Runs on the offscreen platform unless
// another one is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <string>

#include "DfaDocument.h"
#include "DfaForm.h"
#include "DiagramForm.h"
#include "DiagramLayout.h"
#include "DiagramScene.h"
#include "DiagramView.h"
#include "ImageList.h"
#include "SelectState.h"
#include "StateGraph.h"
#include "WindowBenchmarks.h"

namespace {

using morvane::TDfaDocument;
using TClock = std::chrono::steady_clock;

// `states` states over `entries` one-character entries; every third state
// accepts. As in automata people build, each state leads to a few states:
// the next one, itself, one a little back and one anywhere, and one cell in
// five is an error. A `tangled` automaton's cells lead anywhere instead,
// mostly near their state: the layout's worst case.
TDfaDocument MakeAutomaton(int states, int entries, bool tangled = false) {
  TDfaDocument doc;
  for (int i = 0; i < entries; ++i)
    doc.AppendAlphabetItem(std::string(1, char('a' + i)));
  doc.AddStates(states);
  unsigned next = 4321;
  const auto random = [&next] {
    next = next * 1103515245u + 12345u;
    return next >> 16;
  };
  for (int r = 1; r <= states; ++r) {
    const int few[] = {std::min(r + 1, states), r,
                       1 + int(random() % unsigned(states)),
                       std::max(1, r - 1 - int(random() % 3))};
    for (int c = 1; c <= entries; ++c) {
      int target = few[random() % 4];
      if (tangled) {
        target = random() % 4 == 0
                     ? 1 + int(random() % unsigned(states))
                     : std::clamp(r + int(random() % 8) - 2, 1, states);
      } else if (random() % 5 == 0) {
        continue;
      }
      (void)doc.SetTransition(r, c, morvane::StateName(target));
    }
    (void)doc.SetTransition(r, entries + 1, r % 3 ? "Error" : "Accept");
  }
  return doc;
}

double MillisecondsBetween(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_LayOut(benchmark::State& state) {
  const morvane::TStateGraph graph = morvane::BuildStateGraph(
      MakeAutomaton(int(state.range(0)), int(state.range(1)),
                    state.range(2) != 0));
  std::vector<std::string> labels;
  for (const morvane::TStateEdge& edge : graph.Edges)
    labels.push_back(EdgeText(edge).Shown.toStdString());
  for (auto _ : state)
    benchmark::DoNotOptimize(
        LayOutDiagram(graph, labels, TLayoutStyle::Ranked));
  state.counters["edges"] = double(graph.Edges.size());
}
// Third argument: tangled.
BENCHMARK(BM_LayOut)
    ->Args({50, 10, 0})
    ->Args({50, 10, 1})
    ->Args({70, 10, 0})
    ->Args({100, 10, 0})
    ->Args({150, 10, 0})
    ->Args({150, 4, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// An automaton window with its diagram, shown, and the first picture in.
struct TDiagramBench {
  explicit TDiagramBench(TDfaDocument doc) : dfa(images), diagram(&dfa) {
    dfa.resize(436, 380);
    dfa.show();
    diagram.resize(480, 360);
    diagram.show();
    dfa.TakeDocument(std::move(doc));
    WaitForPicture();
  }

  void WaitForPicture() {
    QEventLoop loop;
    QObject::connect(&diagram, &TfrmDiagram::PictureShown, &loop,
                     &QEventLoop::quit);
    if (diagram.Busy()) loop.exec();
  }

  // Sets cell (row, col) through the chooser, to the choice `index`.
  void Edit(int row, int col, int index) {
    dfa.sgStateMouseDown(row, col);
    TfrmSelectState::AnswerNext(index);
    dfa.sgStateDblClick();
  }

  TImageList images;
  TfrmDfa dfa;
  TfrmDiagram diagram;
};

void BM_EditToPainted(benchmark::State& state) {
  TDiagramBench bench(MakeAutomaton(50, 10));
  int round = 0;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    // "State 7" and "State 40" in turn: every edit changes an edge.
    bench.Edit(3, 2, round++ % 2 ? 7 : 40);
    bench.WaitForPicture();
    benchmark::DoNotOptimize(bench.diagram.grab());
    state.SetIterationTime(
        MillisecondsBetween(start, TClock::now()) / 1000);
  }
}
BENCHMARK(BM_EditToPainted)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StallAtLimit(benchmark::State& state) {
  // As many states as drawn, with about as many edges as drawn.
  const int states = TfrmDiagram::kMaxStates;
  TDiagramBench bench(MakeAutomaton(states, 10));
  double longest = 0;
  int round = 0;
  for (auto _ : state) {
    // A timer that fires whenever the loop turns; the gaps between its
    // shots are the stalls.
    TClock::time_point last = TClock::now();
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const TClock::time_point now = TClock::now();
      longest = std::max(longest, MillisecondsBetween(last, now));
      last = now;
    });
    const TClock::time_point start = TClock::now();
    ticks.start();
    bench.Edit(5, 1, round++ % 2 ? 7 : 40);
    last = TClock::now();
    bench.WaitForPicture();
    benchmark::DoNotOptimize(bench.diagram.grab());
    QApplication::processEvents();
    ticks.stop();
    state.SetIterationTime(
        MillisecondsBetween(start, TClock::now()) / 1000);
  }
  state.counters["longest_stall_ms"] = longest;
  state.counters["states"] = states;
  state.counters["edges"] = double(
      morvane::BuildStateGraph(bench.dfa.Document()).Edges.size());
}
BENCHMARK(BM_StallAtLimit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  RunWindowBenchmarks(argc, argv);
  return 0;
}
