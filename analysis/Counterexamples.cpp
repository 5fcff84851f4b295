// The strings of each kind are listed one length at a time. For a length n
// the search needs to know, for every pair of states and every m <= n,
// whether some string of exactly m more bytes leads from that pair to a
// pair of the kind; with that it walks the strings of length n in byte
// order and never enters a prefix that leads nowhere, so each string
// listed costs n steps over the classes.
#include <algorithm>
#include <cstdint>

#include "analysis/Feedback.h"
#include "analysis/ProductAutomaton.h"

namespace morvane {
namespace {

// The most pairs times lengths whose "reaches the kind in exactly m
// bytes" is held at once: 32 MB.
constexpr std::size_t kMaxHeldReach = std::size_t{1} << 25;

// Whether `product`'s pairs from which some string leads to a pair of the
// kind form a graph without cycles, and so a finite language; and how
// many such pairs there are.
struct TLiveness {
  std::size_t Live = 0;
  bool Finite = true;
};

TLiveness LivenessOf(const TProductAutomaton& product,
                     const std::vector<bool>& target) {
  const std::size_t pairs = product.PairCount();
  const std::size_t classes = product.ClassCount();
  const std::vector<bool> live = PairsLeadingTo(product, target);
  TLiveness liveness{
      static_cast<std::size_t>(std::count(live.begin(), live.end(), true)),
      true};
  // Kahn's order over the live pairs: a cycle leaves some unremoved.
  std::vector<std::size_t> into(pairs, 0);
  for (std::size_t p = 0; p < pairs; ++p) {
    if (!live[p]) continue;
    for (std::size_t c = 0; c < classes; ++c) {
      if (live[product.Step(p, c)]) ++into[product.Step(p, c)];
    }
  }
  std::vector<std::uint32_t> ready;
  for (std::size_t p = 0; p < pairs; ++p) {
    if (live[p] && into[p] == 0) ready.push_back(static_cast<std::uint32_t>(p));
  }
  std::size_t removed = 0;
  while (!ready.empty()) {
    const std::uint32_t p = ready.back();
    ready.pop_back();
    ++removed;
    for (std::size_t c = 0; c < classes; ++c) {
      const std::uint32_t next = product.Step(p, c);
      if (live[next] && --into[next] == 0) ready.push_back(next);
    }
  }
  liveness.Finite = removed == liveness.Live;
  return liveness;
}

// The strings of exactly `length` bytes in byte order whose run ends in a
// pair for which reach[0] holds, appended to `found` until it holds `k`.
// reach[m][p]: some string of m bytes leads from p to such a pair.
void AppendStringsOfLength(const TProductAutomaton& product,
                           const std::vector<std::vector<std::uint8_t>>& reach,
                           std::size_t length, std::size_t k,
                           std::vector<std::string>& found) {
  std::string path;
  std::vector<std::uint32_t> at{0};
  std::vector<std::size_t> nextClass{0};
  while (!at.empty() && found.size() < k) {
    const std::size_t depth = path.size();
    if (depth == length) {
      found.push_back(path);
    } else {
      const std::vector<std::uint8_t>& onward = reach[length - depth - 1];
      std::size_t& c = nextClass.back();
      while (c < product.ClassCount() && !onward[product.Step(at.back(), c)]) {
        ++c;
      }
      if (c < product.ClassCount()) {
        const std::uint32_t next = product.Step(at.back(), c);
        path.push_back(static_cast<char>(product.Least[c]));
        ++c;
        at.push_back(next);
        nextClass.push_back(0);
        continue;
      }
    }
    at.pop_back();
    nextClass.pop_back();
    if (!path.empty()) path.pop_back();
  }
}

// The first `k` strings, shortest first then in byte order, whose run ends
// in a pair for which `target` holds.
std::vector<std::string> FirstStrings(const TProductAutomaton& product,
                                      const std::vector<bool>& target,
                                      std::size_t k) {
  std::vector<std::string> found;
  if (k == 0) return found;
  const TLiveness liveness = LivenessOf(product, target);
  if (liveness.Live == 0) return found;
  const std::size_t pairs = product.PairCount();
  // A finite language's strings are shorter than its live pairs.
  const std::size_t longest =
      liveness.Finite ? liveness.Live - 1 : kMaxHeldReach / pairs - 1;
  std::vector<std::vector<std::uint8_t>> reach{
      std::vector<std::uint8_t>(target.begin(), target.end())};
  for (std::size_t length = 0; length <= longest; ++length) {
    if (length > 0) {
      const std::vector<std::uint8_t>& shorter = reach.back();
      std::vector<std::uint8_t> longer(pairs, 0);
      const std::uint32_t* step = product.Next.data();
      const std::size_t classes = product.ClassCount();
      for (std::size_t p = 0; p < pairs; ++p, step += classes) {
        for (std::size_t c = 0; c < classes && longer[p] == 0; ++c) {
          longer[p] = shorter[step[c]];
        }
      }
      reach.push_back(std::move(longer));
    }
    if (!reach[length][0]) continue;
    AppendStringsOfLength(product, reach, length, k, found);
    if (found.size() == k) break;
  }
  return found;
}

}  // namespace

TCounterexamples Counterexamples(const TCompiledAutomaton& file,
                                 const TCompiledAutomaton& reference,
                                 std::size_t k, std::size_t maxPairs) {
  const TProductAutomaton product = ProductOf(file, reference, maxPairs);
  TCounterexamples result;
  if (product.TooLarge) {
    result.TooLarge = true;
    return result;
  }
  std::vector<bool> fileOnly(product.PairCount());
  std::vector<bool> referenceOnly(product.PairCount());
  for (std::size_t p = 0; p < product.PairCount(); ++p) {
    fileOnly[p] = product.FirstAccepts[p] && !product.SecondAccepts[p];
    referenceOnly[p] = !product.FirstAccepts[p] && product.SecondAccepts[p];
  }
  result.FileOnly = FirstStrings(product, fileOnly, k);
  result.ReferenceOnly = FirstStrings(product, referenceOnly, k);
  return result;
}

}  // namespace morvane
