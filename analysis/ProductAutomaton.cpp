/*
 * Explores the pairs of states two automata reach together, then answers backward reachability
 * over the resulting table. ProductOf settles the byte classes first and runs a breadth-first
 * search in which `keys` is both the queue and the list of known pairs, so a pair's place there is
 * its number in the product's tables. PairsLeadingTo needs only the finished table: it turns the
 * steps around and searches back from the target pairs.
 */
#include "analysis/ProductAutomaton.h"

#include <unordered_map>

#include "analysis/ByteClasses.h"

namespace morvane {

TProductAutomaton ProductOf(const TCompiledAutomaton& first,
                            const TCompiledAutomaton& second,
                            std::size_t maxPairs) {
  const std::vector<TByteClass> classes = ByteClasses({&first, &second});
  TProductAutomaton product;
  // Each class is the bytes of one pair of columns.
  product.Weight.assign(classes.size(), 0);
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    for (std::size_t c = 0; c < classes.size(); ++c) {
      if (classes[c].Columns[0] == first.ColumnOf(b) &&
          classes[c].Columns[1] == second.ColumnOf(b)) {
        ++product.Weight[c];
        product.ClassOf[b] = static_cast<std::uint32_t>(c);
        break;
      }
    }
  }
  for (const TByteClass& byteClass : classes) {
    product.Least.push_back(byteClass.Least);
  }

  std::vector<std::uint64_t> keys;
  // Where each pair of states is in `keys`: a plain table while the pairs
  // that could exist are few, a hash table beyond.
  const auto width = static_cast<std::uint64_t>(second.StateCount()) + 1;
  // Each count has one more than the states, for the index 0 beside 1 to StateCount(). With 3 and
  // 4 states, width is 5 and possible is 20, so pair (3, 4) takes the last slot, 3 * 5 + 4 = 19.
  const std::uint64_t possible =
      (static_cast<std::uint64_t>(first.StateCount()) + 1) * width;
  constexpr std::uint64_t kMostTabled = std::uint64_t{1} << 20;
  constexpr std::uint32_t kNotMet = 0xFFFFFFFFu;
  std::vector<std::uint32_t> tabled(
      possible <= kMostTabled ? static_cast<std::size_t>(possible) : 0,
      kNotMet);
  std::unordered_map<std::uint64_t, std::uint32_t> hashed;
  // Gives the number of pair (a, b), appending it when new. `keys` and both acceptance lists grow
  // together here, which keeps their indices equal.
  const auto add = [&](int a, int b) -> std::uint32_t {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
        static_cast<std::uint32_t>(b);
    const auto next = static_cast<std::uint32_t>(keys.size());
    std::uint32_t* slot = nullptr;
    if (!tabled.empty()) {
      slot = &tabled[static_cast<std::size_t>(static_cast<std::uint64_t>(a) *
                                                  width +
                                              static_cast<std::uint64_t>(b))];
    } else {
      // An entry already there is left as it is, so only a new pair reads kNotMet below.
      slot = &hashed.try_emplace(key, kNotMet).first->second;
    }
    if (*slot == kNotMet) {
      *slot = next;
      keys.push_back(key);
      product.FirstAccepts.push_back(EndAccepts(first, a));
      product.SecondAccepts.push_back(EndAccepts(second, b));
    }
    return *slot;
  };
  add(first.StateCount() > 0 ? 1 : kStopped,
      second.StateCount() > 0 ? 1 : kStopped);
  // `keys` grows while this runs, hence the index instead of an iterator. Pair i appends its row
  // on turn i, which is what Step's arithmetic relies on.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Tested once per row, so `keys` may pass maxPairs by up to one row's new pairs before the
    // partial product is dropped.
    if (keys.size() > maxPairs) {
      TProductAutomaton tooLarge;
      tooLarge.TooLarge = true;
      return tooLarge;
    }
    const int a = static_cast<int>(keys[i] >> 32);
    const int b = static_cast<int>(keys[i] & 0xFFFFFFFFu);
    for (const TByteClass& byteClass : classes) {
      product.Next.push_back(add(NextState(first, a, byteClass.Columns[0]),
                                 NextState(second, b, byteClass.Columns[1])));
    }
  }
  return product;
}

std::vector<bool> PairsLeadingTo(const TProductAutomaton& product,
                                 const std::vector<bool>& target) {
  const std::size_t pairs = product.PairCount();
  const std::size_t classes = product.ClassCount();
  // The steps into each pair, in one array: those into pair p at
  // sources[firstSource[p]] up to sources[firstSource[p + 1]].
  std::vector<std::uint32_t> firstSource(pairs + 1, 0);
  // Counts are stored one place late so that the running sum yields starts: 2, 0 and 1 incoming
  // steps give 0, 2, 2, 3.
  for (const std::uint32_t next : product.Next) ++firstSource[next + 1];
  for (std::size_t p = 0; p < pairs; ++p) firstSource[p + 1] += firstSource[p];
  std::vector<std::uint32_t> sources(product.Next.size());
  // A separate write position per pair, since firstSource must stay intact for the search.
  std::vector<std::uint32_t> filled(firstSource.begin(), firstSource.end() - 1);
  for (std::size_t p = 0; p < pairs; ++p) {
    for (std::size_t c = 0; c < classes; ++c) {
      sources[filled[product.Step(p, c)]++] = static_cast<std::uint32_t>(p);
    }
  }
  std::vector<bool> leads(target);
  std::vector<std::uint32_t> queue;
  for (std::size_t p = 0; p < pairs; ++p) {
    if (leads[p]) queue.push_back(static_cast<std::uint32_t>(p));
  }
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (std::uint32_t at = firstSource[queue[i]];
         at < firstSource[queue[i] + 1]; ++at) {
      const std::uint32_t source = sources[at];
      // Marking on entry queues a pair once, even if several classes list it as a source.
      if (!leads[source]) {
        leads[source] = true;
        queue.push_back(source);
      }
    }
  }
  return leads;
}

}  // namespace morvane
