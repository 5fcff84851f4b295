#include "tools/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "tools/DescriptorWait.h"

namespace morvane {
namespace {

// True when a read of `fd` would return at once: bytes, the end of the
// stream or an error are there. A descriptor poll cannot judge counts as
// not ready, so the caller flushes rather than risk a wait with answers
// held back.
bool ReadReady(int fd) {
  pollfd entry = {fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&entry, 1, 0);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (entry.revents & POLLNVAL) == 0;
}

}  // namespace

TLineReader::TLineReader(int fd, std::function<void()> beforeWait)
    : fd_(fd),
      beforeWait_(std::move(beforeWait)),
      block_(new char[kBlockSize]) {}

bool TLineReader::Fill() {
  if (ended_) return false;
  if (beforeWait_ && !ReadReady(fd_)) beforeWait_();
  ssize_t got = 0;
  for (;;) {
    got = read(fd_, block_.get(), kBlockSize);
    if (got >= 0) break;
    if (errno == EINTR) continue;
    if (!WouldBlock(errno)) break;
    // A non-blocking input with nothing ready yet: the answers go out
    // before the wait, as before any other.
    if (beforeWait_) beforeWait_();
    WaitUntilReady(fd_, POLLIN);
  }
  if (got <= 0) {
    ended_ = true;
    if (got < 0) errorNumber_ = errno != 0 ? errno : EIO;
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(got);
  return true;
}

bool TLineReader::NextPiece(TPiece& piece) {
  if (begin_ == end_ && !Fill()) {
    if (Failed() || !(lineStarted_ || heldCr_)) return false;
    // The stream ends inside a line: a held CR was not before an LF.
    piece = {heldCr_ ? std::string_view("\r") : std::string_view(), true};
    lineStarted_ = heldCr_ = false;
    return true;
  }
  const char* const start = block_.get() + begin_;
  if (heldCr_) {
    heldCr_ = false;
    if (*start == '\n') {
      ++begin_;
      lineStarted_ = false;
      piece = {std::string_view(), true};
    } else {
      lineStarted_ = true;
      piece = {"\r", false};
    }
    return true;
  }
  const std::size_t available = end_ - begin_;
  const auto* lf =
      static_cast<const char*>(std::memchr(start, '\n', available));
  if (lf != nullptr) {
    std::size_t length = static_cast<std::size_t>(lf - start);
    begin_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    lineStarted_ = false;
    piece = {std::string_view(start, length), true};
    return true;
  }
  // The block ends inside the line. A CR at its very end waits for the
  // next byte to tell whether it is dropped.
  std::size_t length = available;
  begin_ = end_;
  if (start[length - 1] == '\r') {
    --length;
    heldCr_ = true;
  }
  lineStarted_ = true;
  piece = {std::string_view(start, length), false};
  return true;
}

bool TLineReader::NextLines(std::string_view& lines) {
  if (lineStarted_) return false;
  const std::string_view rest(block_.get() + begin_, end_ - begin_);
  const std::size_t lastLf = rest.rfind('\n');
  if (lastLf == std::string_view::npos) return false;
  lines = rest.substr(0, lastLf + 1);
  begin_ += lines.size();
  return true;
}

bool TLineReader::Next(std::string& line) {
  line.clear();
  TPiece piece;
  while (NextPiece(piece)) {
    line.append(piece.Bytes);
    if (piece.EndsLine) return true;
  }
  return false;
}

std::string TLineReader::Error() const {
  return Failed() ? std::strerror(errorNumber_) : "";
}

}  // namespace morvane
