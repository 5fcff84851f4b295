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
// "State k" is the text met most often, so it is found without hashing and
// mostly without a look-up: the names "State 1" to "State n" are given
// consecutive ids as states are added (or all at once, up to the number of
// states a reader expects), so the id of a name in that run is its number
// plus a constant. A name that cannot join the run is found by number in a
// table; every other text by hashing.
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

// The texts a table's cells are made of.
inline constexpr std::string_view kStatePrefix = "State ";
inline constexpr std::string_view kError = "Error";
inline constexpr std::string_view kAccept = "Accept";
inline constexpr std::string_view kEndOfString = "EOS";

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
  TCellTextId Intern(std::string_view text) {
    const std::size_t k = IndexedStateNumber(text);
    if (k != 0 && k <= runLength_) return RunId(k);
    return InternOutsideRun(text, k);
  }

  // The id of "State k" (StateName(k)), for k >= 1.
  TCellTextId StateNameId(int k);

  // Lets the run of consecutive state names reach "State count" at once
  // when a name up to it is first met, for a reader that expects about
  // `count` states whose cells name them before their rows are read.
  void ExpectStates(std::size_t count);

  // The text of `id`, which Intern or StateNameId gave.
  [[nodiscard]] const std::string& Text(TCellTextId id) const {
    return texts_[id];
  }

  // Ids run from 0 to Count() - 1.
  [[nodiscard]] std::size_t Count() const { return texts_.size(); }

  // What code on another thread may look up while the store goes on
  // growing: the texts every table holds, the run of state names as it
  // stood when the snapshot was taken (an id never changes once given, so
  // what it finds stays right), and any other state name by its number.
  class TSnapshot {
   public:
    static constexpr TCellTextId kUnknown = UINT32_MAX;

    // The id of `text`; for "State k" past the run, a reference to the name
    // that Resolve turns into its id; kUnknown for any other text.
    [[nodiscard]] TCellTextId Find(std::string_view text) const {
      const std::size_t k = IndexedStateNumber(text);
      if (k != 0) {
        return k <= runLength_ ? runFirst_ + static_cast<TCellTextId>(k - 1)
                               : kNameReference | static_cast<TCellTextId>(k);
      }
      if (text.empty()) return kEmptyId;
      if (text == kError) return kErrorId;
      if (text == kAccept) return kAcceptId;
      if (text == kEndOfString) return kEndOfStringId;
      return kUnknown;
    }

   private:
    friend class TCellTexts;
    TSnapshot(TCellTextId runFirst, std::size_t runLength)
        : runFirst_(runFirst), runLength_(runLength) {}

    TCellTextId runFirst_;
    std::size_t runLength_;
  };
  [[nodiscard]] TSnapshot Snapshot() const { return {runFirst_, runLength_}; }
  // The id of what a snapshot of this store found (not kUnknown), adding
  // the state name it refers to when it is new.
  TCellTextId Resolve(TCellTextId found) {
    if ((found & kNameReference) == 0) [[likely]] {
      return found;
    }
    return StateNameId(static_cast<int>(found & ~kNameReference));
  }

 private:
  // States numbered up to this are found by number; a table this tall
  // holds 2^23 rows, half the cells the largest file may bring with one
  // column.
  static constexpr std::size_t kIndexedStates = std::size_t{1} << 23;
  // Marks a snapshot's reference to a state name by its number; ids stay
  // far below it, as a table holds at most 2^24 cells.
  static constexpr TCellTextId kNameReference = TCellTextId{1} << 31;

  // k when `text` is exactly "State k" for 1 <= k <= kIndexedStates; 0
  // otherwise ("State 07", "State +7" and "state 7" are other texts).
  static std::size_t IndexedStateNumber(std::string_view text) {
    const std::size_t prefix = kStatePrefix.size();
    if (text.size() <= prefix || text.size() > prefix + 7 ||
        text.substr(0, prefix) != kStatePrefix || text[prefix] == '0') {
      return 0;
    }
    std::size_t k = 0;
    for (char c : text.substr(prefix)) {
      if (c < '0' || c > '9') return 0;
      k = k * 10 + static_cast<std::size_t>(c - '0');
    }
    return k <= kIndexedStates ? k : 0;
  }

  [[nodiscard]] TCellTextId RunId(std::size_t k) const {
    return runFirst_ + static_cast<TCellTextId>(k - 1);
  }
  // Intern for a text not in the run: `k` is its state number, 0 for a
  // text that is no indexed state name.
  TCellTextId InternOutsideRun(std::string_view text, std::size_t k);
  // Adds the names after the run up to "State k" to it, when the run ends
  // at the last id and may grow that far; false otherwise.
  bool ExtendRun(std::size_t k);
  TCellTextId AddHashed(std::string_view text, std::size_t hash);
  void Place(TCellTextId id, std::size_t hash);
  void Grow();
  [[nodiscard]] std::size_t SlotMask() const { return slots_.size() - 1; }

  // A deque, so the references Text gives stay valid as texts are added.
  std::deque<std::string> texts_;
  // "State 1" to "State runLength_" have the ids runFirst_ onwards.
  TCellTextId runFirst_ = 0;
  std::size_t runLength_ = 0;
  std::size_t expectedStates_ = 0;
  // Open addressing over the texts that are no indexed state name: each
  // slot holds id + 1, or 0 when empty. Kept at most half full, so a
  // look-up meets a short run of slots.
  std::vector<TCellTextId> slots_;
  std::size_t hashedCount_ = 0;
  // stateNameIds_[k] is id + 1 of "State k" when it was added outside the
  // run, 0 otherwise; only numbers a table can hold states for are
  // indexed, so a file naming a huge state cannot make it large.
  std::vector<TCellTextId> stateNameIds_;
};

}  // namespace morvane
