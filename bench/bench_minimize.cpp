// Minimization of large tables: a document of 2,000 states x 40 entries and
// one of 100,000 x 160 (about the largest a file may bring, 2^24 cells), each
// in two kinds: random, where nearly every state stays, so the partition
// refinement splits the most; and ten copies of a random tenth, cells led
// to any copy of their target, where nine states in ten merge.
//
// BM_Minimize is the document to document command (compiling, refining,
// the simplest alphabet, the new document). BM_MinimizeByteAutomaton is the
// analysis alone, with the memory it holds at its peak (peak_bytes) against
// the compiled automaton it starts from (compiled_bytes), counted by
// CountingAllocator.h.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/Minimize.h"
#include "bench/CountingAllocator.h"
#include "core/AlphabetTemplate.h"
#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"

namespace {

using morvane::TDfaDocument;

// `states` states over `entries` single characters of the template; with
// `copies` > 1, the states are `copies` copies of the first states /
// copies, so the minimal automaton has at most that many states. One cell
// in twenty is "Error", half the states accept.
TDfaDocument Table(int states, int entries, int copies) {
  std::mt19937 rng(20261226);
  TDfaDocument doc;
  const morvane::TAlphabetTemplate tree;
  int added = 0;
  for (const morvane::TTemplateNode& node : tree.Nodes()) {
    if (!node.Children.empty() || added == entries) continue;
    doc.AppendAlphabetItem(node.Name);
    ++added;
  }
  doc.AddStates(states);
  // Row s copies row (s - 1) % core of a random core table, its targets
  // spread over the copies of their state.
  const auto core = static_cast<std::size_t>(states / copies);
  const auto columns = static_cast<std::size_t>(entries);
  std::vector<std::vector<std::size_t>> next(core,
                                             std::vector<std::size_t>(columns));
  std::vector<bool> accepts(core);
  for (std::size_t s = 0; s < core; ++s) {
    for (std::size_t e = 0; e < columns; ++e) {
      next[s][e] = rng() % 20 == 0 ? 0 : 1 + rng() % core;
    }
    accepts[s] = rng() % 2 == 0;
  }
  for (int s = 1; s <= states; ++s) {
    const std::size_t original = static_cast<std::size_t>(s - 1) % core;
    for (std::size_t e = 0; e < columns; ++e) {
      const std::size_t target = next[original][e];
      const std::size_t copy = rng() % static_cast<std::size_t>(copies);
      (void)doc.SetTransition(
          s, static_cast<int>(e) + 1,
          target == 0
              ? std::string(morvane::kError)
              : morvane::StateName(static_cast<int>(target + copy * core)));
    }
    (void)doc.SetTransition(
        s, entries + 1, accepts[original] ? morvane::kAccept : morvane::kError);
  }
  return doc;
}

void SetLabel(benchmark::State& state) {
  state.SetLabel(std::to_string(state.range(0)) + " x " +
                 std::to_string(state.range(1)) +
                 (state.range(2) > 1 ? ", ten copies" : ", random"));
}

void BM_Minimize(benchmark::State& state) {
  const TDfaDocument doc =
      Table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            static_cast<int>(state.range(2)));
  int states = 0;
  for (auto _ : state) {
    const TDfaDocument minimal = morvane::Minimize(doc);
    states = minimal.StateCount();
    benchmark::DoNotOptimize(minimal.ColCount());
  }
  SetLabel(state);
  state.counters["states_after"] = states;
}

void BM_MinimizeByteAutomaton(benchmark::State& state) {
  std::size_t compiledBytes = 0;
  const morvane::TCompiledAutomaton automaton = [&] {
    const TDfaDocument doc = Table(static_cast<int>(state.range(0)),
                                   static_cast<int>(state.range(1)),
                                   static_cast<int>(state.range(2)));
    const morvane::bench::TPeakMeter meter;
    morvane::TCompiledAutomaton compiled(doc);
    compiledBytes = meter.Peak();
    return compiled;
  }();
  std::size_t peak = 0;
  std::size_t states = 0;
  for (auto _ : state) {
    const morvane::bench::TPeakMeter meter;
    {
      const morvane::TByteAutomaton minimal =
          morvane::MinimizeByteAutomaton(morvane::ByteAutomatonOf(automaton));
      states = minimal.StateCount();
    }
    peak = meter.Peak();
  }
  SetLabel(state);
  state.counters["states_after"] = static_cast<double>(states);
  state.counters["peak_bytes"] = static_cast<double>(peak);
  state.counters["compiled_bytes"] = static_cast<double>(compiledBytes);
  state.counters["peak_over_compiled"] =
      static_cast<double>(peak) / static_cast<double>(compiledBytes);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int copies : {1, 10}) {
    b->Args({2000, 40, copies});
    b->Args({100000, 160, copies});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MinimizeByteAutomaton)->Apply(Sizes);
BENCHMARK(BM_Minimize)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
