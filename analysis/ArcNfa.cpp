#include "analysis/ArcNfa.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "analysis/RegexNfa.h"
#include "analysis/SubsetConstruction.h"

namespace morvane {
namespace {

using TNode = TRegexNfa::TNode;
using TKind = TRegexNfa::TKind;

// The states in their new numbers: the initial one 1, the others after it
// in their order.
std::vector<std::uint32_t> NewNumbers(const TArcNfa& nfa) {
  std::vector<std::uint32_t> number(nfa.Final.size(), 0);
  std::uint32_t next = 2;
  for (std::size_t s = 0; s < nfa.Final.size(); ++s) {
    number[s] = s == nfa.Initial ? 1 : next++;
  }
  return number;
}

TArcNfaAutomaton KeepStates(const TArcNfa& nfa, TRegexBounds bounds) {
  TByteAutomaton automaton;
  // Class 0 for the bytes no arc reads, then one class per byte read.
  std::array<bool, 256> read{};
  for (const TArcNfa::TArc& arc : nfa.Arcs) {
    read[static_cast<std::size_t>(arc.Byte)] = true;
  }
  std::uint32_t classes = 1;
  for (std::size_t b = 0; b < 256; ++b) {
    automaton.ClassOf[b] = read[b] ? classes++ : 0;
  }
  automaton.ClassCount = classes;
  const std::size_t states = nfa.Final.size();
  if (states + 1 > bounds.Cells / classes) return {std::nullopt, false};
  automaton.Next.assign((states + 1) * classes, 0);
  automaton.Accepting.assign(states + 1, false);
  const std::vector<std::uint32_t> number = NewNumbers(nfa);
  for (std::size_t s = 0; s < states; ++s) {
    automaton.Accepting[number[s]] = nfa.Final[s];
  }
  for (const TArcNfa::TArc& arc : nfa.Arcs) {
    const std::uint32_t c =
        automaton.ClassOf[static_cast<std::size_t>(arc.Byte)];
    automaton.Next[number[arc.From] * std::size_t{classes} + c] =
        number[arc.To];
  }
  return {std::move(automaton), false};
}

// The automaton as nodes: each state an entry node that splits into a
// Byte node per target and byte set, the entries of its λ-targets, and an
// Accept node when it is final. A state with none of these enters an End
// node that leads to itself, which neither reads nor accepts.
TRegexNfa NodesOf(const TArcNfa& nfa) {
  TRegexNfa nodes;
  const std::size_t states = nfa.Final.size();
  std::vector<std::vector<std::uint32_t>> items(states);
  // Entry nodes first, so every state's number is its entry's.
  nodes.Nodes.resize(states);
  std::map<std::pair<std::size_t, std::size_t>, TByteSet> reads;
  for (const TArcNfa::TArc& arc : nfa.Arcs) {
    if (arc.Byte == TArcNfa::kLambda) {
      items[arc.From].push_back(static_cast<std::uint32_t>(arc.To));
    } else {
      reads[{arc.From, arc.To}].set(static_cast<std::size_t>(arc.Byte));
    }
  }
  std::map<std::string, std::uint32_t> setIndex;
  for (const auto& [fromTo, set] : reads) {
    const auto [found, added] = setIndex.emplace(
        set.to_string(), static_cast<std::uint32_t>(nodes.Sets.size()));
    if (added) nodes.Sets.push_back(set);
    TNode byte;
    byte.Kind = TKind::Byte;
    byte.Set = found->second;
    byte.Out = static_cast<std::uint32_t>(fromTo.second);
    items[fromTo.first].push_back(
        static_cast<std::uint32_t>(nodes.Nodes.size()));
    nodes.Nodes.push_back(byte);
  }
  for (std::size_t s = 0; s < states; ++s) {
    if (nfa.Final[s]) {
      items[s].push_back(static_cast<std::uint32_t>(nodes.Nodes.size()));
      nodes.Nodes.push_back(TNode{});  // Accept
    }
    TNode& entry = nodes.Nodes[s];
    if (items[s].empty()) {
      entry.Kind = TKind::End;
      entry.Out = static_cast<std::uint32_t>(s);
      continue;
    }
    // entry -> Split(item 0, Split(item 1, ... item n-1)).
    std::uint32_t rest = items[s].back();
    for (std::size_t i = items[s].size() - 1; i-- > 1;) {
      TNode split;
      split.Kind = TKind::Split;
      split.Out = items[s][i];
      split.Other = rest;
      rest = static_cast<std::uint32_t>(nodes.Nodes.size());
      nodes.Nodes.push_back(split);
    }
    TNode& head = nodes.Nodes[s];
    if (items[s].size() == 1) {
      head.Kind = TKind::Split;  // to the one item either way
      head.Out = head.Other = rest;
    } else {
      head.Kind = TKind::Split;
      head.Out = items[s][0];
      head.Other = rest;
    }
  }
  nodes.Start = static_cast<std::uint32_t>(nfa.Initial);
  return nodes;
}

}  // namespace

bool IsDeterministic(const TArcNfa& nfa) {
  std::map<std::pair<std::size_t, int>, std::size_t> target;
  for (const TArcNfa::TArc& arc : nfa.Arcs) {
    if (arc.Byte == TArcNfa::kLambda) return false;
    const auto [at, added] =
        target.emplace(std::pair{arc.From, arc.Byte}, arc.To);
    if (!added && at->second != arc.To) return false;
  }
  return true;
}

TArcNfaAutomaton ByteAutomatonOfArcs(const TArcNfa& nfa, TRegexBounds bounds) {
  if (nfa.Final.empty()) return {TByteAutomaton{}, false};
  if (IsDeterministic(nfa)) return KeepStates(nfa, bounds);
  TSubsetResult subsets = Determinize(NodesOf(nfa), bounds);
  return {std::move(subsets.Automaton), subsets.SubsetsFull};
}

}  // namespace morvane
