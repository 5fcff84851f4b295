// Representation. slotOf_ maps each byte to its column's index (column - 1)
// or, for a byte no header covers, to one index past the last column. Each
// state's row of cells_ holds one 32-bit code per index, the extra one
// included, and is padded to a power of two, so state s's row starts at
// s << shift_ (row 0 is unused):
//   code >= 1   go to the state whose row starts there: code >> shift_
//   code == 0   an error cell ("" or "Error")
//   code == -1  the byte is not part of the alphabet (the extra index)
//   code <= -2  the cell names undefinedNumbers_[-2 - code], no state
// A step is then row = cells_[row + slotOf_[byte]], one load and one add
// on the chain from byte to byte (a plain next-state table also needs a
// multiply or a shift), and a single test, row <= 0, tells whether the run
// goes on. Padding at most doubles a row, so cells_ takes at most 8 bytes a
// table cell; undefinedNumbers_ holds one number per distinct text that
// names no state.
#include "core/CompiledAutomaton.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/AlphabetTemplate.h"
#include "core/RunTrace.h"
#include "core/WorkerPool.h"

namespace morvane {
namespace {

TRunOutcome RefusedOutcome() {
  TRunOutcome refused;
  refused.Refused = true;
  return refused;
}

// The code of the cell for `byte` in the row starting at `row` (>= 1): the
// step of every walk. The index is summed in 32 bits, which hold it (a
// table has fewer than 2^30 cells), so it reaches the load zero-extended:
// the chain from one byte's load to the next has the one add and no sign
// extension, about a seventh of a step.
inline std::int32_t CellCode(const std::int32_t* cells,
                             const std::uint32_t* slotOf, std::int32_t row,
                             unsigned char byte) {
  return cells[static_cast<std::uint32_t>(row) + slotOf[byte]];
}

// Tables of fewer cells are filled before threads would have started.
constexpr std::size_t kCellsForThreads = std::size_t{1} << 22;
constexpr unsigned kMostThreads = 4;

unsigned RowShift(int width) {
  unsigned shift = 0;
  while ((std::size_t{1} << shift) < static_cast<std::size_t>(width)) ++shift;
  return shift;
}

}  // namespace

TCompiledAutomaton::TCompiledAutomaton(const TDfaDocument& doc)
    : stateCount_(doc.StateCount()),
      columnCount_(doc.StateCount() > 0 ? doc.EosColumn() - 1 : 0) {
  if (stateCount_ == 0) return;

  // The first column, left to right, whose header covers each byte. Once
  // every byte has one the rest of the headers cannot change the map; a
  // name already merged adds nothing, so each distinct covering name is
  // merged once, however often it repeats.
  const auto none = static_cast<std::uint32_t>(columnCount_);
  slotOf_.fill(none);
  std::bitset<256> resolved;
  for (int col = 1; col <= columnCount_ && !resolved.all(); ++col) {
    const std::bitset<256> fresh = SymbolSet(doc.Cell(0, col)) & ~resolved;
    if (fresh.none()) continue;
    for (int b = 0; b < 256; ++b) {
      if (fresh[static_cast<std::size_t>(b)])
        slotOf_[static_cast<std::size_t>(b)] =
            static_cast<std::uint32_t>(col - 1);
    }
    resolved |= fresh;
  }

  shift_ = RowShift(columnCount_ + 1);
  cells_.resize((static_cast<std::size_t>(stateCount_) + 1) << shift_);
  ends_.resize(static_cast<std::size_t>(stateCount_) + 1);
  // A table's texts repeat, so each distinct one is read once; a cell is
  // then one look-up by its text's id.
  const TCellTexts& texts = doc.Texts();
  std::vector<std::int32_t> codeOf(texts.Count());
  std::vector<TEndVerdict> endOf(texts.Count());
  for (std::size_t id = 0; id < texts.Count(); ++id) {
    const std::string& text = texts.Text(static_cast<TCellTextId>(id));
    endOf[id] = {!IsErrorCell(text), text == kError};
    if (IsErrorCell(text)) continue;  // already kErrorCode
    const int k = ParseStateNumber(text);
    if (k >= 1 && k <= stateCount_) {
      codeOf[id] =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(k) << shift_);
    } else {
      codeOf[id] = kFirstUndefinedCode -
                   static_cast<std::int32_t>(undefinedNumbers_.size());
      undefinedNumbers_.push_back(k);
    }
  }
  // Most of a large table's time is the first touch of its memory, which
  // threads share as well as the writing.
  const unsigned threads =
      cells_.size() < kCellsForThreads
          ? 1
          : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  std::vector<std::future<void>> filled;
  TWorkerPool pool(threads - 1);
  const int rows = stateCount_ + 1;
  const int share = rows / static_cast<int>(threads) + 1;
  int first = 0;
  for (unsigned t = 1; t < threads && first < rows; ++t) {
    const int last = std::min(first + share, rows);
    filled.push_back(pool.Submit(TWorkerPool::TTask(
        [&, first, last] { FillRows(doc, codeOf, endOf, first, last); })));
    first = last;
  }
  FillRows(doc, codeOf, endOf, first, rows);
  for (std::future<void>& done : filled) done.get();
}

