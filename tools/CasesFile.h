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
// more than one job, is graded in blocks on `jobs` threads (CaseBlocks.h),
// read again for each file graded, so its cases are never all held however
// many there are; the first grading checks it on the way. Any other (a
// pipe, a text with a byte-order mark, one job) is read whole by
// ReadCasesFile.
class TGradingCases {
 public:
  TGradingCases(const std::string& path, unsigned jobs);
  TGradingCases(const TGradingCases&) = delete;
  TGradingCases& operator=(const TGradingCases&) = delete;
  ~TGradingCases();

  // Why the cases cannot be graded, known at once (the file cannot be
  // opened; a file read whole is not all cases), as ReadCasesFile says it;
  // "" when none is known yet.
  [[nodiscard]] const std::string& Error() const { return error_; }
  // Checks that every line of the file is a case or is skipped, unless a
  // grading did: "" or the error, as ReadCasesFile says it.
  [[nodiscard]] std::string Check();
  // Grades `automaton` on every case, in order, into `tally`. Returns "" or
  // the error that ends the grading, as Check gives it; for a file read
  // again, also one that changed since into one that is not all cases or
  // cannot be read.
  [[nodiscard]] std::string Grade(const TCompiledAutomaton& automaton,
                                  TCaseTally& tally);

 private:
  std::string path_;
  unsigned jobs_;
  int fd_ = -1;  // the regular file graded in blocks, or -1
  bool checked_ = false;
  TCasesResult held_ = TCasesResult::Success({});  // the cases read whole
  std::string error_;
};

}  // namespace morvane
