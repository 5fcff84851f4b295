// Test runs written as they are made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/CompiledAutomaton.h"
#include "tools/LineReader.h"
#include "tools/LineWriter.h"

namespace morvane {

// Runs test strings through one automaton (which must have states),
// compiled once for all of them and shared by any number of printers, and
// writes each run's result: in full, every trace line with an empty line
// between two runs; as verdicts, only each closing line, so line k of the
// output answers string k. Trace lines are written one at a time: a trace
// repeats the whole input on every line, so holding all of a long
// string's lines would take memory quadratic in its length.
class TRunPrinter {
 public:
  // `automaton` must outlive the printer.
  TRunPrinter(const TCompiledAutomaton& automaton, bool verdictsOnly,
              TLineWriter& out)
      : automaton_(automaton),
        verdictsOnly_(verdictsOnly),
        out_(out),
        pieceRun_(automaton) {}
  TRunPrinter(const TRunPrinter&) = delete;
  TRunPrinter& operator=(const TRunPrinter&) = delete;

  void Run(std::string input);

  // Runs every line of `in` as it arrives, until the input ends, reading
  // fails or the output does. Verdicts are made while the line is read, so
  // a line of any length takes no memory beyond the reader's block.
  void RunLines(TLineReader& in);
  // Runs a line given a piece at a time, as TLineReader hands them out.
  void RunPiece(const TLineReader::TPiece& piece);

  // Runs the lines of `block`, each ending in LF (a CR before it dropped),
  // the last perhaps without one, until the output gathered would pass
  // `outputLimit` bytes with the next line's. Returns the bytes of
  // `block` whose lines ran.
  std::size_t RunBlock(std::string_view block, std::size_t outputLimit);

  // Whether runs were written before this printer's first, by this
  // printer or by another for the same output: a trace then starts with
  // the empty line between two runs.
  void SetRunsBefore(bool runsBefore) { firstRun_ = !runsBefore; }

  // True while every run so far ended with "String ACCEPTED!".
  [[nodiscard]] bool AllAccepted() const { return allAccepted_; }

 private:
  void WriteVerdict(const TRunOutcome& outcome);

  const TCompiledAutomaton& automaton_;
  bool verdictsOnly_;
  TLineWriter& out_;
  bool firstRun_ = true;
  bool allAccepted_ = true;
  TVerdictRun pieceRun_;   // the verdict of the line RunPiece is given
  std::string pieceLine_;  // the trace run's line RunPiece is given
};

}  // namespace morvane