void TCompiledAutomaton::FillRows(const TDfaDocument& doc,
                                  const std::vector<std::int32_t>& codeOf,
                                  const std::vector<TEndVerdict>& endOf,
                                  int first, int last) {
  const std::size_t rowWidth = std::size_t{1} << shift_;
  for (int s = first; s < last; ++s) {
    std::int32_t* row = &cells_[static_cast<std::size_t>(s) * rowWidth];
    if (s == 0) {
      std::fill(row, row + rowWidth, kErrorCode);
      continue;
    }
    for (int col = 1; col <= columnCount_; ++col) {
      row[col - 1] = codeOf[doc.CellId(s, col)];
    }
    row[columnCount_] = kNotInAlphabetCode;
    std::fill(row + columnCount_ + 1, row + rowWidth, kErrorCode);
    ends_[static_cast<std::size_t>(s)] = endOf[doc.CellId(s, doc.EosColumn())];
  }
}

int TCompiledAutomaton::ColumnOf(unsigned char byte) const {
  const std::uint32_t slot = slotOf_[byte];
  return slot < static_cast<std::uint32_t>(columnCount_)
             ? static_cast<int>(slot) + 1
             : 0;
}

TCellTarget TCompiledAutomaton::Target(int state, int column) const {
  if (state < 1 || state > stateCount_ || column < 1 || column > columnCount_) {
    return {};
  }
  const std::int32_t code = cells_[(static_cast<std::size_t>(state) << shift_) +
                                   static_cast<std::size_t>(column - 1)];
  if (code >= 1) return {TCellAction::GoTo, code >> shift_};
  if (code == kErrorCode) return {};
  return {
      TCellAction::UndefinedState,
      undefinedNumbers_[static_cast<std::size_t>(kFirstUndefinedCode - code)]};
}

TEndVerdict TCompiledAutomaton::EndOf(int state) const {
  if (state < 1 || state > stateCount_) return {};
  return ends_[static_cast<std::size_t>(state)];
}

std::int32_t TCompiledAutomaton::Walk(const unsigned char*& at,
                                      const unsigned char* end,
                                      std::int32_t& row) const {
  const std::int32_t* cells = cells_.data();
  const std::uint32_t* slotOf = slotOf_.data();
  std::int32_t current = row;
  for (const unsigned char* p = at; p != end; ++p) {
    const std::int32_t code = CellCode(cells, slotOf, current, *p);
    if (code <= 0) {
      at = p;
      row = current;
      return code;
    }
    current = code;
  }
  at = end;
  row = current;
  return 1;
}

