/*
 * Places a trace line on the automaton from the run's stored states and ending, without writing
 * the line's text.
 */
#include "core/RunStep.h"

namespace morvane {

TRunStep StepAt(const TTestRun& run, std::size_t line) {
  TRunStep step;
  const std::size_t count = run.LineCount();
  if (line >= count) return step;
  if (line + 1 < count) {
    step.State = run.StateAt(line);
    if (line > 0) step.From = run.StateAt(line - 1);
    return step;
  }
  // The closing line follows the line of the state the run ended in.
  const std::size_t last = count - 2;
  step.State = run.StateAt(last);
  step.Closing = true;
  step.Ending = run.Ending();
  switch (step.Ending) {
    case TRunEnding::ErrorTransition:
    case TRunEnding::NotInAlphabet:
      // Line i shows the state before byte i, so last also indexes the byte read: stopping at byte
      // 1 of "ab" gives 3 lines, last = 1 and "b".
      step.Symbol = run.Input().substr(last, 1);
      break;
    case TRunEnding::UndefinedState:
      step.UndefinedTarget = run.UndefinedState();
      break;
    case TRunEnding::Accepted:
    case TRunEnding::RejectedAtEnd:
      break;
  }
  return step;
}

}  // namespace morvane
