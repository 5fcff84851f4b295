/*
 * Gives each distinct text an id equal to its position in texts_, by one of three routes. Names in
 * the run of state names get theirs by arithmetic, other indexed state names through a table by
 * number, and the rest by hashing with linear probing. Intern tries the run first, then
 * InternOutsideRun, which looks the text up and, if it is new, extends the run or appends it
 * alone.
 */
#include "core/CellTexts.h"

#include <algorithm>
#include <functional>

#include "core/DfaDocument.h"

namespace morvane {
namespace {

// Must be a power of two, which doubling preserves, because SlotMask() is used in place of a
// modulo.
constexpr std::size_t kFirstSlots = 64;

std::size_t HashOf(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

}  // namespace

TCellTexts::TCellTexts() : slots_(kFirstSlots, 0) {
  // This order yields the fixed ids 0 to 3.
  for (std::string_view text :
       {std::string_view(), kError, kAccept, kEndOfString}) {
    AddHashed(text, HashOf(text));
  }
}

TCellTextId TCellTexts::StateNameId(int k) {
  const auto number = static_cast<std::size_t>(k);
  if (k >= 1 && number <= runLength_) return RunId(number);
  return Intern(StateName(k));
}

void TCellTexts::ExpectStates(std::size_t count) {
  expectedStates_ = std::min(count, kIndexedStates);
}

TCellTextId TCellTexts::InternOutsideRun(std::string_view text, std::size_t k) {
  if (k != 0) {
    if (k < stateNameIds_.size() && stateNameIds_[k] != 0) {
      return stateNameIds_[k] - 1;
    }
    if (ExtendRun(k)) return RunId(k);
    // Taken after ExtendRun, which may have appended names before returning false.
    const auto id = static_cast<TCellTextId>(texts_.size());
    texts_.emplace_back(text);
    if (k >= stateNameIds_.size()) stateNameIds_.resize(k + 1, 0);
    stateNameIds_[k] = id + 1;
    return id;
  }
  const std::size_t hash = HashOf(text);
  for (std::size_t slot = hash & SlotMask();; slot = (slot + 1) & SlotMask()) {
    if (slots_[slot] == 0) return AddHashed(text, hash);
    if (texts_[slots_[slot] - 1] == text) return slots_[slot] - 1;
  }
}

bool TCellTexts::ExtendRun(std::size_t k) {
  if (runLength_ == 0) runFirst_ = static_cast<TCellTextId>(texts_.size());
  // With "State 1" to "State 3" at ids 4 to 6, another text taking id 7 ends the run's growth, as
  // "State 4" would need that id.
  if (RunId(runLength_ + 1) != texts_.size() ||
      k > std::max(runLength_ + 1, expectedStates_)) {
    return false;
  }
  // A name added outside the run keeps its id, so the run stops before it.
  while (runLength_ < k) {
    const std::size_t next = runLength_ + 1;
    if (next < stateNameIds_.size() && stateNameIds_[next] != 0) return false;
    texts_.push_back(StateName(static_cast<int>(next)));
    runLength_ = next;
  }
  return true;
}

TCellTextId TCellTexts::AddHashed(std::string_view text, std::size_t hash) {
  const auto id = static_cast<TCellTextId>(texts_.size());
  texts_.emplace_back(text);
  Place(id, hash);
  ++hashedCount_;
  // The 33rd text gives 66 > 64, so 64 slots become 128; the empty slots are what end a probe.
  if (2 * hashedCount_ > slots_.size()) Grow();
  return id;
}

void TCellTexts::Place(TCellTextId id, std::size_t hash) {
  std::size_t slot = hash & SlotMask();
  while (slots_[slot] != 0) slot = (slot + 1) & SlotMask();
  slots_[slot] = id + 1;
}

void TCellTexts::Grow() {
  std::vector<TCellTextId> grown(2 * slots_.size(), 0);
  slots_.swap(grown);
  for (std::size_t id = 0; id < texts_.size(); ++id) {
    if (IndexedStateNumber(texts_[id]) != 0) continue;
    Place(static_cast<TCellTextId>(id), HashOf(texts_[id]));
  }
}

}  // namespace morvane
