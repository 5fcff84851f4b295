// The distinct texts of a state table, each kept once and named by a small
// number, so a table of millions of cells holds a number per cell instead of
// a string per cell.
//
// A table's texts repeat: a file of 2^24 cells says "State k" for a few
// thousand k, "Error", "Accept" and "". Every distinct text gets an id the
// first time it is seen and keeps it; the same text always has the same id,
// so code that reads a table can work out what a text means once per id
// instead of once per cell. Ids are dense, 0 to Count() - 1, with the texts
// every table holds first.
//
// "State k" is the text met most often, so it is found without hashing:
// Intern reads k from the text and looks its id up by number.
//
// A text stays until the whole store goes, even when no cell holds it any
// longer: the texts an editing session brings in are few, and a dropped id
// could not be reused safely while an undo step still names its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

using TCellTextId = std::uint32_t;

class TCellTexts {
 public:
  // The texts every table holds, with their fixed ids.
  static constexpr TCellTextId kEmptyId = 0;
  static constexpr TCellTextId kErrorId = 1;
  static constexpr TCellTextId kAcceptId = 2;
  static constexpr TCellTextId kEndOfStringId = 3;

  TCellTexts();

  // The id of `text`, adding it when it is new.
  TCellTextId Intern(std::string_view text);

  // The id of "State k" (StateName(k)), for k >= 1.
  TCellTextId StateNameId(int k);

  // The text of `id`, which Intern or StateNameId gave.
  [[nodiscard]] const std::string& Text(TCellTextId id) const {
    return texts_[id];
  }

  // Ids run from 0 to Count() - 1.
  [[nodiscard]] std::size_t Count() const { return texts_.size(); }

 private:
  TCellTextId Add(std::string_view text, std::size_t hash);
  void Grow();
  [[nodiscard]] std::size_t SlotMask() const { return slots_.size() - 1; }

  // A deque, so the references Text gives stay valid as texts are added.
  std::deque<std::string> texts_;
  // Open addressing over texts_: each slot holds id + 1, or 0 when empty.
  // Kept at most half full, so a look-up meets a short run of slots.
  std::vector<TCellTextId> slots_;
  // stateNameIds_[k] is id + 1 of "State k" once interned, 0 before; only
  // numbers a table can hold states for are indexed, so a file naming a
  // huge state cannot make it large.
  std::vector<TCellTextId> stateNameIds_;
};

}  // namespace morvane
