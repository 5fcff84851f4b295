// The checks every finished run of the string test must pass, whatever the
// automaton and the input.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DfaDocument.h"
#include "core/RunTrace.h"

namespace morvane::test {

// The accessors of a run must tell one story: Lines() is Line(0) ...
// Line(LineCount() - 1), the last of them is ClosingLine(), and the ending
// matches the closing line.
inline void ExpectConsistentRun(const TTestRun& run) {
  const std::vector<std::string> lines = run.Lines();
  ASSERT_EQ(lines.size(), run.LineCount());
  ASSERT_GE(lines.size(), 2u) << "a run has a position or end line and a "
                                 "closing line";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(run.Line(i), lines[i]) << "line " << i;
  }
  EXPECT_EQ(run.Line(lines.size()), "");
  EXPECT_EQ(run.ClosingLine(), lines.back());
  EXPECT_EQ(run.StateAt(lines.size() - 1), 0) << "the closing line";

  const std::string& closing = lines.back();
  auto startsWith = [&closing](const char* prefix) {
    return closing.rfind(prefix, 0) == 0;
  };
  switch (run.Ending()) {
    case TRunEnding::Accepted:
      EXPECT_EQ(closing, "String ACCEPTED!");
      break;
    case TRunEnding::RejectedAtEnd:
      EXPECT_EQ(closing, "ERROR at end of string (REJECTED)");
      break;
    case TRunEnding::ErrorTransition:
      EXPECT_TRUE(startsWith("ERROR at State ")) << closing;
      break;
    case TRunEnding::NotInAlphabet:
      EXPECT_TRUE(startsWith("Fatal: the symbol '")) << closing;
      break;
    case TRunEnding::UndefinedState:
      EXPECT_TRUE(startsWith("Fatal: pointer to undefined state '")) << closing;
      break;
  }
  EXPECT_EQ(run.Accepted(), run.Ending() == TRunEnding::Accepted);
  EXPECT_FALSE(run.Refused());
  EXPECT_EQ(run.Refusal(), "");
}

}  // namespace morvane::test
