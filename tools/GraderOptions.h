// The options that a grading adds to a comparison or a CASES file: more
// feedback, a score, a bound on the size, and the reports that course
// tools read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/RunOptions.h"

namespace morvane {

// The commands that grade files: --expect, --against, --against-regex.
[[nodiscard]] bool IsGradingMode(TRunMode mode);

// Whether modes `a` and `b` are --expect and a comparison (--against or
// --against-regex), which one run may do together: the comparison's mode
// with the CASES of --expect.
[[nodiscard]] bool GradesBothWays(TRunMode a, TRunMode b);

// Reads a count of 0 or more in plain decimal that fits in 64 bits.
bool ParseCount(const std::string& text, unsigned long long& count);

// When args[i] is one of --feedback K, --score, --max-states N,
// --gradescope FILE or --csv FILE: takes it into `options`, with i moved
// on to its value, and returns true; `refusal` then holds the usage error
// of a missing or bad value, or stays empty. False for any other argument.
bool TakeGraderOption(const std::vector<std::string>& args, std::size_t& i,
                      TRunOptions& options, std::string& refusal);

// The usage error of a grader's option given with a command it does not go
// with, or "".
[[nodiscard]] std::string MisplacedGraderOption(const TRunOptions& options);

}  // namespace morvane
