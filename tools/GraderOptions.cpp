/*
 * Reads the options that tune a grading and tells whether they fit the chosen command.
 * TakeGraderOption handles one argument at a time without looking at the mode.
 * MisplacedGraderOption compares the filled TRunOptions with the mode, so it must run once both
 * are settled. Both report a usage error as text, where empty means none.
 */
#include "tools/GraderOptions.h"

namespace morvane {
namespace {

// The value after option args[i], moving i on to it; false when there is
// none or it is empty.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i,
               std::string& value) {
  // On failure neither `i` nor `value` changes, so the caller can tell a missing value from a bad
  // one by `value` being empty.
  if (i + 1 >= args.size() || args[i + 1].empty()) return false;
  value = args[++i];
  return true;
}

}  // namespace

bool ParseCount(const std::string& text, unsigned long long& count) {
  constexpr unsigned long long kMax = ~0ULL;
  if (text.empty()) return false;
  count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<unsigned>(c - '0');
    // Tested before multiplying, as unsigned overflow would wrap silently. With
    // 1844674407370955161 read so far, a digit 5 gives exactly the 64-bit maximum and passes,
    // while a 6 is refused.
    if (count > (kMax - digit) / 10) return false;
    count = count * 10 + digit;
  }
  return true;
}

// Symmetric, so the two options may come in either order; two comparisons together, or --expect
// twice, give false.
bool GradesBothWays(TRunMode a, TRunMode b) {
  const auto compares = [](TRunMode mode) {
    return mode == TRunMode::Against || mode == TRunMode::AgainstRegex;
  };
  return (a == TRunMode::Expect && compares(b)) ||
         (b == TRunMode::Expect && compares(a));
}

bool IsGradingMode(TRunMode mode) {
  return mode == TRunMode::Expect || mode == TRunMode::Against ||
         mode == TRunMode::AgainstRegex;
}

bool TakeGraderOption(const std::vector<std::string>& args, std::size_t& i,
                      TRunOptions& options, std::string& refusal) {
  // Bound to the option itself, so the messages still name it after TakeValue has moved `i` on.
  const std::string& arg = args[i];
  std::string value;
  if (arg == "--score") {
    options.Score = true;
  } else if (arg == "--feedback" || arg == "--max-states") {
    unsigned long long count = 0;
    if (!TakeValue(args, i, value) || !ParseCount(value, count)) {
      // "--feedback abc" ends in `, not "abc"`; with no value that part is left out. The options
      // keep their old count either way, as the number is parsed into a local.
      refusal = arg + " takes a count of 0 or more" +
                (value.empty() ? std::string() : ", not \"" + value + "\"");
      // True even on a refusal: the argument was recognized, and `refusal` carries the error.
      return true;
    }
    (arg == "--feedback" ? options.Feedback : options.MaxStates) = count;
  } else if (arg == "--gradescope" || arg == "--csv") {
    if (!TakeValue(args, i, value)) {
      refusal = arg + (arg == "--csv" ? " needs a SUMMARY.csv file"
                                      : " needs a results.json file");
      return true;
    }
    (arg == "--csv" ? options.Csv : options.Gradescope) = value;
  } else {
    return false;
  }
  return true;
}

std::string MisplacedGraderOption(const TRunOptions& options) {
  const bool compares = options.Mode == TRunMode::Against ||
                        options.Mode == TRunMode::AgainstRegex;
  // Feedback and score need a reference to compare with, so --expect alone is not enough for them;
  // the options below accept it. Only the first misplaced option is reported.
  if (options.Feedback && !compares) {
    return "--feedback goes with --against or --against-regex";
  }
  if (options.Score && !compares) {
    return "--score goes with --against or --against-regex";
  }
  const bool grades = IsGradingMode(options.Mode);
  if (options.MaxStates && !grades) {
    return "--max-states goes with --expect, --against or --against-regex";
  }
  // An empty path means the option was not given, since TakeValue refuses empty values.
  if (!options.Gradescope.empty() && !grades) {
    return "--gradescope goes with --expect, --against or --against-regex";
  }
  if (!options.Csv.empty() && !grades) {
    return "--csv goes with --expect, --against or --against-regex";
  }
  return "";
}

}  // namespace morvane
