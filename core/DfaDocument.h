// One automaton: its alphabet, its number of states and its state table,
// all kept as the texts the user sees (each distinct cell text once, in
// the table's TCellTexts).
//
// The state table is a grid of texts addressed by (row, column) from 0.
// Without states it is a single empty cell. With StateCount() >= 1 and n
// alphabet entries it has StateCount() + 1 rows and n + 2 columns:
//   row 0      ""  | entry 1 | ... | entry n | "EOS"
//   row r      "State r" | transition on entry 1 | ... | end-of-input cell
// Transition cells hold "", "Error" or "State k"; end-of-input cells hold
// "", "Error" or "Accept". A file can bring in any other text; the string
// test judges it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/CellTexts.h"

namespace morvane {

// "State " followed by k in plain decimal.
[[nodiscard]] std::string StateName(int k);

// The outcome of every editing operation that can be refused: success, or
// the refusal text (for AddComponent, the one the window shows; for the
// others, which the window never asks for what they refuse, the rule that
// was broken). A refused edit changes nothing.
class [[nodiscard]] TEditResult {
 public:
  static TEditResult Success() { return TEditResult(); }
  static TEditResult Refusal(std::string text) {
    return TEditResult(std::move(text));
  }
  [[nodiscard]] bool ok() const { return error_.empty(); }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  TEditResult() = default;
  explicit TEditResult(std::string text) : error_(std::move(text)) {}
  std::string error_;
};

class TDfaDocument {
 public:
  TDfaDocument();

  // --- Alphabet -----------------------------------------------------------

  // Adds the template node `node` at the end of the alphabet. Refused, with
  // nothing changed, when an ancestor of the node is already an entry; the
  // text names the nearest such ancestor:
  //   The superset "Letter" is already part of your alphabet.
  // Otherwise the node and everything below it leave the alphabet, the node
  // is appended, and every transition is cleared (while states exist).
  TEditResult AddComponent(const TTemplateNode& node);

  // Removes entry `index` (0-based; out of range does nothing) and clears
  // every transition while states exist.
  void RemoveItem(std::size_t index);

  // Removes every entry; an empty alphabet is left alone.
  void ClearAlphabet();

  // Appends an entry as it stands, without the superset rule or duplicate
  // removal, and without touching the table. Used when reading a file, whose
  // alphabet comes before its states.
  void AppendAlphabetItem(std::string name);

  // The index of the first entry named exactly `name`, or -1.
  [[nodiscard]] int FindAlphabetItem(std::string_view name) const;

  // Removes every entry named after `node` or a node below it; the others
  // keep their order. The root covers every byte, so for the root that
  // includes every one-byte entry, those of bytes the tree has no leaf for
  // (TAlphabetTemplate::CharacterNode) as well. Does not touch the table.
  void RemoveComponentItems(const TTemplateNode& node);

  // --- States and transitions -----------------------------------------------

  // Appends a state; only its new row of cells is cleared.
  void AddState();

  // The same as `count` calls of AddState, with the table sized once.
  void AddStates(int count);

  // Appends a state whose cells, from column 1 on, hold the texts `cells`
  // gives as a snapshot of Texts() found them (TCellTexts::TSnapshot::Find,
  // never kUnknown); cells past those given are empty, those past the row's
  // end are dropped. Used by a reader that works out a file's rows apart
  // from the document.
  void AppendState(std::span<const TCellTextId> cells);

  // Makes room for `count` more states in one allocation, so adding that
  // many one by one moves no cell (only the memory used is touched), and
  // readies their names for cells that name them before their rows exist.
  // Used when reading a file, whose states come one by one.
  void ReserveStates(int count);

  // Removes state k (1 to StateCount(); any other k does nothing). The rows
  // below move up and the states after k are renumbered one lower, but the
  // texts of transition cells are kept as they are, so "State 4" now names
  // what was state 5. Removing the last state leaves the single empty cell.
  void RemoveState(int k);

  // Sets cell (row, col). Only cells of a state row and a symbol or "EOS"
  // column (row and col >= 1, inside the table) can be set; refused
  // otherwise.
  TEditResult SetTransition(int row, int col, std::string_view text) {
    if (stateCount_ == 0 || row < 1 || row >= rowCount_ || col < 1 ||
        col >= colCount_) {
      return TEditResult::Refusal("Only a state's cell can be set.");
    }
    At(row, col) = texts_.Intern(text);
    return TEditResult::Success();
  }

