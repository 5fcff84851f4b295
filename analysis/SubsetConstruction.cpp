// The subset construction. A state of the result is the set of Byte nodes
// of the expression's automaton that a run may stand before, together with
// whether the run may end there; two runs that agree on both agree on every
// continuation, so the pair is the state's key.
//
// Keys are kept in one array of words: a flag word (bit 0 accepting, bit 1
// the set written as a bit mask), then the set, as its sorted node numbers
// when that is shorter, or as a bit mask of every Byte node. The choice
// depends on the set alone, so equal keys are equal words. An open
// addressing table over the keys finds a state met before.
//
// A step from a state reads each class its Byte nodes read and gathers the
// nodes reachable after them. With few Byte nodes (kMaxKeptFollows), what
// each one reaches is found once and kept as a bit mask, and a step is a
// union of masks; with more, the masks would not fit, and each step walks
// the automaton's nodes afresh, in time linear in the nodes it meets.
#include "analysis/SubsetConstruction.h"

#include <algorithm>
#include <array>
#include <vector>

namespace morvane {
namespace {

using TNfaKind = TRegexNfa::TKind;

// The classes of alike bytes for the automaton's byte sets, numbered by
// their least byte.
void SplitBytes(const TRegexNfa& nfa, TByteAutomaton& automaton) {
  std::array<std::uint32_t, 256> classOf{};
  std::uint32_t count = 1;
  std::vector<std::int64_t> split;
  for (const TByteSet& set : nfa.Sets) {
    split.assign(2 * static_cast<std::size_t>(count), -1);
    std::uint32_t next = 0;
    for (std::size_t b = 0; b < 256; ++b) {
      std::int64_t& id = split[2 * classOf[b] + (set.test(b) ? 1 : 0)];
      if (id < 0) id = next++;
      classOf[b] = static_cast<std::uint32_t>(id);
    }
    count = next;
  }
  std::vector<std::int64_t> byLeast(count, -1);
  std::uint32_t next = 0;
  for (std::size_t b = 0; b < 256; ++b) {
    std::int64_t& id = byLeast[classOf[b]];
    if (id < 0) id = next++;
    automaton.ClassOf[b] = static_cast<std::uint32_t>(id);
  }
  automaton.ClassCount = count;
}

class TSubsetConstruction {
 public:
  TSubsetConstruction(const TRegexNfa& nfa, TRegexBounds bounds)
      : nfa_(nfa), bounds_(bounds), stamps_(nfa.Nodes.size(), 0) {
    SplitBytes(nfa, automaton_);
    byteNumber_.assign(nfa.Nodes.size(), 0);
    for (std::uint32_t n = 0; n < nfa.Nodes.size(); ++n) {
      if (nfa.Nodes[n].Kind != TNfaKind::Byte) continue;
      byteNumber_[n] = static_cast<std::uint32_t>(byteNodes_.size());
      byteNodes_.push_back(n);
    }
    maskWords_ = 2 * std::max<std::size_t>(1, (byteNodes_.size() + 63) / 64);
    followsKept_ = byteNodes_.size() <= bounds.KeptFollows;
    if (followsKept_) {
      followWords_ = maskWords_ / 2;
      follows_.assign(byteNodes_.size() * followWords_, 0);
      followKnown_.assign(byteNodes_.size(), false);
      followAccepts_.assign(byteNodes_.size(), false);
      setUnions_.assign(nfa.Sets.size() * followWords_, 0);
      setAccepts_.assign(nfa.Sets.size(), false);
      setTouched_.assign(nfa.Sets.size(), false);
    }
    classesOfSet_.resize(nfa.Sets.size());
    for (std::size_t s = 0; s < nfa.Sets.size(); ++s) {
      std::vector<bool> seen(automaton_.ClassCount, false);
      for (std::size_t b = 0; b < 256; ++b) {
        const std::uint32_t c = automaton_.ClassOf[b];
        if (nfa.Sets[s].test(b) && !seen[c]) {
          seen[c] = true;
          classesOfSet_[s].push_back(c);
        }
      }
    }
    automaton_.Next.assign(automaton_.ClassCount, 0);  // the stopped row
    buckets_.resize(automaton_.ClassCount);
    if (followsKept_) {
      classUnions_.assign(automaton_.ClassCount * followWords_, 0);
      classAccepts_.assign(automaton_.ClassCount, false);
      classTouched_.assign(automaton_.ClassCount, false);
    }
    offsets_.push_back(0);  // state 0, the stopped run, has no key
    offsets_.push_back(0);
  }

