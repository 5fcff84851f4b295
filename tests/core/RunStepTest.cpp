/*
 * Checks that StepAt reads each line of a recorded run as the state shown, the state before it
 * and, on the closing line, how the run ended. Small automata are run through TestString and every
 * line is compared with a step built by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RunStep.h"
#include "tests/support/AutomatonBuilder.h"

namespace morvane {
namespace {

using test::Automaton;

// A line before the closing one; from is 0 on the first line, which has no state before it.
TRunStep Step(int state, int from) {
  TRunStep step;
  step.State = state;
  step.From = from;
  return step;
}

// The state is the last one the run was in. The symbol is set for stops at a character, the number
// for an undefined state.
TRunStep Closing(int state, TRunEnding ending, std::string symbol = {},
                 int undefined = 0) {
  TRunStep step;
  step.State = state;
  step.Closing = true;
  step.Ending = ending;
  step.Symbol = std::move(symbol);
  step.UndefinedTarget = undefined;
  return step;
}

// Every line of each run, against the states the worked example passes.
TEST(StepAt, WalksEveryLine) {
  const TDfaDocument doc = Automaton({"Letter", "Digit", "_"},
                                     {{"State 2", "Error", "State 9", "Error"},
                                      {"State 2", "State 2", "", "Accept"}});
  struct Case {
    std::string input;
    std::vector<TRunStep> steps;
  };
  // An input read to its end gives its length plus two lines, so "a1" has four. The empty cell met
  // by "a_" counts as an error.
  const std::vector<Case> cases = {
      {"a1",
       {Step(1, 0), Step(2, 1), Step(2, 2), Closing(2, TRunEnding::Accepted)}},
      {"", {Step(1, 0), Closing(1, TRunEnding::RejectedAtEnd)}},
      {"1a", {Step(1, 0), Closing(1, TRunEnding::ErrorTransition, "1")}},
      {"a-",
       {Step(1, 0), Step(2, 1), Closing(2, TRunEnding::NotInAlphabet, "-")}},
      {"a_",
       {Step(1, 0), Step(2, 1), Closing(2, TRunEnding::ErrorTransition, "_")}},
      {"_", {Step(1, 0), Closing(1, TRunEnding::UndefinedState, "", 9)}},
  };
  for (const auto& [input, steps] : cases) {
    SCOPED_TRACE("input \"" + input + "\"");
    const TTestRun run = TestString(doc, input);
    ASSERT_EQ(run.LineCount(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i) + ": " + run.Line(i));
      EXPECT_EQ(StepAt(run, i), steps[i]);
    }
    // One past the last line gives a default step.
    EXPECT_EQ(StepAt(run, steps.size()), TRunStep());
  }
}

TEST(StepAt, RefusedRunHasNoSteps) {
  const TTestRun run = TestString(Automaton({"a"}, {}), "a");
  EXPECT_EQ(StepAt(run, 0), TRunStep());
}

}  // namespace
}  // namespace morvane
