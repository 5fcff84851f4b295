// The string test over long inputs, against a plain next-state table walk
// over the same bytes; the compiled automaton's runs, verdict only and with
// the trail kept, on one long input and on millions of short ones; building
// it from the largest table a file may bring; the cost of writing single
// trace lines; and the peak memory of a long run.
//
// Peak memory is counted by the allocator of CountingAllocator.h, which
// every allocation of this program goes through.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/CountingAllocator.h"
#include "core/AlphabetTemplate.h"
#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"
#include "core/RunTrace.h"

namespace {

using morvane::TDfaDocument;

constexpr int kStates = 10;
constexpr std::size_t kMiB = std::size_t{1} << 20;

// Ten states over classes and single characters. Every cell names a state
// and every state accepts, so each run reads its whole input.
const TDfaDocument& Automaton() {
  static const TDfaDocument doc = [] {
    const morvane::TAlphabetTemplate tree;
    TDfaDocument d;
    for (const char* name :
         {"Uppercase", "Digit", "Other", "a", "e", "z", "Extended"}) {
      if (!d.AddComponent(*tree.Find(name)).ok()) std::abort();
    }
    for (int i = 0; i < kStates; ++i) d.AddState();
    for (int r = 1; r <= kStates; ++r) {
      for (int c = 1; c < d.EosColumn(); ++c) {
        (void)d.SetTransition(r, c,
                              morvane::StateName((r * 3 + c * 7) % 10 + 1));
      }
      (void)d.SetTransition(r, d.EosColumn(), "Accept");
    }
    return d;
  }();
  return doc;
}

// Random bytes, each covered by one of the automaton's entries.
const std::string& Input(std::size_t size) {
  static std::map<std::size_t, std::string> cache;  // references stay valid
  if (auto found = cache.find(size); found != cache.end()) return found->second;
  std::vector<char> covered;
  for (int b = 0; b < 256; ++b) {
    for (const std::string& name : Automaton().Alphabet()) {
      if (morvane::SymbolMatches(static_cast<unsigned char>(b), name)) {
        covered.push_back(static_cast<char>(b));
        break;
      }
    }
  }
  std::mt19937 rng(1);
  std::uniform_int_distribution<std::size_t> pick(0, covered.size() - 1);
  std::string text(size, '\0');
  for (char& c : text) c = covered[pick(rng)];
  return cache.emplace(size, std::move(text)).first->second;
}

// The baseline: next[state * 256 + byte], 0 for no transition.
std::vector<int> NextStateTable(const TDfaDocument& doc) {
  std::vector<int> next(static_cast<std::size_t>(doc.StateCount() + 1) * 256);
  for (int s = 1; s <= doc.StateCount(); ++s) {
    for (int b = 0; b < 256; ++b) {
      for (int c = 1; c < doc.EosColumn(); ++c) {
        if (morvane::SymbolMatches(static_cast<unsigned char>(b),
                                   doc.Cell(0, c))) {
          next[static_cast<std::size_t>(s) * 256 +
               static_cast<std::size_t>(b)] =
              morvane::ParseStateNumber(doc.Cell(s, c));
          break;
        }
      }
    }
  }
  return next;
}

void BM_TableWalk(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  const std::vector<int> next = NextStateTable(Automaton());
  for (auto _ : state) {
    int current = 1;
    for (char c : input) {
      current = next[static_cast<std::size_t>(current) * 256 +
                     static_cast<unsigned char>(c)];
      if (current == 0) break;
    }
    benchmark::DoNotOptimize(current);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          state.range(0));
}

void BM_CompiledVerdict(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  const morvane::TCompiledAutomaton automaton(Automaton());
  for (auto _ : state) {
    benchmark::DoNotOptimize(automaton.Verdict(input).Ending);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          state.range(0));
}

// The trail kept for the trace, in a trail reused from run to run.
void BM_CompiledTrace(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  const morvane::TCompiledAutomaton automaton(Automaton());
  morvane::TStateTrail trail(automaton.StateCount());
  for (auto _ : state) {
    benchmark::DoNotOptimize(automaton.Trace(input, trail).Ending);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          state.range(0));
}

// --- Many short strings -----------------------------------------------------

constexpr std::size_t kShortStrings = 2'000'000;

// Strings of 1 to 30 bytes back to back, with where each one ends. A tenth
// of them hold a byte of no entry, so runs end in every way the walk tells
// apart.
struct TShortStrings {
  std::string Bytes;
  std::vector<std::size_t> Ends;
};

const TShortStrings& ShortStrings() {
  static const TShortStrings strings = [] {
    TShortStrings made;
    const std::string& pool = Input(kMiB);
    std::mt19937 rng(2);
    std::uniform_int_distribution<std::size_t> length(1, 30);
    std::uniform_int_distribution<std::size_t> start(0, kMiB - 31);
    made.Ends.reserve(kShortStrings);
    for (std::size_t i = 0; i < kShortStrings; ++i) {
      const std::size_t n = length(rng);
      made.Bytes.append(pool, start(rng), n);
      if (i % 10 == 0) made.Bytes[made.Bytes.size() - 1 - rng() % n] = '_';
      made.Ends.push_back(made.Bytes.size());
    }
    return made;
  }();
  return strings;
}

// The baseline: the walk with an accepted-or-not verdict per string.
void BM_ShortStringsWalk(benchmark::State& state) {
  const TShortStrings& strings = ShortStrings();
  const std::vector<int> next = NextStateTable(Automaton());
  std::vector<char> accepts(kStates + 1);
  for (int s = 1; s <= kStates; ++s) {
    accepts[static_cast<std::size_t>(s)] =
        !morvane::IsErrorCell(Automaton().Cell(s, Automaton().EosColumn()));
  }
  for (auto _ : state) {
    std::size_t accepted = 0;
    std::size_t begin = 0;
    for (const std::size_t end : strings.Ends) {
      int current = 1;
      for (std::size_t i = begin; i < end && current != 0; ++i) {
        current = next[static_cast<std::size_t>(current) * 256 +
                       static_cast<unsigned char>(strings.Bytes[i])];
      }
      accepted += current != 0 && accepts[static_cast<std::size_t>(current)];
      begin = end;
    }
    benchmark::DoNotOptimize(accepted);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kShortStrings));
}