  TSubsetResult Run() {
    seeds_.assign(1, nfa_.Start);
    Close(true);
    if (!Add()) return {std::nullopt, subsetsFull_};
    std::vector<std::uint32_t> members;
    for (std::uint32_t state = 1; state <= automaton_.StateCount(); ++state) {
      Members(state, members);
      const bool stepped = followsKept_ ? StepByFollows(state, members)
                                        : StepByWalks(state, members);
      if (!stepped) return {std::nullopt, subsetsFull_};
    }
    return {std::move(automaton_), false};
  }

 private:
  // The targets of `state`, whose Byte nodes are `members`, for each class
  // a member reads, by walking from the nodes after those members; false
  // when a new target would pass a bound.
  bool StepByWalks(std::uint32_t state,
                   const std::vector<std::uint32_t>& members) {
    for (const std::uint32_t number : members) {
      const TRegexNfa::TNode& node = nfa_.Nodes[byteNodes_[number]];
      for (const std::uint32_t c : classesOfSet_[node.Set]) {
        if (buckets_[c].empty()) touched_.push_back(c);
        buckets_[c].push_back(node.Out);
      }
    }
    std::sort(touched_.begin(), touched_.end());
    for (const std::uint32_t c : touched_) {
      seeds_.swap(buckets_[c]);
      buckets_[c].clear();
      Close(false);
      if (!SetTarget(state, c)) return false;
    }
    touched_.clear();
    return true;
  }

  // The same by the kept follow masks: the members' masks are joined per
  // byte set first, then per class, so a class that many sets hold costs a
  // union per set rather than per member.
  bool StepByFollows(std::uint32_t state,
                     const std::vector<std::uint32_t>& members) {
    const std::size_t words = followWords_;
    for (const std::uint32_t number : members) {
      const std::uint32_t set = nfa_.Nodes[byteNodes_[number]].Set;
      if (!setTouched_[set]) {
        setTouched_[set] = true;
        touchedSets_.push_back(set);
        std::fill_n(
            setUnions_.begin() + static_cast<std::ptrdiff_t>(set * words),
            words, 0);
        setAccepts_[set] = false;
      }
      if (Join(setUnions_.data() + set * words, number)) {
        setAccepts_[set] = true;
      }
    }
    for (const std::uint32_t set : touchedSets_) {
      setTouched_[set] = false;
      for (const std::uint32_t c : classesOfSet_[set]) {
        if (!classTouched_[c]) {
          classTouched_[c] = true;
          touched_.push_back(c);
          std::fill_n(
              classUnions_.begin() + static_cast<std::ptrdiff_t>(c * words),
              words, 0);
          classAccepts_[c] = false;
        }
        for (std::size_t w = 0; w < words; ++w) {
          classUnions_[c * words + w] |= setUnions_[set * words + w];
        }
        classAccepts_[c] = classAccepts_[c] || setAccepts_[set];
      }
    }
    touchedSets_.clear();
    std::sort(touched_.begin(), touched_.end());
    for (const std::uint32_t c : touched_) {
      classTouched_[c] = false;
      closed_.clear();
      for (std::size_t w = 0; w < words; ++w) {
        for (std::uint64_t bits = classUnions_[c * words + w]; bits != 0;
             bits &= bits - 1) {
          closed_.push_back(static_cast<std::uint32_t>(
              w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))));
        }
      }
      MakeKey(classAccepts_[c]);
      if (!SetTarget(state, c)) return false;
    }
    touched_.clear();
    return true;
  }

  // Adds to `mask` the Byte nodes that reading a byte at Byte node
  // `number` reaches, and tells whether the accepting node is reached too.
  // What each Byte node reaches is found once and kept, so a step
  // is a union of masks; an expression that repeats many optional parts in
  // a row would otherwise walk the same nodes at every step.
  bool Join(std::uint64_t* mask, std::uint32_t number) {
    const std::size_t words = followWords_;
    if (!followKnown_[number]) {
      seeds_.assign(1, nfa_.Nodes[byteNodes_[number]].Out);
      followAccepts_[number] = Reach(false);
      for (const std::uint32_t reached : closed_) {
        follows_[number * words + reached / 64] |= 1ULL << (reached % 64);
      }
      followKnown_[number] = true;
    }
    const std::uint64_t* follow = follows_.data() + number * words;
    for (std::size_t w = 0; w < words; ++w) mask[w] |= follow[w];
    return followAccepts_[number];
  }

