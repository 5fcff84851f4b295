// An automaton read straight from its document's texts, byte by byte, for
// the suites that check an analysis against brute force. It shares nothing
// with the compiled automaton or the analyses but the matching rule
// (SymbolMatches): the column of a byte is found by scanning the header
// row, a cell's number is read with strtoll, and the questions about the
// whole graph are answered by repeating a step over all 256 bytes until
// nothing changes.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"

namespace morvane::test {

class TPlainReading {
 public:
  explicit TPlainReading(const TDfaDocument& doc)
      : doc_(doc), states_(doc.StateCount()), eos_(doc.EosColumn()) {
    for (std::size_t b = 0; b < columnOf_.size(); ++b) {
      for (int c = 1; c < eos_ && columnOf_[b] == 0; ++c) {
        if (SymbolMatches(static_cast<unsigned char>(b), doc.Cell(0, c))) {
          columnOf_[b] = c;
        }
      }
    }
  }

  [[nodiscard]] int States() const { return states_; }
  // The symbol columns of the table, 1 to Columns() (0 without states).
  [[nodiscard]] int Columns() const { return states_ == 0 ? 0 : eos_ - 1; }

  // The first column, left to right, whose header covers byte `b`; 0 for
  // none.
  [[nodiscard]] int ColumnOf(int b) const {
    return columnOf_[static_cast<unsigned char>(b)];
  }

  // Whether the cell (state, column) of a symbol column is "" or "Error".
  [[nodiscard]] bool ErrorCell(int state, int column) const {
    const std::string& cell = doc_.Cell(state, column);
    return cell.empty() || cell == "Error";
  }

  // The number after the six characters of "State ", read as strtoll
  // reads it and held to int; 0 for a shorter text.
  [[nodiscard]] long long Number(int state, int column) const {
    const std::string& cell = doc_.Cell(state, column);
    if (cell.size() <= 6) return 0;
    const long long value = std::strtoll(cell.c_str() + 6, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return value;
  }

  // Whether a symbol cell names no state: neither an error nor a number
  // from 1 to States().
  [[nodiscard]] bool Undefined(int state, int column) const {
    if (ErrorCell(state, column)) return false;
    const long long k = Number(state, column);
    return k < 1 || k > states_;
  }

  // The state a run in `state` reaches through `column`, or 0 when the run
  // stops there (no column, an error cell, a cell naming no state).
  [[nodiscard]] int NextOnColumn(int state, int column) const {
    if (column == 0 || ErrorCell(state, column) || Undefined(state, column)) {
      return 0;
    }
    return static_cast<int>(Number(state, column));
  }

  // The state a run in `state` reaches on byte `b`, or 0 when it stops.
  [[nodiscard]] int Next(int state, int b) const {
    return NextOnColumn(state, ColumnOf(b));
  }

  // Whether an input ending in `state` is accepted: its "EOS" cell is
  // neither "" nor "Error".
  [[nodiscard]] bool Accepts(int state) const {
    if (state < 1 || state > states_) return false;
    const std::string& cell = doc_.Cell(state, eos_);
    return !cell.empty() && cell != "Error";
  }

  // The states some input leads to from state 1; index 0 unused.
  [[nodiscard]] std::vector<bool> Reachable() const {
    std::vector<bool> reached(Index(states_) + 1);
    if (states_ > 0) reached[1] = true;
    for (bool grew = true; grew;) {
      grew = false;
      for (int s = 1; s <= states_; ++s) {
        if (!reached[Index(s)]) continue;
        for (int b = 0; b < 256; ++b) {
          const int t = Next(s, b);
          if (t != 0 && !reached[Index(t)]) reached[Index(t)] = grew = true;
        }
      }
    }
    return reached;
  }

  // The states from which some input ends accepted; index 0 unused.
  [[nodiscard]] std::vector<bool> CanAccept() const {
    std::vector<bool> live(Index(states_) + 1);
    for (int s = 1; s <= states_; ++s) live[Index(s)] = Accepts(s);
    for (bool grew = true; grew;) {
      grew = false;
      for (int s = 1; s <= states_; ++s) {
        for (int b = 0; b < 256 && !live[Index(s)]; ++b) {
          const int t = Next(s, b);
          if (t != 0 && live[Index(t)]) live[Index(s)] = grew = true;
        }
      }
    }
    return live;
  }

 private:
  static std::size_t Index(int state) {
    return static_cast<std::size_t>(state);
  }

  const TDfaDocument& doc_;
  int states_;
  int eos_;
  std::array<int, 256> columnOf_{};
};

}  // namespace morvane::test
