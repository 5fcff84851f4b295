// Grading an automaton on the cases of --expect: the lines and report
// entries each case gives, gathered a batch at a time, so that batches
// graded on several threads are added in the cases' order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "storage/CasesText.h"
#include "tools/GradingSummary.h"
#include "tools/JUnitReport.h"
#include "tools/ReportSpool.h"

namespace morvane {

// What grading a batch of cases gave. TCaseTally::NewGrades makes one.
class TCaseGrades {
 public:
  void Grade(const TCase& c, const TCompiledAutomaton& automaton);
  // About the bytes gathered, for a worker's share of memory.
  [[nodiscard]] std::size_t Size() const {
    return failures_.size() + (report_ ? report_->Size() : 0) + checkBytes_;
  }
  void Clear();

 private:
  friend class TCaseTally;
  TCaseGrades(std::optional<TJUnitCases> report, bool summarized)
      : report_(std::move(report)), summarized_(summarized) {}

  std::optional<TJUnitCases> report_;  // with a JUnit report
  bool summarized_;                    // with a summary of the file
  std::size_t cases_ = 0;
  std::size_t failed_ = 0;
  std::string failures_;  // a line for each failed case, each ending in LF
  std::vector<TSummaryCase> checks_;
  std::size_t checkBytes_ = 0;  // what the checks hold
};

// All that grading one file on its cases gave, the batches added in the
// cases' order. The cases go to the file's JUnit suite and its summary as
// they are added; the lines of the failed cases, which are printed after
// the count of those that passed, wait in a spool (ReportSpool.h), so a
// file that fails millions of cases costs a buffer's worth of memory.
class TCaseTally {
 public:
  // `report` and `summary` may be null, when none is asked for.
  TCaseTally(TJUnitReport* report, TFileSummary* summary)
      : report_(report), summary_(summary) {}

  // A batch to fill for this tally, on any thread.
  [[nodiscard]] TCaseGrades NewGrades();
  // Adds the batch, the next in order, and clears it.
  void Add(TCaseGrades& grades);

  [[nodiscard]] std::size_t Cases() const { return cases_; }
  [[nodiscard]] std::size_t Failed() const { return failed_; }
  // Hands the line of each failed case, in order and without its LF, to
  // `line`; false when the spool could not be read back (errno says why).
  [[nodiscard]] bool FailureLines(
      const std::function<void(std::string_view)>& line);

 private:
  TJUnitReport* report_;
  TFileSummary* summary_;
  std::size_t cases_ = 0;
  std::size_t failed_ = 0;
  std::optional<TReportSpool> failures_;  // made at the first failure
};

}  // namespace morvane
