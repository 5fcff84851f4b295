// Test runs written as they are made.
#pragma once

#include <string>

#include "DfaDocument.h"
#include "LineWriter.h"

namespace morvane {

// Runs test strings through one automaton (which must have states) and
// writes each run's result: in full, every trace line with an empty line
// between two runs; as verdicts, only each closing line, so line k of the
// output answers string k. Lines are written one at a time: a trace
// repeats the whole input on every line, so holding all of a long
// string's lines would take memory quadratic in its length.
class TRunPrinter {
 public:
  TRunPrinter(const TDfaDocument& doc, bool verdictsOnly, TLineWriter& out)
      : doc_(doc), verdictsOnly_(verdictsOnly), out_(out) {}
  TRunPrinter(const TRunPrinter&) = delete;
  TRunPrinter& operator=(const TRunPrinter&) = delete;

  void Run(std::string input);

  // True while every run so far ended with "String ACCEPTED!".
  [[nodiscard]] bool AllAccepted() const { return allAccepted_; }

 private:
  const TDfaDocument& doc_;
  bool verdictsOnly_;
  TLineWriter& out_;
  bool firstRun_ = true;
  bool allAccepted_ = true;
};

}  // namespace morvane
