// The computation. Call a label one column of cells (equal columns being
// one label), and let "stop" be the column of 0s, which a byte without an
// entry behaves as. Every byte must end up with its own label. For each
// node x of the tree and each label l that x inherits (the cells of the
// innermost taken entry above x, or stop above the root), cost(x, l) is the
// least cost of the entries taken inside x's subtree:
//   leave x out:  the sum over x's children of cost(child, l); for a byte,
//                 nothing when l is its label and impossible otherwise;
//   take x:       x's own cost plus, for the best label m of x, the sum
//                 over its children of cost(child, m).
// The answer is cost(root, stop). A cost is compared as (entries named LF
// or CR, other entries that are no template node, entries, bytes the
// entries cover), which makes the documented preferences and ties part of
// the minimum itself; when some line break must have an entry, a second
// pass counts LF and CR with the other one-character names.
#include "SimplestAlphabet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AlikeClasses.h"
#include "AlphabetTemplate.h"

namespace morvane {
namespace {

using TCost = std::uint64_t;
constexpr TCost kImpossible = TCost{1} << 62;

TCost Add(TCost a, TCost b) { return std::min(a + b, kImpossible); }

// How far an entry's name is from a template node's, the first part of
// its cost.
enum class TNameKind {
  TemplateNode,
  OneCharacter,  // a byte's one-character text, not a template node
  LineBreak,     // the same for LF or CR, which a .dfa file cannot hold
};

TCost EntryCost(TNameKind kind, std::size_t bytes) {
  const TCost name = kind == TNameKind::LineBreak      ? TCost{1} << 50
                     : kind == TNameKind::OneCharacter ? TCost{1} << 40
                                                       : 0;
  return name + (TCost{1} << 20) + bytes;
}

// The labels of an automaton: its distinct columns, numbered by
// increasing least byte, with the stop column last when no byte has it.
struct TLabels {
  std::vector<std::uint32_t> LabelOf;       // per byte
  std::vector<int> ClassOf;                 // per label; -1 for all stop
  std::uint32_t Stop = 0;
  [[nodiscard]] std::size_t Count() const { return ClassOf.size(); }
};

TLabels LabelsOf(const TByteAutomaton& automaton) {
  const TAlikeClasses alike = AlikeClasses(automaton);
  TLabels labels;
  bool stopSeen = false;
  for (std::size_t g = 0; g < alike.FirstClass.size(); ++g) {
    labels.ClassOf.push_back(static_cast<int>(alike.FirstClass[g]));
    if (alike.Stops[g]) {
      labels.Stop = static_cast<std::uint32_t>(g);
      stopSeen = true;
    }
  }
  if (!stopSeen) {
    labels.Stop = static_cast<std::uint32_t>(labels.ClassOf.size());
    labels.ClassOf.push_back(-1);
  }
  labels.LabelOf.resize(256);
  for (std::size_t b = 0; b < 256; ++b) {
    labels.LabelOf[b] = alike.GroupOf[automaton.ClassOf[b]];
  }
  return labels;
}

// A node of the tree the computation runs over: the template's nodes, and
// below the root one leaf for each byte that has no node of its own.
struct TNode {
  std::string Name;
  TNameKind Kind = TNameKind::TemplateNode;
  int Byte = -1;  // for a leaf, the byte; -1 for a class
  std::size_t Size = 0;
  std::vector<std::size_t> Children;
};

std::vector<TNode> SearchTree() {
  const TAlphabetTemplate tree;
  std::vector<TNode> nodes(tree.Nodes().size());
  std::vector<bool> hasLeaf(256, false);
  for (std::size_t i = 0; i < tree.Nodes().size(); ++i) {
    const TTemplateNode& node = tree.Nodes()[i];
    nodes[i].Name = node.Name;
    nodes[i].Size = SymbolSet(node.Name).count();
    if (node.Children.empty()) {
      nodes[i].Byte = static_cast<unsigned char>(node.Name[0]);
      hasLeaf[static_cast<std::size_t>(nodes[i].Byte)] = true;
    }
    for (const TTemplateNode* child : node.Children) {
      nodes[i].Children.push_back(
          static_cast<std::size_t>(child - tree.Nodes().data()));
    }
  }
  for (int b = 0; b < 256; ++b) {
    if (hasLeaf[static_cast<std::size_t>(b)]) continue;
    nodes.front().Children.push_back(nodes.size());
    const TNameKind kind = b == '\n' || b == '\r' ? TNameKind::LineBreak
                                                  : TNameKind::OneCharacter;
    nodes.push_back({std::string(1, static_cast<char>(b)), kind, b, 1, {}});
  }
  return nodes;
}

class TAlphabetSearch {
 public:
  // With `avoidLineBreaks`, an entry named LF or CR costs more than any
  // number of other entries.
  TAlphabetSearch(const std::vector<TNode>& nodes, const TLabels& labels,
                  bool avoidLineBreaks)
      : nodes_(nodes),
        avoidLineBreaks_(avoidLineBreaks),
        labels_(labels),
        cost_(nodes_.size() * labels.Count()),
        taken_(nodes_.size() * labels.Count()),
        takenLabel_(nodes_.size()) {
    Solve(0);
  }