// Each string's closing line and LF written into an output buffer that is
// emptied every 64 KiB, as morvane-run -q writes them.
void BM_ShortStringsClosingLines(benchmark::State& state) {
  const TShortStrings& strings = ShortStrings();
  const morvane::TCompiledAutomaton automaton(Automaton());
  std::string out(65536 + morvane::TRunOutcome::kClosingLineRoom + 1, '\0');
  for (auto _ : state) {
    std::size_t written = 0;
    std::size_t used = 0;
    std::size_t begin = 0;
    for (const std::size_t end : strings.Ends) {
      char* const line =
          automaton
              .Verdict(
                  std::string_view(strings.Bytes).substr(begin, end - begin))
              .WriteClosingLine(out.data() + used);
      *line = '\n';
      used = static_cast<std::size_t>(line + 1 - out.data());
      if (used >= 65536) {
        written += used;
        used = 0;
      }
      begin = end;
    }
    benchmark::DoNotOptimize(written += used);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kShortStrings));
}

// --- Building -----------------------------------------------------------

// A table of `cells` cells: 14 entries (so 16 columns) and as many states
// as fit, every cell naming a state.
void BM_Compile(benchmark::State& state) {
  const auto cells = static_cast<int>(state.range(0));
  TDfaDocument doc;
  for (const char* name :
       {"Uppercase", "Lowercase", "Digit", "Other", "Extended", "[", "]", "^",
        "_", "`", ":", ";", "<", "="}) {
    doc.AppendAlphabetItem(name);
  }
  const int states = cells / 16 - 1;
  doc.AddStates(states);
  for (int r = 1; r <= states; ++r) {
    for (int c = 1; c <= doc.EosColumn(); ++c) {
      (void)doc.SetTransition(
          r, c,
          c == doc.EosColumn() ? "Accept"
                               : morvane::StateName((r * 7 + c) % states + 1));
    }
  }
  for (auto _ : state) {
    const morvane::TCompiledAutomaton automaton(doc);
    benchmark::DoNotOptimize(automaton.StateCount());
  }
  state.counters["cells"] = static_cast<double>(cells);
}

// Includes copying the input into the run, as every caller's run does.
void BM_TestString(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  if (!morvane::TestString(Automaton(), input).Accepted()) {
    state.SkipWithError("the run does not read the whole input");
    return;
  }
  for (auto _ : state) {
    const morvane::TTestRun run = morvane::TestString(Automaton(), input);
    benchmark::DoNotOptimize(run.Ending());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          state.range(0));
}

// Arg 0: the first line, 1: a middle line, 2: the end-of-input line,
// 3: the closing line, of a 1 MiB run.
void BM_SingleLine(benchmark::State& state) {
  static const morvane::TTestRun run =
      morvane::TestString(Automaton(), Input(kMiB));
  const std::size_t count = run.LineCount();
  const std::size_t lines[] = {0, count / 2, count - 2, count - 1};
  const char* labels[] = {"first line", "middle line", "end-of-input line",
                          "closing line"};
  const std::size_t which = static_cast<std::size_t>(state.range(0));
  state.SetLabel(labels[which]);
  for (auto _ : state) {
    std::string line = run.Line(lines[which]);
    benchmark::DoNotOptimize(line.data());
  }
}

// Peak bytes live during a run, the input's copy included, over the input
// size.
void BM_PeakMemory(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  std::size_t peak = 0;
  for (auto _ : state) {
    const morvane::bench::TPeakMeter meter;
    {
      const morvane::TTestRun run = morvane::TestString(Automaton(), input);
      benchmark::DoNotOptimize(run.Ending());
    }
    peak = meter.Peak();
  }
  state.counters["peak_bytes"] = static_cast<double>(peak);
  state.counters["peak_per_input_byte"] =
      static_cast<double>(peak) / static_cast<double>(input.size());
}

BENCHMARK(BM_TableWalk)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestString)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledVerdict)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledTrace)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortStringsWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortStringsClosingLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile)
    ->Arg(1 << 20)
    ->Arg(1 << 24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleLine)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakMemory)
    ->Arg(16 * kMiB)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
