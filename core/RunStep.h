// Where one line of a trace stands on the automaton: the state it shows,
// the transition that led there, and for the closing line how the run
// ended. The diagram window walks a run by these.
#pragma once

#include <cstddef>
#include <string>

#include "core/RunTrace.h"

namespace morvane {

struct TRunStep {
  // The state the line shows: the state before the line's byte on a
  // position line, the final state on the end-of-input line, and on the
  // closing line the state the run ended in. 0 for no line.
  int State = 0;
  // The state the transition into State left, on every position and
  // end-of-input line after the first; 0 where no transition was taken
  // (the first line, which starts in state 1, and the closing line).
  int From = 0;
  // The line is the verdict or the error; Ending says which.
  bool Closing = false;
  TRunEnding Ending = TRunEnding::Accepted;
  // Closing line of UndefinedState: the number the cell of State names.
  int UndefinedTarget = 0;
  // Closing line of ErrorTransition or NotInAlphabet: the byte read.
  std::string Symbol;

  bool operator==(const TRunStep&) const = default;
};

// The step of trace line `line` of `run`; the empty step (State 0) for a
// refused run or a line past the last.
[[nodiscard]] TRunStep StepAt(const TTestRun& run, std::size_t line);

}  // namespace morvane