// Inline: a verdict's outcome is then built where it is returned, with no
// call and no copy, about a twelfth of a short line's instructions.
inline TRunOutcome TCompiledAutomaton::Outcome(std::int32_t code,
                                               std::size_t position,
                                               std::int32_t row,
                                               unsigned char byte) const {
  const std::int32_t state = row >> shift_;
  TRunOutcome outcome;
  outcome.Position = position;
  outcome.State = state;
  if (code >= 1) {
    const TEndVerdict end = ends_[static_cast<std::size_t>(state)];
    outcome.Ending =
        end.Accepts ? TRunEnding::Accepted : TRunEnding::RejectedAtEnd;
    outcome.EndCellIsError = end.CellIsError;
    return outcome;
  }
  outcome.Symbol = byte;
  if (code == kErrorCode) {
    outcome.Ending = TRunEnding::ErrorTransition;
  } else if (code == kNotInAlphabetCode) {
    outcome.Ending = TRunEnding::NotInAlphabet;
  } else {
    outcome.Ending = TRunEnding::UndefinedState;
    outcome.UndefinedState =
        undefinedNumbers_[static_cast<std::size_t>(kFirstUndefinedCode - code)];
  }
  return outcome;
}

TRunOutcome TCompiledAutomaton::Verdict(std::string_view input) const {
  if (stateCount_ == 0) return RefusedOutcome();
  const auto* begin = reinterpret_cast<const unsigned char*>(input.data());
  const unsigned char* at = begin;
  std::int32_t row = FirstRow();
  const std::int32_t code = Walk(at, begin + input.size(), row);
  return Outcome(code, static_cast<std::size_t>(at - begin), row,
                 code >= 1 ? 0 : *at);
}

// The step loop of Walk with each state stored as it is read, TWord wide,
// into bytes reserved for the whole input up front.
template <typename TWord>
TRunOutcome TCompiledAutomaton::TraceInto(std::string_view input,
                                          TStateTrail& trail) const {
  trail.bytes_.resize((input.size() + 1) * sizeof(TWord));
  std::uint8_t* out = trail.bytes_.data();
  const auto* begin = reinterpret_cast<const unsigned char*>(input.data());
  const unsigned char* const end = begin + input.size();
  const std::int32_t* cells = cells_.data();
  const std::uint32_t* slotOf = slotOf_.data();
  const unsigned shift = shift_;
  auto store = [&out](std::int32_t state) {
    auto value = static_cast<std::uint32_t>(state);
    for (std::size_t b = 0; b < sizeof(TWord); ++b, value >>= 8) {
      *out++ = static_cast<std::uint8_t>(value & 0xFF);
    }
  };
  std::int32_t row = FirstRow();
  for (const unsigned char* p = begin; p != end; ++p) {
    store(row >> shift);
    const std::int32_t code = CellCode(cells, slotOf, row, *p);
    if (code <= 0) {
      trail.bytes_.resize(static_cast<std::size_t>(out - trail.bytes_.data()));
      return Outcome(code, static_cast<std::size_t>(p - begin), row, *p);
    }
    row = code;
  }
  store(row >> shift);
  return Outcome(1, input.size(), row, 0);
}

TRunOutcome TCompiledAutomaton::Trace(std::string_view input,
                                      TStateTrail& trail) const {
  trail.Clear();
  if (stateCount_ == 0) return RefusedOutcome();
  switch (trail.width_) {
    case 1:
      return TraceInto<std::uint8_t>(input, trail);
    case 2:
      return TraceInto<std::uint16_t>(input, trail);
    default:
      return TraceInto<std::uint32_t>(input, trail);
  }
}

void TVerdictRun::Feed(std::string_view bytes) {
  if (Stopped() || automaton_->stateCount_ == 0) return;
  const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* at = begin;
  stopCode_ = automaton_->Walk(at, begin + bytes.size(), row_);
  position_ += static_cast<std::size_t>(at - begin);
  if (Stopped()) stopByte_ = *at;
}

TRunOutcome TVerdictRun::Finish() const {
  if (automaton_->stateCount_ == 0) return RefusedOutcome();
  return automaton_->Outcome(stopCode_, position_, row_, stopByte_);
}

void TVerdictRun::Restart() {
  row_ = automaton_->FirstRow();
  stopCode_ = kRunning;
  position_ = 0;
  stopByte_ = 0;
}

}  // namespace morvane
