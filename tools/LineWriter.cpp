#include "tools/LineWriter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "tools/DescriptorWait.h"

namespace morvane {

TLineWriter::TLineWriter(int fd) : fd_(fd) { Grow(kBufferSize); }

// The room's bytes are written over; its size, what an earlier writer
// reached, is kept, so those pages are not cleared again.
TLineWriter::TLineWriter(std::string room)
    : fd_(kInMemory), buffer_(std::move(room)) {}

TLineWriter::~TLineWriter() { Flush(); }

void TLineWriter::Line(std::string_view text) {
  if (Failed()) return;
  // A line longer than the buffer goes out as it is rather than being
  // copied first.
  if (text.size() >= kBufferSize && fd_ != kInMemory) {
    Flush();
    Write(text);
    text.remove_prefix(text.size());
  }
  char* const end =
      std::copy(text.begin(), text.end(), LineRoom(text.size() + 1));
  *end = '\n';
  EndLine(end + 1);
}

void TLineWriter::Lines(std::string_view lines) {
  if (Failed() || lines.empty()) return;
  if (lines.size() >= kBufferSize && fd_ != kInMemory) {
    Flush();
    Write(lines);
    return;
  }
  char* at = LineRoom(lines.size());
  std::memcpy(at, lines.data(), lines.size());
  EndLine(at + lines.size());
}

std::string TLineWriter::Take() {
  buffer_.resize(used_);
  used_ = 0;
  return std::exchange(buffer_, std::string());
}

void TLineWriter::Grow(std::size_t size) {
  // A writer in memory grows a block at a time: the pages past its lines
  // are cleared only as they are reached.
  buffer_.resize(used_ + std::max(size, kBufferSize));
}

void TLineWriter::Write(std::string_view bytes) {
  while (!Failed() && !bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && WouldBlock(errno)) {
      WaitUntilReady(fd_, POLLOUT);
    } else if (written < 0 && errno != EINTR) {
      errorNumber_ = errno;
    } else if (written == 0) {
      errorNumber_ = EIO;  // a write that takes nothing and says no reason
    }
  }
}

void TLineWriter::Flush() {
  if (fd_ == kInMemory) return;
  Write(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

bool TLineWriter::Finish() {
  Flush();
  return !Failed();
}

std::string TLineWriter::Error() const {
  return Failed() ? std::strerror(errorNumber_) : "";
}

}  // namespace morvane
