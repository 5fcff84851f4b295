#include "tools/BlockRun.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "tools/LineBlocks.h"
#include "tools/RunPrinter.h"

namespace morvane {
namespace {

// A block of verdicts costs its worker more than its reading and writing
// cost the calling thread; trace blocks are smaller, as each of their
// bytes answers with a line.
constexpr std::size_t kVerdictBlockSize = std::size_t{1} << 20;
constexpr std::size_t kTraceBlockSize = std::size_t{64} << 10;
// The answers one block may gather before the rest of it is left to the
// calling thread, which writes as it runs.
constexpr std::size_t kBlockOutputLimit = std::size_t{4} << 20;
// What the last line may bring past the limit: a verdict, or a trace the
// size check let through.
constexpr std::size_t kBlockOutputSlack = 64 * 1024;
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// The runs of one block and their answers.
class TRunWork : public TBlockWork {
 public:
  explicit TRunWork(const TCompiledAutomaton& automaton, bool verdictsOnly)
      : automaton_(automaton), verdictsOnly_(verdictsOnly) {}

  std::size_t Run(std::string_view block) override {
    // Room for all the answers a block may gather, so they are never
    // copied to grow; pages the answers do not reach are never touched.
    Output.reserve(kBlockOutputLimit + kBlockOutputSlack);
    TLineWriter gathered(std::move(Output));
    TRunPrinter printer(automaton_, verdictsOnly_, gathered);
    printer.SetRunsBefore(RunsBefore);
    Ran = printer.RunBlock(block, kBlockOutputLimit);
    AllAccepted = printer.AllAccepted();
    Output = gathered.Take();
    return Ran;
  }

  bool RunsBefore = false;  // lines came before the block's first
  std::string Output;       // the answers
  std::size_t Ran = 0;      // the bytes whose lines ran
  bool AllAccepted = true;

 private:
  const TCompiledAutomaton& automaton_;
  bool verdictsOnly_;
};

class TFileRun : public TLineBlocksClient {
 public:
  TFileRun(const TCompiledAutomaton& automaton, bool verdictsOnly,
           TLineWriter& out)
      : automaton_(automaton),
        verdictsOnly_(verdictsOnly),
        out_(out),
        here_(automaton, verdictsOnly, out) {}

  std::unique_ptr<TBlockWork> NewWork() override {
    return std::make_unique<TRunWork>(automaton_, verdictsOnly_);
  }
  void Prepare(TBlockWork& work, std::string_view) override {
    static_cast<TRunWork&>(work).RunsBefore = runsBefore_;
    runsBefore_ = true;  // a block holds one line at least
  }
  void Take(TBlockWork& work, std::string_view rest) override {
    auto& run = static_cast<TRunWork&>(work);
    if (!run.AllAccepted) allAccepted_ = false;
    out_.Lines(run.Output);
    if (rest.empty()) return;
    here_.SetRunsBefore(run.RunsBefore || run.Ran > 0);
    here_.RunBlock(rest, kNoLimit);
  }
  void Piece(const TLineReader::TPiece& piece) override {
    if (!inLine_) {
      here_.SetRunsBefore(runsBefore_);
      runsBefore_ = true;
    }
    inLine_ = !piece.EndsLine;
    here_.RunPiece(piece);
  }
  [[nodiscard]] bool Stopped() const override { return out_.Failed(); }

  [[nodiscard]] bool AllAccepted() const {
    return allAccepted_ && here_.AllAccepted();
  }

 private:
  const TCompiledAutomaton& automaton_;
  bool verdictsOnly_;
  TLineWriter& out_;
  TRunPrinter here_;  // the runs made on this thread, written at once
  bool runsBefore_ = false;
  bool inLine_ = false;  // pieces of a line have come, not its end
  bool allAccepted_ = true;
};

}  // namespace

TBlockRunResult RunFileBlocks(int fd, const TCompiledAutomaton& automaton,
                              bool verdictsOnly, unsigned jobs,
                              TLineWriter& out) {
  TFileRun run(automaton, verdictsOnly, out);
  TBlockRunResult result;
  result.ReadError = RunLineBlocks(
      fd, jobs, verdictsOnly ? kVerdictBlockSize : kTraceBlockSize, run);
  result.AllAccepted = run.AllAccepted();
  return result;
}

}  // namespace morvane
