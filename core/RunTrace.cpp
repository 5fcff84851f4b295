// The run is the compiled automaton's Trace; a test run keeps the input,
// the state of every position line (TStateTrail) and the outcome, and
// Line() writes any line from those on demand.
#include "core/RunTrace.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace morvane {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// At most one allocation for a line that may be megabytes long, none when
// `out` has the room.
void AppendJoined(std::string& out,
                  std::initializer_list<std::string_view> parts) {
  std::size_t size = out.size();
  for (std::string_view part : parts) size += part.size();
  // Growing by doubling at least keeps a buffer filled line after line
  // linear.
  if (size > out.capacity()) out.reserve(std::max(size, 2 * out.capacity()));
  for (std::string_view part : parts) out.append(part);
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
  std::string line;
  AppendLine(i, line);
  return line;
}

void TTestRun::AppendLine(std::size_t i, std::string& out) const {
  const std::size_t count = LineCount();
  if (i >= count) return;
  if (i + 1 == count) {
    outcome_.AppendClosingLine(out);
    return;
  }
  char digits[16];
  const auto written =
      std::to_chars(std::begin(digits), std::end(digits), trail_.At(i));
  const std::string_view state(
      digits, static_cast<std::size_t>(written.ptr - std::begin(digits)));
  const std::string_view input = input_;
  if (outcome_.ReachedEnd() && i == input.size()) {
    const bool single = outcome_.EndCellIsError;
    AppendJoined(out, {"[", input, single ? " (" : " ((", state,
                       single ? ") ]" : ")) ]"});
    return;
  }
  AppendJoined(
      out, {"[", input.substr(0, i), " (", state, ") ", input.substr(i), "]"});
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
