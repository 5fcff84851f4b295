// Reading the CASES file of --expect (storage/CasesText.h has its rules).
#pragma once

#include <string>

#include "core/CompiledAutomaton.h"
#include "storage/CasesText.h"
#include "tools/CaseGrades.h"

namespace morvane {

// Reads and parses the file at `path`, which may be a pipe: it is read as a
// stream, and a line that cannot be a case is refused by its first bytes,
// without waiting for its end. A file that cannot be read gives
//   PATH: cannot read: REASON
[[nodiscard]] TCasesResult ReadCasesFile(const std::string& path);

// The cases of --expect, for grading file after file. A regular file, with
// more than one job, is checked here on `jobs` threads and read again in
// blocks for each file graded (CaseBlocks.h), so its cases are never all
// held however many there are; any other (a pipe, a text with a
// byte-order mark, one job) is read whole by ReadCasesFile.
class TGradingCases {
 public:
  TGradingCases(const std::string& path, unsigned jobs);
  TGradingCases(const TGradingCases&) = delete;
  TGradingCases& operator=(const TGradingCases&) = delete;
  ~TGradingCases();

  // Why the cases cannot be graded, as ReadCasesFile says it; "" when they
  // can.
  [[nodiscard]] const std::string& Error() const { return error_; }
  // Grades `automaton` on every case, in order, into `tally`. Returns "" or
  // the error that ends the grading: a file read again that changed into
  // one that is not all cases, or that cannot be read.
  [[nodiscard]] std::string Grade(const TCompiledAutomaton& automaton,
                                  TCaseTally& tally) const;

 private:
  std::string path_;
  unsigned jobs_;
  int fd_ = -1;  // the regular file graded in blocks, or -1
  TCasesResult held_ = TCasesResult::Success({});  // the cases read whole
  std::string error_;
};

}  // namespace morvane
