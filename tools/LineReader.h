// Test strings read from a file descriptor, one per line.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace morvane {

// Splits a stream into lines as raw bytes: a line ends at LF, and a CR just
// before that LF is dropped; any other byte, CR and NUL included, belongs
// to its line. A last line without LF still counts; an empty stream has no
// lines. Lines of any length are read.
//
// Bytes are read in blocks of kBlockSize. Just before a read that would
// wait for bytes (none are ready on the descriptor), `beforeWait` runs:
// the place to flush answers, so someone typing, or a script talking
// through a pipe, gets each answer before the next line is awaited, while
// a file or a full pipe is read without a pause. A non-blocking
// descriptor with no bytes ready is waited on as a blocking one would be.
class TLineReader {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // A piece of the current line. Pieces of one line come in order; the
  // line's last piece has EndsLine set and may be empty.
  struct TPiece {
    std::string_view Bytes;
    bool EndsLine = false;
  };

  explicit TLineReader(int fd, std::function<void()> beforeWait = {});
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;

  // The next piece, valid until the next call; false at the end of the
  // stream or when reading failed (then Failed() tells which, and the line
  // begun is not complete: its pieces so far must be dropped, not tested).
  // Holds one block at most, whatever the length of a line.
  [[nodiscard]] bool NextPiece(TPiece& piece);
  // The block's whole lines from here, at once, when no line is begun:
  // the bytes through the block's last LF, each of their lines ending in
  // LF (a CR before it is left for the caller to drop). False when a line
  // is begun or the rest of the block holds no LF; NextPiece hands out
  // what comes next. Reads nothing, so it never waits.
  [[nodiscard]] bool NextLines(std::string_view& lines);
  // The next whole line, from its pieces; false as for NextPiece.
  [[nodiscard]] bool Next(std::string& line);

  [[nodiscard]] bool Failed() const { return errorNumber_ != 0; }
  // Why reading failed, for the error line; "" while it has not.
  [[nodiscard]] std::string Error() const;

 private:
  // Reads the next block; false at the end of the stream or on failure.
  bool Fill();

  int fd_;
  std::function<void()> beforeWait_;
  std::unique_ptr<char[]> block_;
  std::size_t begin_ = 0;  // the unread bytes of block_: [begin_, end_)
  std::size_t end_ = 0;
  bool ended_ = false;        // the stream reached its end or failed
  bool lineStarted_ = false;  // a piece of an unfinished line was handed out
  bool heldCr_ = false;  // a CR ended the last block: dropped if LF follows
  int errorNumber_ = 0;
};

// The first line of `block`, a run of whole lines each ended by LF (the
// last perhaps without one): its text without the LF and a CR before it,
// and the bytes it takes with its end.
struct TBlockLine {
  std::string_view Text;
  std::size_t Taken = 0;
};
[[nodiscard]] inline TBlockLine FirstLine(std::string_view block) {
  const auto* lf =
      static_cast<const char*>(std::memchr(block.data(), '\n', block.size()));
  if (lf == nullptr) return {block, block.size()};
  std::size_t length = static_cast<std::size_t>(lf - block.data());
  const std::size_t taken = length + 1;
  if (length > 0 && block[length - 1] == '\r') --length;
  return {block.substr(0, length), taken};
}

}  // namespace morvane