  // The taken nodes and their labels, each after the nodes inside it.
  [[nodiscard]] std::vector<std::pair<std::size_t, std::uint32_t>> Entries()
      const {
    std::vector<std::pair<std::size_t, std::uint32_t>> entries;
    Collect(0, labels_.Stop, entries);
    return entries;
  }
  [[nodiscard]] const std::string& NameOf(std::size_t node) const {
    return nodes_[node].Name;
  }

 private:
  std::size_t At(std::size_t node, std::uint32_t label) const {
    return node * labels_.Count() + label;
  }

  void Solve(std::size_t x) {
    const TNode& node = nodes_[x];
    for (const std::size_t child : node.Children) Solve(child);
    const std::size_t count = labels_.Count();
    std::vector<TCost> leftOut(count, 0);
    for (std::uint32_t l = 0; l < count; ++l) {
      if (node.Byte >= 0) {
        leftOut[l] =
            labels_.LabelOf[static_cast<std::size_t>(node.Byte)] == l
                ? 0
                : kImpossible;
        continue;
      }
      for (const std::size_t child : node.Children) {
        leftOut[l] = Add(leftOut[l], cost_[At(child, l)]);
      }
    }
    // Labels are numbered by least byte, so the first best label is the
    // one with the least byte.
    TCost takenCost = kImpossible;
    for (std::uint32_t l = 0; l < count; ++l) {
      const TCost c = Add(EntryCost(Kind(node), node.Size), leftOut[l]);
      if (c < takenCost) {
        takenCost = c;
        takenLabel_[x] = l;
      }
    }
    for (std::uint32_t l = 0; l < count; ++l) {
      taken_[At(x, l)] = takenCost < leftOut[l];
      cost_[At(x, l)] = std::min(takenCost, leftOut[l]);
    }
  }

  void Collect(std::size_t x, std::uint32_t inherited,
               std::vector<std::pair<std::size_t, std::uint32_t>>& out) const {
    const bool taken = taken_[At(x, inherited)];
    const std::uint32_t label = taken ? takenLabel_[x] : inherited;
    for (const std::size_t child : nodes_[x].Children) {
      Collect(child, label, out);
    }
    if (taken) out.emplace_back(x, label);
  }

  TNameKind Kind(const TNode& node) const {
    return node.Kind == TNameKind::LineBreak && !avoidLineBreaks_
               ? TNameKind::OneCharacter
               : node.Kind;
  }

  const std::vector<TNode>& nodes_;
  bool avoidLineBreaks_;
  const TLabels& labels_;
  std::vector<TCost> cost_;
  std::vector<bool> taken_;
  std::vector<std::uint32_t> takenLabel_;
};

}  // namespace

TAlphabetChoice SimplestAlphabet(const TByteAutomaton& automaton) {
  TAlphabetChoice choice;
  if (automaton.StateCount() == 0) return choice;
  const TLabels labels = LabelsOf(automaton);
  // The tree never changes; it is built once, on first use.
  static const std::vector<TNode> tree = SearchTree();
  // A document with a line break among its names cannot be saved whole,
  // however few there are; when one cannot be avoided, they cost what any
  // other one-character name costs.
  for (const bool avoidLineBreaks : {true, false}) {
    const TAlphabetSearch search(tree, labels, avoidLineBreaks);
    choice = {};
    bool lineBreaks = false;
    for (const auto& [node, label] : search.Entries()) {
      choice.Entries.push_back(search.NameOf(node));
      choice.ClassOf.push_back(labels.ClassOf[label]);
      lineBreaks = lineBreaks || tree[node].Kind == TNameKind::LineBreak;
    }
    if (!lineBreaks) break;
  }
  return choice;
}

TDfaDocument DocumentOf(const TByteAutomaton& automaton,
                        const TAlphabetChoice& alphabet) {
  TDfaDocument doc;
  const std::size_t n = automaton.StateCount();
  if (n == 0) return doc;
  for (const std::string& name : alphabet.Entries) doc.AppendAlphabetItem(name);
  doc.AddStates(static_cast<int>(n));
  // Each cell's text, made once: a table may hold millions of cells.
  std::vector<std::string> texts{std::string(kError)};
  for (std::size_t t = 1; t <= n; ++t) {
    texts.push_back(StateName(static_cast<int>(t)));
  }
  const std::size_t k = automaton.ClassCount;
  for (std::size_t s = 1; s <= n; ++s) {
    const int row = static_cast<int>(s);
    for (std::size_t e = 0; e < alphabet.ClassOf.size(); ++e) {
      const int c = alphabet.ClassOf[e];
      const std::uint32_t next =
          c < 0 ? 0 : automaton.Next[s * k + static_cast<std::size_t>(c)];
      (void)doc.SetTransition(row, static_cast<int>(e) + 1, texts[next]);
    }
    (void)doc.SetTransition(row, doc.EosColumn(),
                            automaton.Accepting[s] ? kAccept : kError);
  }
  return doc;
}

TDfaDocument DocumentOf(const TByteAutomaton& automaton) {
  return DocumentOf(automaton, SimplestAlphabet(automaton));
}

}  // namespace morvane
