// Running one input string through an automaton, and the trace the user
// reads.
//
// A run starts in state 1 at position 0. For each byte it finds the first
// symbol column whose header covers the byte (SymbolMatches), reads the
// current state's cell there and follows "State k". The trace has one line
// per byte consumed:
//   "[" + bytes before i + " (" + state + ") " + bytes from i + "]"
// and then, at the end of the input, "[" + input + " (s) ]" when the "EOS"
// cell is "Error" and "[" + input + " ((s)) ]" otherwise, followed by
// "String ACCEPTED!" or "ERROR at end of string (REJECTED)". A step that
// fails ends the trace instead with one of
//   ERROR at State s, symbol 'c'
//   Fatal: the symbol 'c' is not part of the alphabet!
//   Fatal: pointer to undefined state 'k'
//
// Every line repeats the whole input, so a run never holds its lines: it
// keeps the input and the state at each step (one to four bytes a step) and
// writes any line on demand. Memory is linear in the input.
//
// The run itself is a TCompiledAutomaton's; a caller with many strings for
// one automaton compiles it once and passes that instead of the document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"
#include "core/RunOutcome.h"
#include "core/StateTrail.h"

namespace morvane {

inline constexpr std::string_view kNoStatesRefusal =
    "Please define one or more states.";

// The result of TestString: a refusal, or a finished run whose lines are
// produced on demand.
class TTestRun {
 public:
  // A document without states refuses to run; no line is produced.
  [[nodiscard]] bool Refused() const { return outcome_.Refused; }
  [[nodiscard]] std::string_view Refusal() const {
    return Refused() ? kNoStatesRefusal : std::string_view();
  }

  [[nodiscard]] TRunEnding Ending() const { return outcome_.Ending; }
  [[nodiscard]] bool Accepted() const { return outcome_.Accepted(); }
  // The ending with the stop position and what the closing line names.
  [[nodiscard]] const TRunOutcome& Outcome() const { return outcome_; }
  [[nodiscard]] const std::string& Input() const { return input_; }

  // Number of trace lines (0 when refused).
  [[nodiscard]] std::size_t LineCount() const;
  // Line i of the trace, 0 <= i < LineCount(); "" otherwise.
  [[nodiscard]] std::string Line(std::size_t i) const;
  // Room enough for Line(i): a few bytes over its length for a line that
  // shows the input, TRunOutcome::kClosingLineRoom for the closing one.
  [[nodiscard]] std::size_t LineRoom(std::size_t i) const;
  // Writes Line(i) from `at`, which has LineRoom(i) bytes of room, and
  // returns its end: for writing a long trace straight into an output
  // buffer.
  char* WriteLine(std::size_t i, char* at) const;
  // The last line: the verdict or the error.
  [[nodiscard]] std::string ClosingLine() const;
  // The state of position line i (the state before consuming byte i), or
  // the final state for the end-of-input line; 0 outside.
  [[nodiscard]] int StateAt(std::size_t i) const;
  // The k of "Fatal: pointer to undefined state 'k'"; 0 for other endings.
  [[nodiscard]] int UndefinedState() const { return outcome_.UndefinedState; }
  // Every line, for tests and small inputs.
  [[nodiscard]] std::vector<std::string> Lines() const;

 private:
  friend TTestRun TestString(const TCompiledAutomaton& automaton,
                             std::string input);
  TTestRun(std::string input, int stateCount);

  std::string input_;
  TStateTrail trail_;  // the state at each position line, and the last one
  TRunOutcome outcome_;
};

// Whether a cell stops the run: "" (nothing chosen) and "Error" reject, in
// a symbol column and in the "EOS" column alike; any other "EOS" text
// accepts.
[[nodiscard]] inline bool IsErrorCell(std::string_view cell) {
  return cell.empty() || cell == kError;
}

// Runs `input` (any bytes; used as it is) through `doc` from state 1.
[[nodiscard]] TTestRun TestString(const TDfaDocument& doc, std::string input);
// The same run through an automaton compiled once for many inputs.
[[nodiscard]] TTestRun TestString(const TCompiledAutomaton& automaton,
                                  std::string input);

// The number "State " + k names, read as the test reads it: the text after
// the first six characters (which are not examined), leading blanks
// skipped, an optional sign, then decimal digits up to the first non-digit.
// No digits, or a text of six characters or fewer, gives 0; numbers beyond
// the int range are clamped to it.
[[nodiscard]] int ParseStateNumber(std::string_view cell);

}  // namespace morvane
