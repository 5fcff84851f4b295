// The run is the compiled automaton's Trace; a test run keeps the input,
// the state of every position line (TStateTrail) and the outcome, and
// Line() writes any line from those on demand.
#include "core/RunTrace.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <iterator>
#include <utility>

namespace morvane {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

char* Put(char* at, std::string_view part) {
  std::memcpy(at, part.data(), part.size());
  return at + part.size();
}

// The state of a position line, as the line shows it.
struct TStateText {
  explicit TStateText(int state)
      : Length(static_cast<std::size_t>(
            std::to_chars(std::begin(Digits), std::end(Digits), state).ptr -
            std::begin(Digits))) {}
  [[nodiscard]] std::string_view View() const { return {Digits, Length}; }

  char Digits[16];
  std::size_t Length;
};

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

TTestRun::TTestRun(std::string input, int stateCount)
    : input_(std::move(input)), trail_(stateCount) {}

std::size_t TTestRun::LineCount() const {
  if (Refused()) return 0;
  // A position line per trail entry but the last one of a finished input,
  // which is the end-of-input line; then the closing line.
  return trail_.Size() + 1;
}

int TTestRun::StateAt(std::size_t i) const {
  return i < trail_.Size() ? trail_.At(i) : 0;
}

std::string TTestRun::Line(std::size_t i) const {
  std::string line(LineRoom(i), '\0');
  line.resize(
      static_cast<std::size_t>(WriteLine(i, line.data()) - line.data()));
  return line;
}

// A position line holds the input, the state and "[", " (", ") ", "]";
// the end-of-input line the input, the state and at most "[", " ((", ")) ]".
std::size_t TTestRun::LineRoom(std::size_t i) const {
  const std::size_t count = LineCount();
  if (i >= count) return 0;
  if (i + 1 == count) return TRunOutcome::kClosingLineRoom;
  return input_.size() + TStateText(trail_.At(i)).Length + 8;
}

char* TTestRun::WriteLine(std::size_t i, char* at) const {
  const std::size_t count = LineCount();
  if (i >= count) return at;
  if (i + 1 == count) return outcome_.WriteClosingLine(at);
  const TStateText state(trail_.At(i));
  const std::string_view input = input_;
  if (outcome_.ReachedEnd() && i == input.size()) {
    const bool single = outcome_.EndCellIsError;
    at = Put(Put(at, "["), input);
    at = Put(Put(at, single ? " (" : " (("), state.View());
    return Put(at, single ? ") ]" : ")) ]");
  }
  at = Put(Put(at, "["), input.substr(0, i));
  at = Put(Put(Put(at, " ("), state.View()), ") ");
  return Put(Put(at, input.substr(i)), "]");
}

std::string TTestRun::ClosingLine() const { return outcome_.ClosingLine(); }

std::vector<std::string> TTestRun::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(LineCount());
  for (std::size_t i = 0; i < LineCount(); ++i) lines.push_back(Line(i));
  return lines;
}

TTestRun TestString(const TDfaDocument& doc, std::string input) {
  return TestString(TCompiledAutomaton(doc), std::move(input));
}

TTestRun TestString(const TCompiledAutomaton& automaton, std::string input) {
  TTestRun run(std::move(input), automaton.StateCount());
  run.outcome_ = automaton.Trace(run.input_, run.trail_);
  return run;
}

}  // namespace morvane
