#include "tools/RunPrinter.h"

#include <cstddef>
#include <utility>

#include "core/RunTrace.h"

namespace morvane {

void TRunPrinter::WriteVerdict(const TRunOutcome& outcome) {
  if (!outcome.Accepted()) allAccepted_ = false;
  closingLine_.clear();
  outcome.AppendClosingLine(closingLine_);
  out_.Line(closingLine_);
}

void TRunPrinter::Run(std::string input) {
  if (verdictsOnly_) {
    WriteVerdict(automaton_.Verdict(input));
    return;
  }
  const TTestRun run = TestString(automaton_, std::move(input));
  if (!run.Accepted()) allAccepted_ = false;
  if (!firstRun_) out_.Line("");
  firstRun_ = false;
  for (std::size_t i = 0; i < run.LineCount() && !out_.Failed(); ++i) {
    out_.Line(run.Line(i));
  }
}

void TRunPrinter::RunLines(TLineReader& in) {
  if (!verdictsOnly_) {
    std::string line;
    while (!out_.Failed() && in.Next(line)) Run(std::move(line));
    return;
  }
  TVerdictRun run(automaton_);
  TLineReader::TPiece piece;
  while (!out_.Failed() && in.NextPiece(piece)) {
    run.Feed(piece.Bytes);
    if (piece.EndsLine) {
      WriteVerdict(run.Finish());
      run.Restart();
    }
  }
}

}  // namespace morvane
