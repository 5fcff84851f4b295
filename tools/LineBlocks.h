// The lines of a regular file on every core: the file cut into blocks after
// their last LF, each block handled on one of a pool of threads, and what
// each block gives taken in the file's order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tools/LineReader.h"

namespace morvane {

// What a worker makes of one block of lines. A client derives its own; each
// is used again block after block.
class TBlockWork {
 public:
  TBlockWork() = default;
  TBlockWork(const TBlockWork&) = delete;
  TBlockWork& operator=(const TBlockWork&) = delete;
  virtual ~TBlockWork() = default;

  // On a worker: handles the lines of `block`, each ending in LF (a CR
  // before it belongs to the line ending), the last perhaps without one,
  // until what it gathered reaches its share of memory. Returns the bytes
  // of `block` whose lines it handled.
  virtual std::size_t Run(std::string_view block) = 0;
};

// What handles the lines, all of it on the calling thread and in the
// file's order.
class TLineBlocksClient {
 public:
  virtual ~TLineBlocksClient() = default;

  [[nodiscard]] virtual std::unique_ptr<TBlockWork> NewWork() = 0;
  // `block` goes to a worker next: tells `work` what it needs to know of
  // the lines before it.
  virtual void Prepare(TBlockWork& work, std::string_view block) = 0;
  // Takes what `work` made of its block, then handles `rest`, the lines at
  // the block's end that the worker left.
  virtual void Take(TBlockWork& work, std::string_view rest) = 0;
  // A piece of a line longer than a block, as TLineReader hands it out,
  // handled as it is read. On a read error the line begun is handed this
  // way too, as far as it was read, without its end.
  virtual void Piece(const TLineReader::TPiece& piece) = 0;
  // True once no more lines are wanted (the output failed, a line was
  // refused).
  [[nodiscard]] virtual bool Stopped() const = 0;
};

// Hands every line of the regular file open on `fd` to `client`, the file
// read in blocks of `blockSize` bytes and `jobs` threads working on them,
// a fixed number of blocks in flight, so memory stays bounded however large
// the file is. A line longer than a block goes to the client a piece at a
// time, in its turn. Returns why reading failed part-way ("" when it did
// not): the lines read whole before the failure are handled first.
[[nodiscard]] std::string RunLineBlocks(int fd, unsigned jobs,
                                        std::size_t blockSize,
                                        TLineBlocksClient& client);

}  // namespace morvane