  // The texts a cell of column `col` may be given, the default first:
  // "Error", "Accept" for the "EOS" column (EosColumn()); "Error",
  // "State 1" ... "State StateCount()" for any other.
  [[nodiscard]] std::vector<std::string> TransitionChoices(int col) const;

  // Brings the table's size and headers in line with the alphabet and
  // StateCount(), then clears all state rows or only the last. Does nothing
  // while there are no states.
  void RebuildStateTable(bool clearAllRows);

  // --- Putting back what an edit took, for Undo ----------------------------
  //
  // Each edit above is undone from what it changed, never from a copy of the
  // document: a removed state's row, or the cells an alphabet change cleared.

  // The texts of state k's row, columns 1 to EosColumn(); empty for a k
  // that names no state.
  [[nodiscard]] std::vector<std::string> StateCells(int k) const;

  // Puts a state back as state k (1 to StateCount() + 1) with the texts
  // `cells` that StateCells(k) gave before RemoveState(k): the rows from k
  // on move one down and take the next name. Refused for another k or a
  // row of another width.
  TEditResult InsertState(int k, std::vector<std::string> cells);

  // The texts an alphabet change clears: every state row's cells, columns
  // 1 to EosColumn(), row by row. Empty when none of them holds a text, so a
  // table with nothing to lose costs nothing to keep.
  [[nodiscard]] std::vector<std::string> TransitionCells() const;

  // Gives the state rows back the texts TransitionCells() took from a table
  // of the same size; an empty vector leaves every such cell empty. Refused
  // for a vector of another size.
  TEditResult RestoreTransitionCells(std::vector<std::string> cells);

  // Makes `alphabet` the alphabet as it stands, without the superset rule,
  // and rebuilds the table clearing every transition: the document as any
  // alphabet edit that ended in this alphabet leaves it.
  void ReplaceAlphabet(std::vector<std::string> alphabet);

  // --- Read access ----------------------------------------------------------

  [[nodiscard]] const std::vector<std::string>& Alphabet() const {
    return alphabet_;
  }
  [[nodiscard]] int StateCount() const { return stateCount_; }
  [[nodiscard]] int RowCount() const { return rowCount_; }
  [[nodiscard]] int ColCount() const { return colCount_; }
  // The "EOS" column: the table's last. While there are no states the table
  // has no such column yet, and this is the column the first state will
  // give it, n + 1 for n entries.
  [[nodiscard]] int EosColumn() const {
    return stateCount_ == 0 ? static_cast<int>(alphabet_.size()) + 1
                            : colCount_ - 1;
  }
  // The text of cell (row, col); "" outside the table.
  [[nodiscard]] const std::string& Cell(int row, int col) const;

  // The id of cell (row, col)'s text in Texts(), for code that works out
  // what each distinct text means once; TCellTexts::kEmptyId outside the
  // table.
  [[nodiscard]] TCellTextId CellId(int row, int col) const {
    if (row < 0 || row >= rowCount_ || col < 0 || col >= colCount_) {
      return TCellTexts::kEmptyId;
    }
    return cells_[CellIndex(row, col)];
  }
  [[nodiscard]] const TCellTexts& Texts() const { return texts_; }

  // The whole state in a few lines, for tests: the alphabet entries joined
  // by "|", then each table row's cells joined by "|".
  [[nodiscard]] std::string Dump() const;

 private:
  void Resize(int rows, int cols);
  TCellTextId& At(int row, int col) { return cells_[CellIndex(row, col)]; }
  [[nodiscard]] std::size_t CellIndex(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) +
           static_cast<std::size_t>(col);
  }

  std::vector<std::string> alphabet_;
  int stateCount_ = 0;
  int rowCount_ = 1;
  int colCount_ = 1;
  // Whether row 0 names the alphabet as it is; an added state leaves the
  // headers as they are, so adding states one by one costs no look-up of
  // the entries' texts.
  bool headersCurrent_ = false;
  TCellTexts texts_;
  // The ids of the cells' texts, row-major, rowCount_ * colCount_.
  std::vector<TCellTextId> cells_;
};

}  // namespace morvane
