// The diagram window's costs:
//   - LayOut: Graphviz's layout alone, ranked and quick, over automata from
//     20 to 150 states of four shapes, to choose the budgets and the quick
//     layout;
//   - EditToPainted: a cell changed through the window's own path (the
//     chooser answered) until the diagram's new picture is painted, for an
//     automaton of 50 states x 10 entries;
//   - ShapeEditToPainted: the same for the chain (state r goes to r + 1 on
//     "a" and back to state 1 on "b", the ranked layout's worst case) and
//     the dense shape (four entries, each cell anywhere) from 20 to 150
//     states; its first picture may wait out the ranked budget, edits go
//     to the layout that drew it (counter quick: 1 when that is the
//     quick one);
//   - StallAtLimit: the same edit on an automaton at the window's size
//     limit, with the longest time the interface thread's event loop went
//     without turning while the layout ran and the picture was shown
//     (counter longest_stall_ms);
//   - DragAndSetToPainted: on the picture of 50 states x 10 entries whose
//     places are kept, a drag from one state's rim to another, the popup
//     answered with one more entry, until the new picture is painted;
//   - MoveRepaint: one move of the mouse dragging a state of that picture,
//     with its edges, and the view painted again.
// Painting is forced with grab(). Runs on the offscreen platform unless
// another one is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <string>

#include "bench/WindowBenchmarks.h"
#include "core/DfaDocument.h"
#include "core/StateGraph.h"
#include "ui/DfaForm.h"
#include "ui/DiagramForm.h"
#include "ui/diagram/DiagramLayout.h"
#include "ui/diagram/DiagramLayoutProcess.h"
#include "ui/diagram/DiagramScene.h"
#include "ui/diagram/DiagramView.h"
#include "ui/diagram/TransitionsPopup.h"
#include "ui/grid/SelectState.h"
#include "ui/widgets/ImageList.h"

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

enum TShape { kFew, kTangled, kChain, kDense };

// State r goes to r + 1 on "a" (the last state nowhere) and back to state 1
// on "b"; the last state accepts.
TDfaDocument Chain(int states) {
  TDfaDocument doc;
  doc.AppendAlphabetItem("a");
  doc.AppendAlphabetItem("b");
  doc.AddStates(states);
  for (int r = 1; r <= states; ++r) {
    if (r < states) (void)doc.SetTransition(r, 1, morvane::StateName(r + 1));
    (void)doc.SetTransition(r, 2, morvane::StateName(1));
  }
  (void)doc.SetTransition(states, 3, "Accept");
  return doc;
}

// Four entries, every cell leading to any state.
TDfaDocument Dense(int states) {
  TDfaDocument doc;
  for (const char* name : {"a", "b", "c", "d"}) doc.AppendAlphabetItem(name);
  doc.AddStates(states);
  unsigned next = 1234;
  for (int r = 1; r <= states; ++r) {
    for (int c = 1; c <= 4; ++c) {
      next = next * 1103515245u + 12345u;
      (void)doc.SetTransition(
          r, c, morvane::StateName(1 + int((next >> 16) % unsigned(states))));
    }
    (void)doc.SetTransition(r, 5, r % 3 ? "Error" : "Accept");
  }
  return doc;
}

TDfaDocument Shaped(TShape shape, int states) {
  switch (shape) {
    case kFew:
      return MakeAutomaton(states, 10);
    case kTangled:
      return MakeAutomaton(states, 10, true);
    case kChain:
      return Chain(states);
    case kDense:
      return Dense(states);
  }
  return {};
}

