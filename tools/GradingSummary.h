// What a grading found for each file, gathered for the reports that
// course tools read besides JUnit: the results file of the Gradescope
// autograder and a CSV summary for a spreadsheet.
//
// Texts are bytes in the automaton's code page; both reports are UTF-8,
// each byte shown as the window shows it (WindowsText.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

struct TSummaryCase {
  std::string Name;
  bool Passed = false;
  std::string Output;  // why it failed, or ""
};

struct TFileSummary {
  std::string File;
  // "passed", "failed", or "error" for a file that cannot be graded.
  std::string Verdict;
  std::size_t CasesPassed = 0;
  std::size_t Cases = 0;
  std::optional<int> Score;            // with --score
  std::optional<int> States;           // reachable states, once it was read
  std::optional<std::string> Witness;  // for a differing file
  std::vector<TSummaryCase> Checks;    // the cases, the comparison, the size
  std::vector<std::string> Lines;      // what standard output said of it
};

// The Gradescope results: {"score": total, "tests": [...]}, a test per
// file (score = its score, or 100 or 0 by its verdict; max_score 100;
// status "passed" or "failed"; output = its lines) and one per check of it
// (score 1 or 0 of max_score 1).
[[nodiscard]] std::string GradescopeJson(
    const std::vector<TFileSummary>& files);

// A header line, then one row per file: file, verdict, cases passed,
// cases, score, states, witness; CR LF line ends, fields quoted as RFC 4180
// asks.
[[nodiscard]] std::string SummaryCsv(const std::vector<TFileSummary>& files);

}  // namespace morvane
