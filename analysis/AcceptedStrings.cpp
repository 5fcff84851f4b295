#include "analysis/AcceptedStrings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/ByteClasses.h"
#include "analysis/TransitionGraph.h"

namespace morvane {
namespace {

using TLayer = std::vector<std::uint32_t>;  // sorted states

bool InLayer(const TLayer& layer, int state) {
  return std::binary_search(layer.begin(), layer.end(),
                            static_cast<std::uint32_t>(state));
}

// The length of the longest accepted string when the states that take part
// hold no cycle; -1 when they hold one, so the language is infinite.
long long LongestAccepted(const TCompiledAutomaton& automaton,
                          const TTransitionGraph& graph,
                          const std::vector<bool>& takesPart) {
  const int states = graph.StateCount();
  std::vector<std::vector<int>> successors(static_cast<std::size_t>(states) +
                                           1);
  std::vector<int> inDegree(static_cast<std::size_t>(states) + 1, 0);
  int partCount = 0;
  for (int s = 1; s <= states; ++s) {
    if (!takesPart[static_cast<std::size_t>(s)]) continue;
    ++partCount;
    for (const int t : graph.Successors(s)) {
      if (!takesPart[static_cast<std::size_t>(t)]) continue;
      successors[static_cast<std::size_t>(s)].push_back(t);
      ++inDegree[static_cast<std::size_t>(t)];
    }
  }
  // Every state that takes part is reached from state 1, so without a
  // cycle state 1 is the only one nothing leads into.
  std::vector<long long> longest(static_cast<std::size_t>(states) + 1, 0);
  std::vector<int> ready;
  if (inDegree[1] == 0) ready.push_back(1);
  long long answer = 0;
  int ordered = 0;
  while (!ready.empty()) {
    const int s = ready.back();
    ready.pop_back();
    ++ordered;
    const long long here = longest[static_cast<std::size_t>(s)];
    if (EndAccepts(automaton, s)) answer = std::max(answer, here);
    for (const int t : successors[static_cast<std::size_t>(s)]) {
      auto& there = longest[static_cast<std::size_t>(t)];
      there = std::max(there, here + 1);
      if (--inDegree[static_cast<std::size_t>(t)] == 0) ready.push_back(t);
    }
  }
  return ordered == partCount ? answer : -1;
}

}  // namespace

TListingEnd ListAcceptedStrings(
    const TCompiledAutomaton& automaton, unsigned long long count,
    const std::function<bool(std::string_view)>& each, std::size_t maxEntries) {
  if (count == 0) return TListingEnd::Complete;
  const int states = automaton.StateCount();
  if (states == 0) return TListingEnd::Exhausted;
  const TTransitionGraph graph(automaton);
  const std::vector<bool> reachable = graph.ReachableFromStart();
  std::vector<bool> takesPart = graph.CanAccept();
  if (!takesPart[1]) return TListingEnd::Exhausted;
  for (int s = 1; s <= states; ++s) {
    takesPart[static_cast<std::size_t>(s)] =
        takesPart[static_cast<std::size_t>(s)] &&
        reachable[static_cast<std::size_t>(s)];
  }
  const long long longest = LongestAccepted(automaton, graph, takesPart);

  std::vector<TLayer> layers(1);  // layers[r] = E_r
  for (int s = 1; s <= states; ++s) {
    if (takesPart[static_cast<std::size_t>(s)] && EndAccepts(automaton, s)) {
      layers[0].push_back(static_cast<std::uint32_t>(s));
    }
  }
  std::size_t entries = layers[0].size();
  std::vector<std::uint64_t> lastLayerOf(static_cast<std::size_t>(states) + 1,
                                         ~std::uint64_t{0});

  // One frame per byte of the string being built: the state before it and
  // the next byte to try there.
  struct TFrame {
    int State;
    int NextByte;
  };
  std::vector<TFrame> frames;
  std::string text;
  unsigned long long handed = 0;
  for (std::size_t length = 0;; ++length) {
    if (longest >= 0 && static_cast<long long>(length) > longest) {
      return TListingEnd::Exhausted;
    }
    while (layers.size() <= length) {
      const TLayer& previous = layers.back();
      const std::uint64_t r = layers.size();
      TLayer next;
      for (const std::uint32_t t : previous) {
        for (auto p = graph.PredecessorsBegin(static_cast<int>(t));
             p != graph.PredecessorsEnd(static_cast<int>(t)); ++p) {
          if (takesPart[*p] && lastLayerOf[*p] != r) {
            lastLayerOf[*p] = r;
            next.push_back(*p);
          }
        }
      }
      std::sort(next.begin(), next.end());
      entries += next.size();
      if (entries > maxEntries) return TListingEnd::TooLarge;
      layers.push_back(std::move(next));
    }
    if (!InLayer(layers[length], 1)) continue;

    frames.assign(1, {1, 0});
    text.clear();
    while (!frames.empty()) {
      TFrame& frame = frames.back();
      const std::size_t remaining = length - text.size();
      if (remaining == 0) {
        if (!each(text)) return TListingEnd::Stopped;
        if (++handed == count) return TListingEnd::Complete;
      }
      bool stepped = false;
      while (remaining > 0 && frame.NextByte < 256) {
        const auto byte = static_cast<unsigned char>(frame.NextByte++);
        const int next =
            NextState(automaton, frame.State, automaton.ColumnOf(byte));
        if (next != kStopped && InLayer(layers[remaining - 1], next)) {
          text += static_cast<char>(byte);
          frames.push_back({next, 0});
          stepped = true;
          break;
        }
      }
      if (stepped) continue;
      frames.pop_back();
      if (!text.empty() && text.size() >= frames.size()) text.pop_back();
    }
  }
}

}  // namespace morvane
