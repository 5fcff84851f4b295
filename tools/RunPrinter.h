// Test runs written as they are made.
#pragma once

#include <string>

#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"
#include "tools/LineReader.h"
#include "tools/LineWriter.h"

namespace morvane {

// Runs test strings through one automaton (which must have states),
// compiled once for all of them, and writes each run's result: in full,
// every trace line with an empty line between two runs; as verdicts, only
// each closing line, so line k of the output answers string k. Trace lines
// are written one at a time: a trace repeats the whole input on every
// line, so holding all of a long string's lines would take memory
// quadratic in its length.
class TRunPrinter {
 public:
  TRunPrinter(const TDfaDocument& doc, bool verdictsOnly, TLineWriter& out)
      : automaton_(doc), verdictsOnly_(verdictsOnly), out_(out) {}
  TRunPrinter(const TRunPrinter&) = delete;
  TRunPrinter& operator=(const TRunPrinter&) = delete;

  void Run(std::string input);

  // Runs every line of `in` as it arrives, until the input ends, reading
  // fails or the output does. Verdicts are made while the line is read, so
  // a line of any length takes no memory beyond the reader's block.
  void RunLines(TLineReader& in);

  // True while every run so far ended with "String ACCEPTED!".
  [[nodiscard]] bool AllAccepted() const { return allAccepted_; }

 private:
  void WriteVerdict(const TRunOutcome& outcome);

  const TCompiledAutomaton automaton_;
  bool verdictsOnly_;
  TLineWriter& out_;
  bool firstRun_ = true;
  bool allAccepted_ = true;
  std::string closingLine_;  // reused, so a verdict allocates nothing
};

}  // namespace morvane
