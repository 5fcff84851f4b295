// A run resolves, once, each of the 256 byte values to its first matching
// symbol column, and parses each transition cell the first time the run
// reads it. The step loop is then two array look-ups a byte. The trace is
// kept as the input plus the state of every position line (TStateTrail);
// Line() writes any line from those on demand.
#include "RunTrace.h"

#include <array>
#include <algorithm>
#include <climits>
#include <initializer_list>

namespace morvane {
namespace {

// A transition cell as the step loop sees it: a state from 1 up, or one of
// these.
constexpr int kUnparsed = 0;
constexpr int kErrorCell = -1;      // "" or "Error"
constexpr int kUndefinedCell = -2;  // names no state of the automaton

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// One allocation for a line that may be megabytes long.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string line;
  line.reserve(size);
  for (std::string_view part : parts) line.append(part);
  return line;
}

int Resolve(const std::string& cell, int stateCount) {
  if (IsErrorCell(cell)) return kErrorCell;
  const int k = ParseStateNumber(cell);
  return (k >= 1 && k <= stateCount) ? k : kUndefinedCell;
}

}  // namespace

int ParseStateNumber(std::string_view cell) {
  if (cell.size() <= kStatePrefix.size()) return 0;
  std::string_view rest = cell.substr(kStatePrefix.size());
  std::size_t i = 0;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) {
    negative = rest[i] == '-';
    ++i;
  }
  long long value = 0;  // saturates at the int range, which holds no state
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
    if (value <= INT_MAX) value = value * 10 + (rest[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

TStateTrail::TStateTrail(int stateCount)
    : width_(stateCount <= 0xFF ? 1 : stateCount <= 0xFFFF ? 2 : 4) {}

// Little-endian byte by byte, so the layout is the same on every machine.
void TStateTrail::Push(int state) {
  auto value = static_cast<std::uint32_t>(state);
  if (width_ == 1) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return;
  }
  for (std::size_t b = 0; b < width_; ++b, value >>= 8) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  }
}

int TStateTrail::At(std::size_t step) const {
  std::uint32_t value = 0;
  for (std::size_t b = width_; b-- > 0;) {
    value = (value << 8) | bytes_[step * width_ + b];
  }
  return static_cast<int>(value);
}

TTestRun::TTestRun(std::string input, int stateCount)
    : input_(std::move(input)), trail_(stateCount) {}

std::size_t TTestRun::LineCount() const {
  if (refused_) return 0;
  // A position line per trail entry but the last one of a finished input,
  // which is the end-of-input line; then the closing line.
  return trail_.Size() + 1;
}

int TTestRun::StateAt(std::size_t i) const {
  return i < trail_.Size() ? trail_.At(i) : 0;
}

std::string TTestRun::Line(std::size_t i) const {
  const std::size_t count = LineCount();
  if (i >= count) return {};
  if (i + 1 == count) return ClosingLine();
  const std::string state = std::to_string(trail_.At(i));
  const std::string_view input = input_;
  if (endLineShown_ && i == input.size()) {
    return Joined({"[", input, endCellIsError_ ? " (" : " ((", state,
                   endCellIsError_ ? ") ]" : ")) ]"});
  }
  return Joined({"[", input.substr(0, i), " (", state, ") ", input.substr(i),
                 "]"});
}

std::string TTestRun::ClosingLine() const {
  if (refused_) return {};
  const std::size_t last = trail_.Size() - 1;
  const std::string symbol =
      last < input_.size() ? std::string(1, input_[last]) : std::string();
  switch (ending_) {
    case TRunEnding::Accepted:
      return "String ACCEPTED!";
    case TRunEnding::RejectedAtEnd:
      return "ERROR at end of string (REJECTED)";
    case TRunEnding::ErrorTransition:
      return "ERROR at State " + std::to_string(trail_.At(last)) +
             ", symbol '" + symbol + "'";
    case TRunEnding::NotInAlphabet:
      return "Fatal: the symbol '" + symbol + "' is not part of the alphabet!";
    case TRunEnding::UndefinedState:
      return "Fatal: pointer to undefined state '" +
             std::to_string(undefinedState_) + "'";
  }
  return {};
}

std::vector<std::string> TTestRun::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(LineCount());
  for (std::size_t i = 0; i < LineCount(); ++i) lines.push_back(Line(i));
  return lines;
}

TTestRun TestString(const TDfaDocument& doc, std::string input) {
  const int stateCount = doc.StateCount();
  TTestRun run(std::move(input), stateCount);
  if (stateCount == 0) {
    run.refused_ = true;
    return run;
  }
  const int eos = doc.EosColumn();
  const int symbolColumns = eos - 1;

  // The first column, left to right, whose header covers each byte; 0 when
  // none does.
  std::array<int, 256> columnOf{};
  int unresolved = 256;
  for (int col = 1; col <= symbolColumns && unresolved > 0; ++col) {
    const std::bitset<256> members = SymbolSet(doc.Cell(0, col));
    for (int b = 0; b < 256; ++b) {
      if (columnOf[b] == 0 && members[b]) {
        columnOf[b] = col;
        --unresolved;
      }
    }
  }

  // targets[(state - 1) * symbolColumns + col - 1]: kUnparsed until the run
  // first reads the cell, then the state it names or one of the two endings.
  std::vector<int> targets(
      static_cast<std::size_t>(stateCount) * std::max(symbolColumns, 0),
      kUnparsed);

  const std::string& text = run.input_;
  run.trail_.Reserve(text.size() + 1);
  int state = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    run.trail_.Push(state);
    const int col = columnOf[static_cast<unsigned char>(text[i])];
    if (col == 0) {
      run.ending_ = TRunEnding::NotInAlphabet;
      return run;
    }
    int& target =
        targets[static_cast<std::size_t>(state - 1) * symbolColumns + col - 1];
    if (target == kUnparsed) target = Resolve(doc.Cell(state, col), stateCount);
    if (target == kErrorCell) {
      run.ending_ = TRunEnding::ErrorTransition;
      return run;
    }
    if (target == kUndefinedCell) {
      run.ending_ = TRunEnding::UndefinedState;
      run.undefinedState_ = ParseStateNumber(doc.Cell(state, col));
      return run;
    }
    state = target;
  }
  run.trail_.Push(state);
  run.endLineShown_ = true;
  const std::string& endCell = doc.Cell(state, eos);
  run.endCellIsError_ = endCell == kError;
  run.ending_ = IsErrorCell(endCell)
                    ? TRunEnding::RejectedAtEnd
                    : TRunEnding::Accepted;
  return run;
}

}  // namespace morvane
