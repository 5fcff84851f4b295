#include "tools/RunPrinter.h"

#include <limits>
#include <utility>

#include "core/RunTrace.h"

namespace morvane {
namespace {

// About the bytes of the trace of an input of `length` bytes: a line per
// byte and two more, each repeating the input.
std::size_t TraceSize(std::size_t length) {
  return (length + 2) * (length + 24);
}

}  // namespace

void TRunPrinter::WriteVerdict(const TRunOutcome& outcome) {
  if (!outcome.Accepted()) allAccepted_ = false;
  char* const at = out_.LineRoom(TRunOutcome::kClosingLineRoom + 1);
  char* const end = outcome.WriteClosingLine(at);
  *end = '\n';
  out_.EndLine(end + 1);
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
    char* const end = run.WriteLine(i, out_.LineRoom(run.LineRoom(i) + 1));
    *end = '\n';
    out_.EndLine(end + 1);
  }
}

void TRunPrinter::RunPiece(const TLineReader::TPiece& piece) {
  if (!verdictsOnly_) {
    pieceLine_.append(piece.Bytes);
    if (piece.EndsLine) {
      Run(std::move(pieceLine_));
      pieceLine_.clear();
    }
    return;
  }
  pieceRun_.Feed(piece.Bytes);
  if (piece.EndsLine) {
    WriteVerdict(pieceRun_.Finish());
    pieceRun_.Restart();
  }
}

void TRunPrinter::RunLines(TLineReader& in) {
  TLineReader::TPiece piece;
  std::string_view lines;
  while (!out_.Failed()) {
    // The lines a block holds whole run where they lie; only a line cut
    // by the block's edge comes a piece at a time.
    if (in.NextLines(lines)) {
      RunBlock(lines, std::numeric_limits<std::size_t>::max());
    } else if (in.NextPiece(piece)) {
      RunPiece(piece);
    } else {
      break;
    }
  }
}

std::size_t TRunPrinter::RunBlock(std::string_view block,
                                  std::size_t outputLimit) {
  std::size_t done = 0;
  while (done < block.size() && !out_.Failed()) {
    const TBlockLine line = FirstLine(block.substr(done));
    const std::size_t lineOutput =
        verdictsOnly_ ? 64 : TraceSize(line.Text.size());
    if (out_.Size() + lineOutput > outputLimit) break;
    if (verdictsOnly_) {
      WriteVerdict(automaton_.Verdict(line.Text));
    } else {
      Run(std::string(line.Text));
    }
    done += line.Taken;
  }
  return done;
}

}  // namespace morvane
