// The alphabet is a vector of names in insertion order. The state table is
// one row-major vector of texts, so the whole table is a single allocation
// and a cell is found by arithmetic; its headers are ordinary cells, written
// whenever the table is rebuilt.
#include "DfaDocument.h"

#include <algorithm>

namespace morvane {

std::string StateName(int k) {
  return std::string(kStatePrefix) + std::to_string(k);
}

TDfaDocument::TDfaDocument() : cells_(1) {}

TEditResult TDfaDocument::AddComponent(const TTemplateNode& node) {
  for (const TTemplateNode* ancestor : Ancestors(node)) {
    if (FindAlphabetItem(ancestor->Name) >= 0) {
      return TEditResult::Refusal("The superset \"" + ancestor->Name +
                                  "\" is already part of your alphabet.");
    }
  }
  RemoveComponentItems(node);
  alphabet_.push_back(node.Name);
  RebuildStateTable(true);
  return TEditResult::Success();
}

void TDfaDocument::RemoveItem(std::size_t index) {
  if (index >= alphabet_.size()) return;
  alphabet_.erase(alphabet_.begin() + static_cast<std::ptrdiff_t>(index));
  RebuildStateTable(true);
}

void TDfaDocument::ClearAlphabet() {
  if (alphabet_.empty()) return;
  alphabet_.clear();
  RebuildStateTable(true);
}

void TDfaDocument::AppendAlphabetItem(std::string name) {
  alphabet_.push_back(std::move(name));
}

int TDfaDocument::FindAlphabetItem(std::string_view name) const {
  auto found = std::find(alphabet_.begin(), alphabet_.end(), name);
  return found == alphabet_.end()
             ? -1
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

void TDfaDocument::RemoveState(int k) {
  if (k < 1 || k > stateCount_) return;
  // Cells move up a row; the name column stays, which renumbers the states.
  for (int r = k; r < stateCount_; ++r) {
    for (int c = 1; c < colCount_; ++c) At(r, c) = std::move(At(r + 1, c));
  }
  --stateCount_;
  if (stateCount_ == 0) {
    Resize(1, 1);
    At(0, 0).clear();
  } else {
    Resize(stateCount_ + 1, colCount_);
  }
}

bool TDfaDocument::SetTransition(int row, int col, std::string_view text) {
  if (stateCount_ == 0 || row < 1 || row >= rowCount_ || col < 1 ||
      col >= colCount_) {
    return false;
  }
  At(row, col).assign(text);
  return true;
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
  Resize(stateCount_ + 1, n + 2);
  At(0, 0).clear();
  for (int c = 1; c <= n; ++c) At(0, c) = alphabet_[c - 1];
  At(0, n + 1) = kEndOfString;
  for (int r = clearAllRows ? 1 : stateCount_; r <= stateCount_; ++r) {
    for (int c = 1; c <= n + 1; ++c) At(r, c).clear();
  }
}

const std::string& TDfaDocument::Cell(int row, int col) const {
  static const std::string kOutside;
  if (row < 0 || row >= rowCount_ || col < 0 || col >= colCount_) {
    return kOutside;
  }
  return cells_[static_cast<std::size_t>(row) * colCount_ + col];
}

// Keeps every cell that lies inside both the old and the new size. Rows that
// are new get their state name, so column 0 always names rows 1 to
// StateCount() however the table grew.
void TDfaDocument::Resize(int rows, int cols) {
  if (cols == colCount_) {
    cells_.resize(static_cast<std::size_t>(rows) * cols);
  } else {
    std::vector<std::string> resized(static_cast<std::size_t>(rows) * cols);
    for (int r = 0; r < std::min(rows, rowCount_); ++r) {
      for (int c = 0; c < std::min(cols, colCount_); ++c) {
        resized[static_cast<std::size_t>(r) * cols + c] = std::move(At(r, c));
      }
    }
    cells_ = std::move(resized);
  }
  const int oldRows = rowCount_;
  rowCount_ = rows;
  colCount_ = cols;
  if (cols > 1) {
    for (int r = std::max(oldRows, 1); r < rows; ++r) At(r, 0) = StateName(r);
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