double MillisecondsBetween(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_LayOut(benchmark::State& state) {
  const morvane::TStateGraph graph = morvane::BuildStateGraph(
      Shaped(TShape(state.range(0)), int(state.range(1))));
  const auto style = TLayoutStyle(state.range(2));
  std::vector<std::string> labels;
  for (const morvane::TStateEdge& edge : graph.Edges)
    labels.push_back(EdgeText(edge).Shown.toStdString());
  for (auto _ : state)
    benchmark::DoNotOptimize(LayOutDiagram(graph, labels, style));
  state.counters["edges"] = double(graph.Edges.size());
}
// Arguments: shape, states, style (0 ranked, 1 quick). The ranked layout
// of the chain beyond 40 states and of the dense shape beyond 50 takes
// from seconds to minutes, and is left out.
BENCHMARK(BM_LayOut)
    ->Args({kFew, 50, 0})
    ->Args({kTangled, 50, 0})
    ->Args({kFew, 100, 0})
    ->Args({kFew, 150, 0})
    ->Args({kChain, 20, 0})
    ->Args({kChain, 40, 0})
    ->Args({kDense, 20, 0})
    ->Args({kDense, 50, 0})
    ->Args({kFew, 150, 1})
    ->Args({kChain, 20, 1})
    ->Args({kChain, 150, 1})
    ->Args({kDense, 150, 1})
    ->Args({kFew, TfrmDiagram::kMaxStates, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// An automaton window with its diagram, shown, and the first picture in.
struct TDiagramBench {
  explicit TDiagramBench(TDfaDocument doc) : dfa(images), diagram(&dfa) {
    dfa.resize(436, 380);
    dfa.show();
    diagram.resize(480, 360);
    diagram.show();
    const TClock::time_point start = TClock::now();
    dfa.TakeDocument(std::move(doc));
    WaitForPicture();
    firstMilliseconds = MillisecondsBetween(start, TClock::now());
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
  double firstMilliseconds = 0;  // the first picture's wait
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
    state.SetIterationTime(MillisecondsBetween(start, TClock::now()) / 1000);
  }
}
BENCHMARK(BM_EditToPainted)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ShapeEditToPainted(benchmark::State& state) {
  const int states = int(state.range(1));
  TDiagramBench bench(Shaped(TShape(state.range(0)), states));
  int round = 0;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    // State 2's "b" leads to state 3 and back to state 1 in turn.
    bench.Edit(2, 2, round++ % 2 ? 1 : 3);
    bench.WaitForPicture();
    benchmark::DoNotOptimize(bench.diagram.grab());
    state.SetIterationTime(MillisecondsBetween(start, TClock::now()) / 1000);
  }
  const auto* line = bench.diagram.findChild<QWidget*>("quickLayout_");
  state.counters["quick"] = line != nullptr && !line->isHidden() ? 1 : 0;
  state.counters["first_ms"] = bench.firstMilliseconds;
  state.counters["edges"] =
      double(morvane::BuildStateGraph(bench.dfa.Document()).Edges.size());
}
BENCHMARK(BM_ShapeEditToPainted)
    ->ArgsProduct({{kChain, kDense}, {20, 40, 60, 100, 150}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
    state.SetIterationTime(MillisecondsBetween(start, TClock::now()) / 1000);
  }
  state.counters["longest_stall_ms"] = longest;
  state.counters["states"] = states;
  state.counters["edges"] =
      double(morvane::BuildStateGraph(bench.dfa.Document()).Edges.size());
}
// Sends a mouse event of `type` at scene point `point` to the diagram's view.
void Mouse(TfrmDiagram& diagram, QEvent::Type type, QPointF point,
           Qt::MouseButton button, Qt::MouseButtons buttons) {
  QWidget* viewport = diagram.View()->viewport();
  const QPointF at = diagram.View()->mapFromScene(point);
  QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
}

QPointF CentreOf(const TfrmDiagram& diagram, int state) {
  return diagram.Scene()
      ->Layout()
      .States[static_cast<std::size_t>(state - 1)]
      .Centre;
}

void BM_DragAndSetToPainted(benchmark::State& state) {
  TDiagramBench bench(MakeAutomaton(50, 10));
  TfrmDiagram& diagram = bench.diagram;
  int round = 0;
  for (auto _ : state) {
    const int target = round++ % 2 ? 7 : 40;
    const TLaidOutNode& from =
        diagram.Scene()->Layout().States[static_cast<std::size_t>(3 - 1)];
    const QPointF rim = from.Centre + QPointF(from.Size.width() * 0.45, 0);
    const QPointF to = CentreOf(diagram, target);
    // Entry "a" of state 3 to the target, or back to "Error".
    TTransitionsPopup::AnswerNext([](TTransitionsPopup& popup) {
      popup.EntryBox(0)->click();
      return true;
    });
    const TClock::time_point start = TClock::now();
    Mouse(diagram, QEvent::MouseButtonPress, rim, Qt::LeftButton,
          Qt::LeftButton);
    Mouse(diagram, QEvent::MouseMove, (rim + to) / 2, Qt::NoButton,
          Qt::LeftButton);
    Mouse(diagram, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(diagram, QEvent::MouseButtonRelease, to, Qt::LeftButton,
          Qt::NoButton);
    bench.WaitForPicture();
    benchmark::DoNotOptimize(diagram.grab());
    state.SetIterationTime(MillisecondsBetween(start, TClock::now()) / 1000);
    if (!diagram.KeepsPlaces() || TTransitionsPopup::PendingAnswers() != 0)
      state.SkipWithError("the drag set nothing");
  }
}
BENCHMARK(BM_DragAndSetToPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_MoveRepaint(benchmark::State& state) {
  TDiagramBench bench(MakeAutomaton(50, 10));
  TfrmDiagram& diagram = bench.diagram;
  const QPointF centre = CentreOf(diagram, 3);
  Mouse(diagram, QEvent::MouseButtonPress, centre, Qt::LeftButton,
        Qt::LeftButton);
  // Past the distance that starts a drag.
  const double pixel = 1 / diagram.View()->Zoom();
  Mouse(diagram, QEvent::MouseMove, centre + QPointF(20, 20) * pixel,
        Qt::NoButton, Qt::LeftButton);
  int round = 0;
  for (auto _ : state) {
    // Back and forth over a few pixels of the view.
    const double by = (1 + round++ % 8) * 4.0 * pixel;
    const TClock::time_point start = TClock::now();
    Mouse(diagram, QEvent::MouseMove, centre + QPointF(by, by), Qt::NoButton,
          Qt::LeftButton);
    diagram.View()->viewport()->repaint();
    state.SetIterationTime(MillisecondsBetween(start, TClock::now()) / 1000);
    if (CentreOf(diagram, 3) == centre) state.SkipWithError("nothing moved");
  }
  Mouse(diagram, QEvent::MouseButtonRelease, centre, Qt::LeftButton,
        Qt::NoButton);
}
BENCHMARK(BM_MoveRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StallAtLimit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  SetDiagramLayoutProgram(QStringLiteral(MORVANE_LAYOUT_PATH));
  RunWindowBenchmarks(argc, argv);
  return 0;
}
