#include "core/CellTexts.h"

#include <functional>

#include "core/DfaDocument.h"

namespace morvane {
namespace {

// States numbered up to this are found by number; a table this tall holds
// 2^23 rows, half the cells the largest file may bring with one column.
constexpr std::size_t kIndexedStates = std::size_t{1} << 23;

constexpr std::size_t kFirstSlots = 64;

std::size_t HashOf(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

// k when `text` is exactly StateName(k) for 1 <= k <= kIndexedStates; 0
// otherwise ("State 07", "State +7" and "state 7" are other texts).
std::size_t IndexedStateNumber(std::string_view text) {
  if (text.size() <= kStatePrefix.size() ||
      text.size() > kStatePrefix.size() + 7 ||
      !text.starts_with(kStatePrefix) || text[kStatePrefix.size()] == '0') {
    return 0;
  }
  std::size_t k = 0;
  for (char c : text.substr(kStatePrefix.size())) {
    if (c < '0' || c > '9') return 0;
    k = k * 10 + static_cast<std::size_t>(c - '0');
  }
  return k <= kIndexedStates ? k : 0;
}

}  // namespace

TCellTexts::TCellTexts() : slots_(kFirstSlots, 0) {
  for (std::string_view text :
       {std::string_view(), kError, kAccept, kEndOfString}) {
    Add(text, HashOf(text));
  }
}

TCellTextId TCellTexts::Intern(std::string_view text) {
  const std::size_t k = IndexedStateNumber(text);
  if (k != 0 && k < stateNameIds_.size() && stateNameIds_[k] != 0) {
    return stateNameIds_[k] - 1;
  }
  const std::size_t hash = HashOf(text);
  TCellTextId id = 0;
  for (std::size_t slot = hash & SlotMask();; slot = (slot + 1) & SlotMask()) {
    if (slots_[slot] == 0) {
      id = Add(text, hash);
      break;
    }
    if (texts_[slots_[slot] - 1] == text) {
      id = slots_[slot] - 1;
      break;
    }
  }
  if (k != 0) {
    if (k >= stateNameIds_.size()) stateNameIds_.resize(k + 1, 0);
    stateNameIds_[k] = id + 1;
  }
  return id;
}

TCellTextId TCellTexts::StateNameId(int k) {
  const auto number = static_cast<std::size_t>(k);
  if (k >= 1 && number < stateNameIds_.size() && stateNameIds_[number] != 0) {
    return stateNameIds_[number] - 1;
  }
  return Intern(StateName(k));
}

TCellTextId TCellTexts::Add(std::string_view text, std::size_t hash) {
  const auto id = static_cast<TCellTextId>(texts_.size());
  texts_.emplace_back(text);
  std::size_t slot = hash & SlotMask();
  while (slots_[slot] != 0) slot = (slot + 1) & SlotMask();
  slots_[slot] = id + 1;
  if (2 * texts_.size() > slots_.size()) Grow();
  return id;
}

void TCellTexts::Grow() {
  std::vector<TCellTextId> grown(2 * slots_.size(), 0);
  slots_.swap(grown);
  for (std::size_t id = 0; id < texts_.size(); ++id) {
    std::size_t slot = HashOf(texts_[id]) & SlotMask();
    while (slots_[slot] != 0) slot = (slot + 1) & SlotMask();
    slots_[slot] = static_cast<TCellTextId>(id + 1);
  }
}

}  // namespace morvane
