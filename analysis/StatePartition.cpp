// Representation. The automaton is made complete by its stopped state 0,
// which every class leads back to 0, so every state has one edge per
// class. The edges are kept reversed, grouped by target and class:
// predecessors[first[t * k + c] .. first[t * k + c + 1]) are the states
// that class c leads to t. A block is taken up for its classes one after
// another, so for each of its states these groups lie side by side and
// stay in cache from one class to the next.
//
// The partition keeps the states in one array, each block a range of it;
// the states of a block marked during a split move to the front of its
// range, so a split is a cut of the range and costs only the marked
// states. The work list holds blocks, each with the classes it is still
// to split by as a row of bits, so it takes a bit per block and class.
#include "StatePartition.h"

#include <algorithm>
#include <cstddef>

namespace morvane {
namespace {

class TPartition {
 public:
  explicit TPartition(std::size_t states)
      : elements_(states), slots_(states) {}

  // Makes the accepting states block 0 and the others block 1 (or one
  // block when either group is empty); the number of blocks.
  std::size_t Start(const std::vector<bool>& accepting) {
    std::size_t front = 0;
    std::size_t back = elements_.size();
    for (std::size_t s = 0; s < elements_.size(); ++s) {
      const std::size_t at = accepting[s] ? front++ : --back;
      elements_[at] = static_cast<std::uint32_t>(s);
      slots_[s].Location = static_cast<std::uint32_t>(at);
    }
    if (front == 0 || front == elements_.size()) {
      blocks_.push_back({0, static_cast<std::uint32_t>(elements_.size()), 0});
      return 1;
    }
    blocks_.push_back({0, static_cast<std::uint32_t>(front), 0});
    blocks_.push_back({static_cast<std::uint32_t>(front),
                       static_cast<std::uint32_t>(elements_.size()),
                       static_cast<std::uint32_t>(front)});
    for (std::size_t at = front; at < elements_.size(); ++at) {
      slots_[elements_[at]].Block = 1;
    }
    return 2;
  }

  [[nodiscard]] std::size_t BlockCount() const { return blocks_.size(); }
  [[nodiscard]] std::uint32_t Size(std::uint32_t block) const {
    return blocks_[block].End - blocks_[block].First;
  }
  [[nodiscard]] const std::uint32_t* Begin(std::uint32_t block) const {
    return elements_.data() + blocks_[block].First;
  }
  [[nodiscard]] const std::uint32_t* End(std::uint32_t block) const {
    return elements_.data() + blocks_[block].End;
  }

  // Marks `state`; a block's first mark puts the block on `touched`. A
  // block of one state cannot split, so its state is left alone.
  void Mark(std::uint32_t state, std::vector<std::uint32_t>& touched) {
    TSlot& slot = slots_[state];
    TBlock& b = blocks_[slot.Block];
    if (slot.Location < b.Marked || b.End - b.First == 1) return;
    if (b.Marked == b.First) touched.push_back(slot.Block);
    const std::uint32_t other = elements_[b.Marked];
    elements_[slot.Location] = other;
    elements_[b.Marked] = state;
    slots_[other].Location = slot.Location;
    slot.Location = b.Marked;
    ++b.Marked;
  }

  // Cuts the marked states of `block` off into a new block, which it
  // returns; `block` itself when every state was marked (then nothing
  // changes). Clears the marks.
  std::uint32_t SplitMarked(std::uint32_t block) {
    TBlock& b = blocks_[block];
    const std::uint32_t cut = b.Marked;
    b.Marked = b.First;
    if (cut == b.End) return block;
    const auto fresh = static_cast<std::uint32_t>(blocks_.size());
    const TBlock marked{b.First, cut, b.First};
    b.First = cut;
    b.Marked = cut;
    blocks_.push_back(marked);
    for (std::uint32_t at = marked.First; at < marked.End; ++at) {
      slots_[elements_[at]].Block = fresh;
    }
    return fresh;
  }

  std::vector<std::uint32_t> TakeBlocks() const {
    std::vector<std::uint32_t> blocks(slots_.size());
    for (std::size_t s = 0; s < slots_.size(); ++s) blocks[s] = slots_[s].Block;
    return blocks;
  }

 private:
  struct TBlock {
    std::uint32_t First;
    std::uint32_t End;
    std::uint32_t Marked;  // [First, Marked) are marked
  };

  // A state's block and its place in elements_, side by side, since a mark
  // reads both.
  struct TSlot {
    std::uint32_t Block = 0;
    std::uint32_t Location = 0;
  };

  std::vector<std::uint32_t> elements_;
  std::vector<TSlot> slots_;
  std::vector<TBlock> blocks_;
};

}  // namespace

std::vector<std::uint32_t> EquivalentStateBlocks(
    const TByteAutomaton& automaton) {
  const std::size_t n = automaton.StateCount() + 1;
  const std::size_t k = automaton.ClassCount;

  // Counted, summed to where each group ends, then filled from the ends
  // backwards, which leaves each entry where its group starts.
  std::vector<std::uint32_t> first(k * n + 1, 0);
  for (std::size_t s = 0; s < n; ++s) {
    for (std::size_t c = 0; c < k; ++c) ++first[automaton.Next[s * k + c] * k + c];
  }
  for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
  std::vector<std::uint32_t> predecessors(k * n);
  for (std::size_t s = n; s-- > 0;) {
    for (std::size_t c = 0; c < k; ++c) {
      predecessors[--first[automaton.Next[s * k + c] * k + c]] =
          static_cast<std::uint32_t>(s);
    }
  }

  TPartition partition(n);
  if (partition.Start(automaton.Accepting) == 1) return partition.TakeBlocks();

  // The work list: the blocks with a class waiting, each once, and for
  // block b the classes waiting[b * k ..]. Blocks never exceed states.
  std::vector<bool> waiting(n * k, false);
  std::vector<bool> listed(n, false);
  std::vector<std::uint32_t> work;
  const auto add = [&](std::uint32_t block, std::size_t c) {
    waiting[block * k + c] = true;
    if (!listed[block]) {
      listed[block] = true;
      work.push_back(block);
    }
  };
  const std::uint32_t smaller = partition.Size(0) <= partition.Size(1) ? 0 : 1;
  for (std::size_t c = 0; c < k; ++c) add(smaller, c);

  std::vector<std::uint32_t> splitter;
  std::vector<std::uint32_t> touched;
  // Once every state has a block of its own nothing is left to split.
  while (!work.empty() && partition.BlockCount() < n) {
    const std::uint32_t block = work.back();
    work.pop_back();
    listed[block] = false;
    for (std::size_t c = 0; c < k; ++c) {
      if (!waiting[block * k + c]) continue;
      waiting[block * k + c] = false;
      // Marking reorders blocks, the splitter's own among them, so its
      // states are copied before any is marked.
      splitter.assign(partition.Begin(block), partition.End(block));
      for (const std::uint32_t t : splitter) {
        const std::size_t edge = t * k + c;
        for (std::uint32_t i = first[edge]; i < first[edge + 1]; ++i) {
          partition.Mark(predecessors[i], touched);
        }
      }
      for (const std::uint32_t x : touched) {
        const std::uint32_t y = partition.SplitMarked(x);
        if (y == x) continue;
        const std::uint32_t less =
            partition.Size(y) <= partition.Size(x) ? y : x;
        for (std::size_t d = 0; d < k; ++d) {
          add(waiting[x * k + d] ? y : less, d);
        }
      }
      touched.clear();
    }
  }
  return partition.TakeBlocks();
}

}  // namespace morvane
