// An automaton made ready for running many inputs: the state table's texts
// resolved once into numbers, so a run costs two array look-ups a byte and
// reads nothing but this object.
//
// Building reads each distinct text of the table once and then every cell's
// text id (time linear in the table plus the length of its distinct texts)
// and keeps at most 8 bytes a cell, so the largest table a file may bring
// (2^24 cells) compiles in a few tens of milliseconds. (Its 32-bit codes
// hold tables of fewer than 2^30 cells.)
//
// The document is not referred to afterwards: changing or dropping it
// leaves a compiled automaton as it was. A compiled automaton never changes
// after building, so any number of runs, on any threads, may share one.
//
// Every byte 0-255 is judged as TestString judges it: its column is the
// first, left to right, whose header covers it (SymbolMatches); a symbol
// cell "" or "Error" stops the run with "ERROR at State s, symbol 'c'"; any
// other cell goes to the state ParseStateNumber reads, or stops the run
// with "Fatal: pointer to undefined state 'k'" when no state has that
// number; an "EOS" cell "" or "Error" rejects and any other text accepts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/DfaDocument.h"
#include "core/RunOutcome.h"
#include "core/StateTrail.h"
#include "core/UnwrittenAllocator.h"

namespace morvane {

// What a symbol cell does to a run that reads it.
enum class TCellAction : std::uint8_t {
  GoTo,            // on to the state Number
  Error,           // "" or "Error": ERROR at State s, symbol 'c'
  UndefinedState,  // names no state: Fatal: pointer to undefined state 'k'
};

struct TCellTarget {
  TCellAction Action = TCellAction::Error;
  // The next state (GoTo), the number k the cell names (UndefinedState),
  // or 0 (Error).
  int Number = 0;
};

// What the end of the input does in a state.
struct TEndVerdict {
  bool Accepts = false;
  // The "EOS" cell reads exactly "Error" (the end-of-input line shows
  // " (s) "); false for an empty cell, which rejects all the same.
  bool CellIsError = false;
};

class TCompiledAutomaton {
 public:
  // Compiles `doc` as it is now. A document without states compiles to an
  // automaton whose runs are refused (TRunOutcome::Refused).
  explicit TCompiledAutomaton(const TDfaDocument& doc);

  // A copy would duplicate tables of up to hundreds of megabytes; share
  // one instead (runs only read it).
  TCompiledAutomaton(const TCompiledAutomaton&) = delete;
  TCompiledAutomaton& operator=(const TCompiledAutomaton&) = delete;
  TCompiledAutomaton(TCompiledAutomaton&&) noexcept = default;
  TCompiledAutomaton& operator=(TCompiledAutomaton&&) noexcept = default;

  [[nodiscard]] int StateCount() const { return stateCount_; }
  // The symbol columns 1 to ColumnCount() (0 without states).
  [[nodiscard]] int ColumnCount() const { return columnCount_; }

  // The column, 1 to ColumnCount(), that byte `byte` follows; 0 when no
  // header covers it (the byte is not part of the alphabet).
  [[nodiscard]] int ColumnOf(unsigned char byte) const;

  // What cell (state, column) does, for 1 <= state <= StateCount() and
  // 1 <= column <= ColumnCount(); {Error, 0} outside those.
  [[nodiscard]] TCellTarget Target(int state, int column) const;

  // What the end of the input does in `state`, 1 to StateCount();
  // {false, false} outside.
  [[nodiscard]] TEndVerdict EndOf(int state) const;

  // Runs the whole of `input` from state 1, keeping nothing but the
  // outcome.
  [[nodiscard]] TRunOutcome Verdict(std::string_view input) const;

  // The same run, with the state before each byte read, and the final
  // state when the input ended, written into `trail` (emptied first; it
  // must have been made for this automaton's StateCount()). A stop at byte
  // p leaves p + 1 states, an input of n bytes read whole n + 1.
  [[nodiscard]] TRunOutcome Trace(std::string_view input,
                                  TStateTrail& trail) const;

 private:
  friend class TVerdictRun;

  // A cell's code in cells_: a state from 1 up, or one of these.
  static constexpr std::int32_t kErrorCode = 0;
  static constexpr std::int32_t kNotInAlphabetCode = -1;
  // Codes from -2 down: undefined state undefinedNumbers_[-2 - code].
  static constexpr std::int32_t kFirstUndefinedCode = -2;

  // Where state 1's row starts in cells_.
  [[nodiscard]] std::int32_t FirstRow() const {
    return static_cast<std::int32_t>(1u << shift_);
  }
  // Steps from the state whose row starts at `row` over [*at, end) until a
  // cell stops the run: then returns that cell's code (<= 0), with *at on
  // the byte and `row` the row of the state that read it; otherwise
  // returns 1 with *at == end.
  std::int32_t Walk(const unsigned char*& at, const unsigned char* end,
                    std::int32_t& row) const;
  // The outcome of a run that stopped with `code` on `byte` at `position`
  // in the state of `row`, or, with code 1, that read all `position` bytes.
  [[nodiscard]] TRunOutcome Outcome(std::int32_t code, std::size_t position,
                                    std::int32_t row, unsigned char byte) const;
  template <typename TWord>
  [[nodiscard]] TRunOutcome TraceInto(std::string_view input,
                                      TStateTrail& trail) const;

  int stateCount_ = 0;
  int columnCount_ = 0;
  unsigned shift_ = 0;  // a state's row is 2^shift_ codes wide
  // Per byte: its column - 1, or ColumnCount() (a column of
  // kNotInAlphabetCode in every row) when no header covers it.
  std::array<std::uint32_t, 256> slotOf_{};
  // Fills the rows of states [first, last), row 0 being no state's.
  void FillRows(const TDfaDocument& doc,
                const std::vector<std::int32_t>& codeOf,
                const std::vector<TEndVerdict>& endOf, int first, int last);

  // Row s (1 to StateCount(); row 0 unused) at s << shift_. Sized without
  // being written, so that the threads filling its rows are the first to
  // touch their memory.
  std::vector<std::int32_t, TUnwrittenAllocator<std::int32_t>> cells_;
  std::vector<int> undefinedNumbers_;
  std::vector<TEndVerdict> ends_;  // per state, index 0 unused
};

// A verdict-only run fed its input a piece at a time, so an input of any
// length runs in constant memory: nothing of the input is kept.
class TVerdictRun {
 public:
  // Starts a run from state 1; `automaton` must outlive the run.
  explicit TVerdictRun(const TCompiledAutomaton& automaton)
      : automaton_(&automaton), row_(automaton.FirstRow()) {}

  // Reads the next bytes of the input. Once the run has stopped, further
  // bytes are ignored.
  void Feed(std::string_view bytes);
  // True once a cell has stopped the run: later bytes change nothing.
  [[nodiscard]] bool Stopped() const { return stopCode_ != kRunning; }
  // The outcome if the input ended here; the run can go on being fed.
  [[nodiscard]] TRunOutcome Finish() const;
  // Starts again from state 1 for a new input.
  void Restart();

 private:
  static constexpr std::int32_t kRunning = 1;

  const TCompiledAutomaton* automaton_;
  std::int32_t row_;  // where the current state's row starts
  std::int32_t stopCode_ = kRunning;
  std::size_t position_ = 0;  // bytes read, or the stop position
  unsigned char stopByte_ = 0;
};

}  // namespace morvane
