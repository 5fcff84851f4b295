#include "tools/BlockRun.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tools/LineReader.h"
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

// One block of the input and its answers. Blocks are used again once
// written, so a long file costs no allocation a block.
struct TBlock {
  // The block's room, left unfilled until read into; its lines are
  // [0, Length).
  std::unique_ptr<char[]> Bytes;
  std::size_t Length = 0;
  bool RunsBefore = false;  // lines came before the block's first
  std::string Output;       // the answers, from its worker
  std::size_t Ran = 0;      // the bytes whose lines ran
  bool AllAccepted = true;
};

// A fixed set of threads taking queued tasks in turn. The destructor lets
// them finish what is queued.
class TWorkerPool {
 public:
  using TTask = std::packaged_task<void()>;

  explicit TWorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
      threads_.emplace_back([this] { Work(); });
    }
  }
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;
  ~TWorkerPool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  std::future<void> Submit(TTask task) {
    std::future<void> done = task.get_future();
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return done;
  }

 private:
  void Work() {
    for (;;) {
      TTask task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();  // an exception, such as running out of memory, goes to
               // the task's future
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<TTask> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

class TFileRun {
 public:
  TFileRun(int fd, const TCompiledAutomaton& automaton, bool verdictsOnly,
           unsigned jobs, TLineWriter& out)
      : fd_(fd),
        automaton_(automaton),
        verdictsOnly_(verdictsOnly),
        out_(out),
        blockSize_(verdictsOnly ? kVerdictBlockSize : kTraceBlockSize),
        maxInFlight_(std::size_t{jobs} + 2),
        here_(automaton, verdictsOnly, out),
        reading_(NewBlock()),
        pool_(jobs) {}

  TBlockRunResult Run();

 private:
  struct TInFlight {
    std::shared_ptr<TBlock> Block;
    std::future<void> Done;
  };

  std::shared_ptr<TBlock> NewBlock();
  // Reads until the block is full or the file ends; false on a failure.
  bool Fill();
  // Hands the first `length` bytes of the block being read to a worker,
  // the rest going on to the next block.
  void Dispatch(std::size_t length);
  // Writes the answers of the oldest block in flight, running here what
  // its worker left.
  void WriteOldest();
  void WriteAll() {
    while (!inFlight_.empty()) WriteOldest();
  }
  // Runs the line that starts the block and fills it without an LF, a
  // piece at a time as it is read.
  void RunLongLine();

  [[nodiscard]] char* Bytes() { return reading_->Bytes.get(); }

  int fd_;
  const TCompiledAutomaton& automaton_;
  bool verdictsOnly_;
  TLineWriter& out_;
  std::size_t blockSize_;
  std::size_t maxInFlight_;
  TRunPrinter here_;  // the runs made on this thread, written at once
  bool runsBefore_ = false;
  bool allAccepted_ = true;
  std::vector<std::shared_ptr<TBlock>> spare_;
  std::shared_ptr<TBlock> reading_;  // the block being read: [0, filled_)
  std::size_t filled_ = 0;
  bool ended_ = false;
  int errorNumber_ = 0;
  std::deque<TInFlight> inFlight_;
  // Last, so its threads are joined before anything they use goes.
  TWorkerPool pool_;
};

std::shared_ptr<TBlock> TFileRun::NewBlock() {
  if (spare_.empty()) {
    auto block = std::make_shared<TBlock>();
    block->Bytes = std::make_unique_for_overwrite<char[]>(blockSize_);
    return block;
  }
  std::shared_ptr<TBlock> block = std::move(spare_.back());
  spare_.pop_back();
  return block;
}

bool TFileRun::Fill() {
  while (!ended_ && filled_ < blockSize_) {
    const ssize_t got = read(fd_, Bytes() + filled_, blockSize_ - filled_);
    if (got > 0) {
      filled_ += static_cast<std::size_t>(got);
    } else if (got == 0) {
      ended_ = true;
    } else if (errno != EINTR) {
      errorNumber_ = errno != 0 ? errno : EIO;
      ended_ = true;
      return false;
    }
  }
  return true;
}

void TFileRun::Dispatch(std::size_t length) {
  if (inFlight_.size() >= maxInFlight_) WriteOldest();
  std::shared_ptr<TBlock> block = std::exchange(reading_, NewBlock());
  filled_ -= length;
  std::memcpy(Bytes(), block->Bytes.get() + length, filled_);
  block->Length = length;
  block->RunsBefore = runsBefore_;
  runsBefore_ = true;  // a block holds one line at least
  TWorkerPool::TTask task([automaton = &automaton_,
                           verdictsOnly = verdictsOnly_, block] {
    // Room for all the answers a block may gather, so they are never
    // copied to grow; pages the answers do not reach are never touched.
    block->Output.reserve(kBlockOutputLimit + kBlockOutputSlack);
    TLineWriter gathered(std::move(block->Output));
    TRunPrinter printer(*automaton, verdictsOnly, gathered);
    printer.SetRunsBefore(block->RunsBefore);
    block->Ran = printer.RunBlock(
        std::string_view(block->Bytes.get(), block->Length), kBlockOutputLimit);
    block->AllAccepted = printer.AllAccepted();
    block->Output = gathered.Take();
  });
  std::future<void> done = pool_.Submit(std::move(task));
  inFlight_.push_back({std::move(block), std::move(done)});
}

void TFileRun::WriteOldest() {
  TInFlight oldest = std::move(inFlight_.front());
  inFlight_.pop_front();
  oldest.Done.get();
  TBlock& block = *oldest.Block;
  if (!block.AllAccepted) allAccepted_ = false;
  out_.Lines(block.Output);
  if (block.Ran < block.Length) {
    here_.SetRunsBefore(block.RunsBefore || block.Ran > 0);
    here_.RunBlock(std::string_view(block.Bytes.get() + block.Ran,
                                    block.Length - block.Ran),
                   kNoLimit);
  }
  spare_.push_back(std::move(oldest.Block));
}

void TFileRun::RunLongLine() {
  WriteAll();  // the answers before this line go first
  here_.SetRunsBefore(runsBefore_);
  runsBefore_ = true;
  for (;;) {
    const std::string_view bytes(Bytes(), filled_);
    const std::size_t lf = bytes.find('\n');
    if (lf != std::string_view::npos) {
      std::string_view last = bytes.substr(0, lf);
      if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
      here_.RunPiece({last, true});
      filled_ -= lf + 1;
      std::memmove(Bytes(), Bytes() + lf + 1, filled_);
      return;
    }
    if (ended_) {
      here_.RunPiece({bytes, true});  // a CR at the very end stays
      filled_ = 0;
      return;
    }
    // A CR at the end of what was read waits for the next byte to tell
    // whether it is dropped.
    const bool heldCr = bytes.back() == '\r';
    here_.RunPiece({bytes.substr(0, filled_ - (heldCr ? 1 : 0)), false});
    filled_ = heldCr ? 1 : 0;
    if (heldCr) Bytes()[0] = '\r';
    if (!Fill() || out_.Failed()) return;  // the line begun is dropped
  }
}

TBlockRunResult TFileRun::Run() {
  while (!out_.Failed()) {
    const bool read = Fill();
    if (filled_ == 0) break;
    const std::size_t lf = std::string_view(Bytes(), filled_).rfind('\n');
    if (!read) {
      // The lines read whole before the failure are answered; the line
      // begun is dropped.
      if (lf != std::string_view::npos) Dispatch(lf + 1);
      break;
    }
    if (lf == std::string_view::npos && !ended_) {
      RunLongLine();
    } else {
      // The block ends after its last LF, or at the end of the file.
      Dispatch(lf == std::string_view::npos ? filled_ : lf + 1);
    }
  }
  WriteAll();
  TBlockRunResult result;
  result.AllAccepted = allAccepted_ && here_.AllAccepted();
  if (errorNumber_ != 0) result.ReadError = std::strerror(errorNumber_);
  return result;
}

}  // namespace

TBlockRunResult RunFileBlocks(int fd, const TCompiledAutomaton& automaton,
                              bool verdictsOnly, unsigned jobs,
                              TLineWriter& out) {
  TFileRun run(fd, automaton, verdictsOnly, jobs, out);
  return run.Run();
}

}  // namespace morvane
