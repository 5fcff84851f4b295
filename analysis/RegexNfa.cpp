// Built from the end backwards: each node of the expression becomes the
// nodes that lead, through it, to a given continuation, so no list of loose
// ends is ever kept. A repetition builds its operand once per copy.
#include "analysis/RegexNfa.h"

#include <array>
#include <map>
#include <ranges>
#include <unordered_map>

namespace morvane {
namespace {

using TKind = TRegexNode::TKind;
using TNfaKind = TRegexNfa::TKind;

class TBuilder {
 public:
  explicit TBuilder(TRegexNfa& nfa) : nfa_(nfa) {}

  std::uint32_t Add(TNfaKind kind, std::uint32_t out, std::uint32_t other = 0,
                    std::uint32_t set = 0) {
    nfa_.Nodes.push_back({kind, out, other, set});
    return static_cast<std::uint32_t>(nfa_.Nodes.size() - 1);
  }

  // The index of the bytes of `node` in Sets. A repetition builds the
  // same node many times, so the answer is kept per node.
  std::uint32_t SetIndex(const TRegexNode& node) {
    const auto known = ofNode_.find(&node);
    if (known != ofNode_.end()) return known->second;
    std::array<unsigned long long, 4> key{};
    for (std::size_t b = 0; b < 256; ++b) {
      if (node.Set.test(b)) key[b / 64] |= 1ULL << (b % 64);
    }
    const auto [it, added] =
        ofSet_.try_emplace(key, static_cast<std::uint32_t>(nfa_.Sets.size()));
    if (added) nfa_.Sets.push_back(node.Set);
    ofNode_.emplace(&node, it->second);
    return it->second;
  }

  // The node from which `node` leads on to `next`.
  std::uint32_t Build(const TRegexNode& node, std::uint32_t next) {
    switch (node.Kind) {
      case TKind::Empty:
        return next;
      case TKind::Bytes:
        return Add(TNfaKind::Byte, next, 0, SetIndex(node));
      case TKind::Begin:
        return Add(TNfaKind::Begin, next);
      case TKind::End:
        return Add(TNfaKind::End, next);
      case TKind::Concat: {
        std::uint32_t start = next;
        // Built from the last child back, each leading to the one after.
        for (std::size_t i = node.Children.size(); i-- > 0;) {
          start = Build(node.Children[i], start);
        }
        return start;
      }
      case TKind::Alternation: {
        std::uint32_t start = Build(node.Children.back(), next);
        for (auto child = node.Children.rbegin() + 1;
             child != node.Children.rend(); ++child) {
          start = Add(TNfaKind::Split, Build(*child, next), start);
        }
        return start;
      }
      case TKind::Repeat:
        return Repeat(node, next);
    }
    return next;
  }

 private:
  std::uint32_t Repeat(const TRegexNode& node, std::uint32_t next) {
    const TRegexNode& operand = node.Children.front();
    std::uint32_t start = next;
    if (node.Max < 0) {
      // A loop: the Split either reads the operand again or leaves.
      const std::uint32_t loop = Add(TNfaKind::Split, 0, next);
      nfa_.Nodes[loop].Out = Build(operand, loop);
      start = loop;
    } else {
      // Optional copies, each of which may leave for `next` at once.
      for (int i = node.Min; i < node.Max; ++i) {
        start = Add(TNfaKind::Split, Build(operand, start), next);
      }
    }
    for (int i = 0; i < node.Min; ++i) start = Build(operand, start);
    return start;
  }

  TRegexNfa& nfa_;
  std::unordered_map<const TRegexNode*, std::uint32_t> ofNode_;
  std::map<std::array<unsigned long long, 4>, std::uint32_t> ofSet_;
};

}  // namespace

TRegexNfa BuildRegexNfa(const TRegexNode& root) {
  TRegexNfa nfa;
  nfa.Nodes.reserve(root.Size + 1);
  TBuilder builder(nfa);
  const std::uint32_t accept = builder.Add(TNfaKind::Accept, 0);
  nfa.Start = builder.Build(root, accept);
  return nfa;
}

}  // namespace morvane
