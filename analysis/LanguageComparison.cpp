// The pairs reached are kept in one array in the order they were found,
// which is also the search's queue: pair i was reached from pair
// parents[i] on byte bytes[i]. Breadth-first order with classes tried by
// increasing least byte finds the pairs of each depth in the byte order of
// the least string that reaches them, so the first differing pair found
// carries the least among the shortest differing strings. A hash table of
// indices into that array tells whether a pair was reached before.
#include "analysis/LanguageComparison.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/ByteClasses.h"

namespace morvane {
namespace {

using TPairKey = std::uint64_t;

TPairKey Key(int first, int second) {
  return (static_cast<TPairKey>(static_cast<std::uint32_t>(first)) << 32) |
         static_cast<std::uint32_t>(second);
}
int FirstOf(TPairKey key) { return static_cast<int>(key >> 32); }
int SecondOf(TPairKey key) { return static_cast<int>(key & 0xFFFFFFFFu); }

// The pairs reached, and a set over them by open addressing.
class TReachedPairs {
 public:
  TReachedPairs() : slots_(1024, kEmpty) {}

  [[nodiscard]] std::size_t Size() const { return keys_.size(); }
  [[nodiscard]] TPairKey KeyAt(std::size_t i) const { return keys_[i]; }
  [[nodiscard]] std::uint32_t ParentOf(std::size_t i) const {
    return parents_[i];
  }
  [[nodiscard]] unsigned char ByteOf(std::size_t i) const { return bytes_[i]; }

  // Adds `key`, reached from pair `parent` on `byte`, unless it was
  // reached before; true when it is new.
  bool Add(TPairKey key, std::uint32_t parent, unsigned char byte) {
    std::size_t slot = SlotFor(key);
    if (slots_[slot] != kEmpty) return false;
    slots_[slot] = static_cast<std::uint32_t>(keys_.size());
    keys_.push_back(key);
    parents_.push_back(parent);
    bytes_.push_back(byte);
    if (keys_.size() * 2 > slots_.size()) Grow();
    return true;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  static std::size_t Hash(TPairKey key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
  }

  // The slot that holds `key`, or the empty slot where it belongs.
  std::size_t SlotFor(TPairKey key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == kEmpty || keys_[slots_[slot]] == key) return slot;
    }
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, kEmpty);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      slots_[SlotFor(keys_[i])] = static_cast<std::uint32_t>(i);
    }
  }

  std::vector<std::uint32_t> slots_;
  std::vector<TPairKey> keys_;
  std::vector<std::uint32_t> parents_;
  std::vector<unsigned char> bytes_;
};

std::string PathTo(const TReachedPairs& pairs, std::size_t i) {
  std::string path;
  for (; i != 0; i = pairs.ParentOf(i))
    path += static_cast<char>(pairs.ByteOf(i));
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

TLanguageComparison CompareLanguages(const TCompiledAutomaton& first,
                                     const TCompiledAutomaton& second,
                                     std::size_t maxPairs) {
  const std::vector<TByteClass> classes = ByteClasses({&first, &second});
  const auto differs = [&](int a, int b) {
    return EndAccepts(first, a) != EndAccepts(second, b);
  };
  const int startFirst = first.StateCount() > 0 ? 1 : kStopped;
  const int startSecond = second.StateCount() > 0 ? 1 : kStopped;

  TLanguageComparison result;
  TReachedPairs pairs;
  pairs.Add(Key(startFirst, startSecond), 0, 0);
  if (differs(startFirst, startSecond)) {
    result.Verdict = TComparisonVerdict::Differs;
    result.PairsReached = 1;
    return result;
  }
  for (std::size_t i = 0; i < pairs.Size(); ++i) {
    const int a = FirstOf(pairs.KeyAt(i));
    const int b = SecondOf(pairs.KeyAt(i));
    for (const TByteClass& byteClass : classes) {
      const int nextA = NextState(first, a, byteClass.Columns[0]);
      const int nextB = NextState(second, b, byteClass.Columns[1]);
      // Two stopped runs reject whatever follows.
      if (nextA == kStopped && nextB == kStopped) continue;
      if (!pairs.Add(Key(nextA, nextB), static_cast<std::uint32_t>(i),
                     byteClass.Least)) {
        continue;
      }
      result.PairsReached = pairs.Size();
      if (differs(nextA, nextB)) {
        result.Verdict = TComparisonVerdict::Differs;
        result.Witness = PathTo(pairs, pairs.Size() - 1);
        return result;
      }
      if (pairs.Size() > maxPairs) {
        result.Verdict = TComparisonVerdict::TooLarge;
        return result;
      }
    }
  }
  result.PairsReached = pairs.Size();
  return result;
}

}  // namespace morvane
