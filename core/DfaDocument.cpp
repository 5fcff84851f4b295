// The alphabet is a vector of names in insertion order. The state table is
// one row-major vector of text ids (TCellTexts keeps each distinct text
// once), so the whole table is a single allocation of 4 bytes a cell and a
// cell is found by arithmetic; its headers are ordinary cells, written
// whenever the table is rebuilt.
#include "core/DfaDocument.h"

#include <algorithm>
#include <cassert>

namespace morvane {

std::string StateName(int k) {
  return std::string(kStatePrefix) + std::to_string(k);
}

TDfaDocument::TDfaDocument() : cells_(1, TCellTexts::kEmptyId) {}

TEditResult TDfaDocument::AddComponent(const TTemplateNode& node) {
  for (const TTemplateNode* ancestor : Ancestors(node)) {
    if (FindAlphabetItem(ancestor->Name) >= 0) {
      return TEditResult::Refusal("The superset \"" + ancestor->Name +
                                  "\" is already part of your alphabet.");
    }
  }
  RemoveComponentItems(node);
  alphabet_.push_back(node.Name);
  headersCurrent_ = false;
  RebuildStateTable(true);
  return TEditResult::Success();
}

void TDfaDocument::RemoveItem(std::size_t index) {
  if (index >= alphabet_.size()) return;
  alphabet_.erase(alphabet_.begin() + static_cast<std::ptrdiff_t>(index));
  headersCurrent_ = false;
  RebuildStateTable(true);
}

void TDfaDocument::ClearAlphabet() {
  if (alphabet_.empty()) return;
  alphabet_.clear();
  headersCurrent_ = false;
  RebuildStateTable(true);
}

void TDfaDocument::AppendAlphabetItem(std::string name) {
  alphabet_.push_back(std::move(name));
  headersCurrent_ = false;
}

int TDfaDocument::FindAlphabetItem(std::string_view name) const {
  auto found = std::find(alphabet_.begin(), alphabet_.end(), name);
  return found == alphabet_.end() ? -1
                                  : static_cast<int>(found - alphabet_.begin());
}

void TDfaDocument::RemoveComponentItems(const TTemplateNode& node) {
  // Depth-first over the subtree, the node before its children.
  std::vector<const TTemplateNode*> pending{&node};
  while (!pending.empty()) {
    const TTemplateNode* visited = pending.back();
    pending.pop_back();
    std::erase(alphabet_, visited->Name);
    pending.insert(pending.end(), visited->Children.rbegin(),
                   visited->Children.rend());
  }
  // Bytes without a leaf hang from the root unseen by its Children.
  if (node.Parent == nullptr) {
    std::erase_if(alphabet_,
                  [](const std::string& name) { return name.size() == 1; });
  }
  headersCurrent_ = false;
}

void TDfaDocument::AddState() {
  ++stateCount_;
  RebuildStateTable(false);
}

// The rows before the last are new as well, and a resized table starts its
// new rows empty, so clearing the last row clears them all.
void TDfaDocument::AddStates(int count) {
  if (count <= 0) return;
  stateCount_ += count;
  RebuildStateTable(false);
}

void TDfaDocument::AppendState(std::span<const TCellTextId> cells) {
  const int columns = static_cast<int>(alphabet_.size()) + 2;
  if (stateCount_ == 0 || !headersCurrent_ || colCount_ != columns) {
    AddState();
  } else {
    // The table keeps its width and headers: the row goes on the end, each
    // cell written once.
    ++stateCount_;
    ++rowCount_;
    cells_.push_back(texts_.StateNameId(stateCount_));
    cells_.resize(cells_.size() + static_cast<std::size_t>(colCount_ - 1),
                  TCellTexts::kEmptyId);
  }
  cells = cells.first(
      std::min(cells.size(), static_cast<std::size_t>(colCount_ - 1)));
  TCellTextId* row = &At(stateCount_, 1);
  for (const TCellTextId found : cells) {
    *row = texts_.Resolve(found);
    assert(*row < texts_.Count());
    ++row;
  }
}

void TDfaDocument::ReserveStates(int count) {
  if (count <= 0) return;
  cells_.reserve((static_cast<std::size_t>(count) + 1) *
                 (alphabet_.size() + 2));
  texts_.ExpectStates(static_cast<std::size_t>(stateCount_) +
                      static_cast<std::size_t>(count));
}

void TDfaDocument::RemoveState(int k) {
  if (k < 1 || k > stateCount_) return;
  // Cells move up a row; the name column stays, which renumbers the states.
  for (int r = k; r < stateCount_; ++r) {
    for (int c = 1; c < colCount_; ++c) At(r, c) = At(r + 1, c);
  }
  --stateCount_;
  if (stateCount_ == 0) {
    Resize(1, 1);
    At(0, 0) = TCellTexts::kEmptyId;
  } else {
    Resize(stateCount_ + 1, colCount_);
  }
}

std::vector<std::string> TDfaDocument::TransitionChoices(int col) const {
  std::vector<std::string> choices{std::string(kError)};
  if (col == EosColumn()) {
    choices.emplace_back(kAccept);
    return choices;
  }
  for (int k = 1; k <= stateCount_; ++k) choices.push_back(StateName(k));
  return choices;
}

void TDfaDocument::RebuildStateTable(bool clearAllRows) {
  if (stateCount_ == 0) return;
  const int n = static_cast<int>(alphabet_.size());
  // The entries' texts are taken in before the new rows' names, so that
  // the names of a new table's states follow each other in the store and
  // are found by number alone (CellTexts.h).
  const bool newHeaders = !headersCurrent_ || colCount_ != n + 2;
  std::vector<TCellTextId> headers;
  if (newHeaders) {
    headers.push_back(TCellTexts::kEmptyId);
    for (const std::string& name : alphabet_) {
      headers.push_back(texts_.Intern(name));
    }
    headers.push_back(TCellTexts::kEndOfStringId);
  }
  Resize(stateCount_ + 1, n + 2);
  if (newHeaders) {
    std::copy(headers.begin(), headers.end(), cells_.begin());
    headersCurrent_ = true;
  }
  for (int r = clearAllRows ? 1 : stateCount_; r <= stateCount_; ++r) {
    for (int c = 1; c <= n + 1; ++c) At(r, c) = TCellTexts::kEmptyId;
  }
}

std::vector<std::string> TDfaDocument::StateCells(int k) const {
  if (k < 1 || k > stateCount_) return {};
  std::vector<std::string> cells;
  cells.reserve(static_cast<std::size_t>(colCount_ - 1));
  for (int c = 1; c < colCount_; ++c) cells.push_back(Cell(k, c));
  return cells;
}

TEditResult TDfaDocument::InsertState(int k, std::vector<std::string> cells) {
  // Without states the table is the single cell; the first state's row is
  // as wide as the alphabet makes it.
  const std::size_t width = stateCount_ == 0
                                ? alphabet_.size() + 1
                                : static_cast<std::size_t>(colCount_ - 1);
  if (k < 1 || k > stateCount_ + 1 || cells.size() != width) {
    return TEditResult::Refusal(
        "A state is put back where it was, with a row of the table's width.");
  }
  ++stateCount_;
  if (stateCount_ == 1) {
    RebuildStateTable(false);
  } else {
    Resize(stateCount_ + 1, colCount_);
  }
  for (int r = stateCount_; r > k; --r) {
    for (int c = 1; c < colCount_; ++c) At(r, c) = At(r - 1, c);
  }
  for (int c = 1; c < colCount_; ++c) {
    At(k, c) = texts_.Intern(cells[static_cast<std::size_t>(c - 1)]);
  }
  return TEditResult::Success();
}

std::vector<std::string> TDfaDocument::TransitionCells() const {
  std::vector<std::string> cells;
  const auto anyText = [this] {
    for (int r = 1; r <= stateCount_; ++r) {
      for (int c = 1; c < colCount_; ++c) {
        if (!Cell(r, c).empty()) return true;
      }
    }
    return false;
  };
  if (!anyText()) return cells;
  cells.reserve(static_cast<std::size_t>(stateCount_) *
                static_cast<std::size_t>(colCount_ - 1));
  for (int r = 1; r <= stateCount_; ++r) {
    for (int c = 1; c < colCount_; ++c) cells.push_back(Cell(r, c));
  }
  return cells;
}

TEditResult TDfaDocument::RestoreTransitionCells(
    std::vector<std::string> cells) {
  const auto width =
      static_cast<std::size_t>(stateCount_ == 0 ? 0 : colCount_ - 1);
  const std::size_t size = static_cast<std::size_t>(stateCount_) * width;
  if (!cells.empty() && cells.size() != size) {
    return TEditResult::Refusal(
        "Cells are given back to a table of the size they came from.");
  }
  for (int r = 1; r <= stateCount_; ++r) {
    for (int c = 1; c < colCount_; ++c) {
      At(r, c) =
          cells.empty()
              ? TCellTexts::kEmptyId
              : texts_.Intern(cells[static_cast<std::size_t>(r - 1) * width +
                                    static_cast<std::size_t>(c - 1)]);
    }
  }
  return TEditResult::Success();
}

void TDfaDocument::ReplaceAlphabet(std::vector<std::string> alphabet) {
  alphabet_ = std::move(alphabet);
  headersCurrent_ = false;
  RebuildStateTable(true);
}

const std::string& TDfaDocument::Cell(int row, int col) const {
  static const std::string kOutside;
  if (row < 0 || row >= rowCount_ || col < 0 || col >= colCount_) {
    return kOutside;
  }
  return texts_.Text(cells_[CellIndex(row, col)]);
}

// Keeps every cell that lies inside both the old and the new size. Rows that
// are new get their state name, so column 0 always names rows 1 to
// StateCount() however the table grew.
void TDfaDocument::Resize(int rows, int cols) {
  if (cols == colCount_) {
    cells_.resize(
        static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols),
        TCellTexts::kEmptyId);
  } else {
    std::vector<TCellTextId> resized(
        static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols),
        TCellTexts::kEmptyId);
    for (int r = 0; r < std::min(rows, rowCount_); ++r) {
      for (int c = 0; c < std::min(cols, colCount_); ++c) {
        resized[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                static_cast<std::size_t>(c)] = At(r, c);
      }
    }
    cells_ = std::move(resized);
  }
  const int oldRows = rowCount_;
  if (cols != colCount_ || rows == 1) headersCurrent_ = false;
  rowCount_ = rows;
  colCount_ = cols;
  if (cols > 1) {
    for (int r = std::max(oldRows, 1); r < rows; ++r) {
      At(r, 0) = texts_.StateNameId(r);
    }
  }
}

std::string TDfaDocument::Dump() const {
  std::string dump;
  for (std::size_t i = 0; i < alphabet_.size(); ++i) {
    if (i > 0) dump += '|';
    dump += alphabet_[i];
  }
  dump += '\n';
  for (int r = 0; r < rowCount_; ++r) {
    for (int c = 0; c < colCount_; ++c) {
      if (c > 0) dump += '|';
      dump += Cell(r, c);
    }
    dump += '\n';
  }
  return dump;
}

}  // namespace morvane
