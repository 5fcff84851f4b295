#include "tools/LineBlocks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <future>
#include <utility>
#include <vector>

#include "core/WorkerPool.h"

namespace morvane {
namespace {

// One block of the input and what its worker made of it. Blocks are used
// again once taken, so a long file costs no allocation a block.
struct TBlock {
  // The block's room, left unfilled until read into; its lines are
  // [0, Length).
  std::unique_ptr<char[]> Bytes;
  std::size_t Length = 0;
  std::unique_ptr<TBlockWork> Work;
  std::size_t Ran = 0;  // the bytes whose lines the worker handled
};

class TFileBlocks {
 public:
  TFileBlocks(int fd, unsigned jobs, std::size_t blockSize,
              TLineBlocksClient& client)
      : fd_(fd),
        client_(client),
        blockSize_(blockSize),
        maxInFlight_(std::size_t{jobs} + 2),
        reading_(NewBlock()),
        pool_(jobs) {}

  std::string Run();

 private:
  struct TInFlight {
    std::shared_ptr<TBlock> Block;
    std::future<void> Done;
  };

  std::shared_ptr<TBlock> NewBlock();
  // Reads until the block is full or the file ends; false once reading
  // failed.
  bool Fill();
  // Hands the first `length` bytes of the block being read to a worker,
  // the rest going on to the next block.
  void Dispatch(std::size_t length);
  // Takes what the oldest block in flight gave.
  void TakeOldest();
  void TakeAll() {
    while (!inFlight_.empty()) TakeOldest();
  }
  // Hands on the line that starts the block and fills it without an LF, a
  // piece at a time as it is read.
  void LongLine();

  [[nodiscard]] char* Bytes() { return reading_->Bytes.get(); }

  int fd_;
  TLineBlocksClient& client_;
  std::size_t blockSize_;
  std::size_t maxInFlight_;
  std::vector<std::shared_ptr<TBlock>> spare_;
  std::shared_ptr<TBlock> reading_;  // the block being read: [0, filled_)
  std::size_t filled_ = 0;
  bool ended_ = false;
  int errorNumber_ = 0;
  std::deque<TInFlight> inFlight_;
  // Last, so its threads are joined before anything they use goes.
  TWorkerPool pool_;
};

std::shared_ptr<TBlock> TFileBlocks::NewBlock() {
  if (spare_.empty()) {
    auto block = std::make_shared<TBlock>();
    block->Bytes = std::make_unique_for_overwrite<char[]>(blockSize_);
    block->Work = client_.NewWork();
    return block;
  }
  std::shared_ptr<TBlock> block = std::move(spare_.back());
  spare_.pop_back();
  return block;
}

bool TFileBlocks::Fill() {
  while (!ended_ && filled_ < blockSize_) {
    const ssize_t got = read(fd_, Bytes() + filled_, blockSize_ - filled_);
    if (got > 0) {
      filled_ += static_cast<std::size_t>(got);
    } else if (got == 0) {
      ended_ = true;
    } else if (errno != EINTR) {
      errorNumber_ = errno != 0 ? errno : EIO;
      ended_ = true;
    }
  }
  return errorNumber_ == 0;
}

void TFileBlocks::Dispatch(std::size_t length) {
  if (inFlight_.size() >= maxInFlight_) TakeOldest();
  std::shared_ptr<TBlock> block = std::exchange(reading_, NewBlock());
  filled_ -= length;
  std::memcpy(Bytes(), block->Bytes.get() + length, filled_);
  block->Length = length;
  client_.Prepare(*block->Work, std::string_view(block->Bytes.get(), length));
  TWorkerPool::TTask task([block] {
    block->Ran =
        block->Work->Run(std::string_view(block->Bytes.get(), block->Length));
  });
  std::future<void> done = pool_.Submit(std::move(task));
  inFlight_.push_back({std::move(block), std::move(done)});
}

void TFileBlocks::TakeOldest() {
  TInFlight oldest = std::move(inFlight_.front());
  inFlight_.pop_front();
  oldest.Done.get();
  TBlock& block = *oldest.Block;
  client_.Take(*block.Work, std::string_view(block.Bytes.get() + block.Ran,
                                             block.Length - block.Ran));
  spare_.push_back(std::move(oldest.Block));
}

void TFileBlocks::LongLine() {
  TakeAll();  // the lines before this one go first
  for (;;) {
    const std::string_view bytes(Bytes(), filled_);
    const std::size_t lf = bytes.find('\n');
    if (lf != std::string_view::npos) {
      std::string_view last = bytes.substr(0, lf);
      if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
      client_.Piece({last, true});
      filled_ -= lf + 1;
      std::memmove(Bytes(), Bytes() + lf + 1, filled_);
      return;
    }
    // The rest of a line begun when reading failed is handed at the end.
    if (errorNumber_ != 0) return;
    if (ended_) {
      client_.Piece({bytes, true});  // a CR at the very end stays
      filled_ = 0;
      return;
    }
    // A CR at the end of what was read waits for the next byte to tell
    // whether it is dropped.
    const bool heldCr = bytes.back() == '\r';
    client_.Piece({bytes.substr(0, filled_ - (heldCr ? 1 : 0)), false});
    filled_ = heldCr ? 1 : 0;
    if (heldCr) Bytes()[0] = '\r';
    (void)Fill();  // a failure is seen above, once what it read is handed
    if (client_.Stopped()) return;
  }
}

std::string TFileBlocks::Run() {
  while (!client_.Stopped()) {
    const bool read = Fill();
    if (filled_ == 0) break;
    const std::size_t lf = std::string_view(Bytes(), filled_).rfind('\n');
    if (!read) {
      // The lines read whole before the failure are handled; of the line
      // begun, what was read.
      if (lf != std::string_view::npos) Dispatch(lf + 1);
      break;
    }
    if (lf == std::string_view::npos && !ended_) {
      LongLine();
    } else {
      // The block ends after its last LF, or at the end of the file.
      Dispatch(lf == std::string_view::npos ? filled_ : lf + 1);
    }
  }
  TakeAll();
  if (errorNumber_ == 0) return "";
  if (filled_ > 0 && !client_.Stopped()) {
    // What a line reader had handed out of the line begun: a CR at the
    // end waits for the byte after it, which never came.
    const std::string_view begun(Bytes(), filled_);
    client_.Piece(
        {begun.substr(0, begun.size() - (begun.back() == '\r' ? 1 : 0)),
         false});
  }
  return std::strerror(errorNumber_);
}

}  // namespace

std::string RunLineBlocks(int fd, unsigned jobs, std::size_t blockSize,
                          TLineBlocksClient& client) {
  TFileBlocks blocks(fd, jobs, blockSize, client);
  return blocks.Run();
}

}  // namespace morvane