  // Makes key_'s state (a new one if none has it, 0 for an empty key) the
  // target of `state` on class `c`; false when a new one would pass a
  // bound.
  bool SetTarget(std::uint32_t state, std::uint32_t c) {
    std::uint32_t target = 0;
    if (!key_.empty()) {
      target = Find();
      if (target == 0) {
        if (!Add()) return false;
        target = static_cast<std::uint32_t>(automaton_.StateCount());
      }
    }
    automaton_
        .Next[static_cast<std::size_t>(state) * automaton_.ClassCount + c] =
        target;
    return true;
  }
  // Everything reachable from seeds_ without reading, into key_: empty when
  // the run can only stop.
  void Close(bool atStart) { MakeKey(Reach(atStart)); }

  // The Byte nodes reachable from seeds_ without reading, into closed_,
  // and whether the accepting node is. Begin is passed only when
  // `atStart`; what lies past an End is followed only to see whether it
  // accepts, since no byte may come after it.
  bool Reach(bool atStart) {
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      stamp_ = 1;
    }
    closed_.clear();
    bool accepts = false;
    afterEnd_.clear();
    std::vector<std::uint32_t>& stack = seeds_;
    for (int phase = 0; phase < 2; ++phase) {
      if (phase == 1) stack.swap(afterEnd_);
      while (!stack.empty()) {
        const std::uint32_t n = stack.back();
        stack.pop_back();
        if (stamps_[n] == stamp_) continue;
        stamps_[n] = stamp_;
        const TRegexNfa::TNode& node = nfa_.Nodes[n];
        switch (node.Kind) {
          case TNfaKind::Byte:
            if (phase == 0) closed_.push_back(byteNumber_[n]);
            break;
          case TNfaKind::Split:
            stack.push_back(node.Other);
            stack.push_back(node.Out);
            break;
          case TNfaKind::Begin:
            if (atStart) stack.push_back(node.Out);
            break;
          case TNfaKind::End:
            (phase == 0 ? afterEnd_ : stack).push_back(node.Out);
            break;
          case TNfaKind::Accept:
            accepts = true;
            break;
        }
      }
    }
    return accepts;
  }

  // The key of closed_ and `accepts` into key_; empty when the run can
  // only stop.
  void MakeKey(bool accepts) {
    key_.clear();
    if (closed_.empty() && !accepts) return;
    const bool asMask = closed_.size() >= maskWords_;
    key_.push_back((accepts ? 1U : 0U) | (asMask ? 2U : 0U));
    if (!asMask) {
      // Short, so sorted at little cost; a mask needs no order.
      std::sort(closed_.begin(), closed_.end());
      key_.insert(key_.end(), closed_.begin(), closed_.end());
      return;
    }
    key_.resize(1 + maskWords_, 0);
    for (const std::uint32_t number : closed_) {
      key_[1 + number / 32] |= 1U << (number % 32);
    }
  }

  // The Byte nodes of `state`'s key.
  void Members(std::uint32_t state, std::vector<std::uint32_t>& members) const {
    members.clear();
    const std::uint32_t* key = subsets_.data() + offsets_[state];
    const std::uint32_t length = offsets_[state + 1] - offsets_[state];
    if (length == 0) return;  // a start state that can only stop
    if ((key[0] & 2U) == 0) {
      members.assign(key + 1, key + length);
      return;
    }
    for (std::uint32_t w = 1; w < length; ++w) {
      for (std::uint32_t bits = key[w]; bits != 0; bits &= bits - 1) {
        members.push_back((w - 1) * 32 +
                          static_cast<std::uint32_t>(__builtin_ctz(bits)));
      }
    }
  }

  // Every bit of every word reaches the low bits that pick a slot.
  static std::size_t Hash(const std::uint32_t* words, std::size_t length) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ length;
    for (std::size_t i = 0; i < length; ++i) {
      h = (h ^ words[i]) * 0xff51afd7ed558ccdULL;
      h ^= h >> 32;
    }
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
  }

  bool SameKey(std::uint32_t state) const {
    const std::uint32_t length = offsets_[state + 1] - offsets_[state];
    return length == key_.size() &&
           std::equal(key_.begin(), key_.end(),
                      subsets_.begin() + offsets_[state]);
  }

  // A slot of the table: the state in the low half, the high half of its
  // key's hash above, so most keys that differ are told apart without
  // reading them.
  static std::uint64_t Slot(std::size_t hash, std::uint32_t state) {
    return (static_cast<std::uint64_t>(hash) & ~0xffffffffULL) | state;
  }

  // The state whose key is key_, or 0 when none has it yet.
  std::uint32_t Find() const {
    if (table_.empty()) return 0;
    const std::size_t hash = Hash(key_.data(), key_.size());
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t entry = table_[slot];
      const auto state = static_cast<std::uint32_t>(entry);
      if (state == 0) return 0;
      if (entry == Slot(hash, state) && SameKey(state)) return state;
    }
  }

  void Insert(std::uint32_t state) {
    const std::size_t mask = table_.size() - 1;
    const std::uint32_t* key = subsets_.data() + offsets_[state];
    const std::size_t hash = Hash(key, offsets_[state + 1] - offsets_[state]);
    std::size_t slot = hash & mask;
    while (table_[slot] != 0) slot = (slot + 1) & mask;
    table_[slot] = Slot(hash, state);
  }

  // Makes key_ a new state, or says that it would pass a bound.
  bool Add() {
    const std::size_t states = automaton_.StateCount() + 1;
    const std::size_t classes = automaton_.ClassCount;
    if (states > bounds_.Cells / classes) return false;
    if (subsets_.size() + key_.size() > bounds_.SubsetWords) {
      subsetsFull_ = true;
      return false;
    }
    subsets_.insert(subsets_.end(), key_.begin(), key_.end());
    offsets_.push_back(static_cast<std::uint32_t>(subsets_.size()));
    automaton_.Accepting.push_back(!key_.empty() && (key_[0] & 1U) != 0);
    automaton_.Next.resize(automaton_.Next.size() + classes, 0);
    const auto state = static_cast<std::uint32_t>(states);
    if (2 * states > table_.size()) {
      // A power of two, at most half full.
      table_.assign(std::max<std::size_t>(64, 2 * table_.size()), 0);
      for (std::uint32_t s = 1; s <= state; ++s) Insert(s);
    } else {
      Insert(state);
    }
    return true;
  }

  const TRegexNfa& nfa_;
  const TRegexBounds bounds_;
  TByteAutomaton automaton_;
  std::vector<std::uint32_t> byteNodes_;   // Byte node by its number
  std::vector<std::uint32_t> byteNumber_;  // number of each Byte node
  std::size_t maskWords_ = 2;              // words of a set as a bit mask
  std::vector<std::vector<std::uint32_t>> classesOfSet_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> seeds_, afterEnd_, closed_, key_, touched_;
  // By class: the nodes after the Byte nodes that read it.
  std::vector<std::vector<std::uint32_t>> buckets_;
  // What each Byte node reaches, kept when there are few of them, and the
  // unions of a step by byte set and by class, followWords_ words each.
  bool followsKept_ = false;
  std::size_t followWords_ = 0;
  std::vector<std::uint64_t> follows_;
  std::vector<bool> followKnown_, followAccepts_;
  std::vector<std::uint64_t> setUnions_, classUnions_;
  std::vector<bool> setAccepts_, setTouched_, classAccepts_, classTouched_;
  std::vector<std::uint32_t> touchedSets_;
  std::vector<std::uint32_t> subsets_;  // every state's key, one after another
  std::vector<std::uint32_t>
      offsets_;  // state s's key: [offsets_[s], offsets_[s+1])
  std::vector<std::uint64_t> table_;  // states by key hash, 0 for free
  bool subsetsFull_ = false;
};

}  // namespace

TSubsetResult Determinize(const TRegexNfa& nfa, TRegexBounds bounds) {
  return TSubsetConstruction(nfa, bounds).Run();
}

}  // namespace morvane
