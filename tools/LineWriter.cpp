#include "tools/LineWriter.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "tools/DescriptorWait.h"

namespace morvane {

TLineWriter::TLineWriter(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

TLineWriter::TLineWriter(std::string room)
    : fd_(kInMemory), buffer_(std::move(room)) {
  buffer_.clear();
}

TLineWriter::~TLineWriter() { Flush(); }

void TLineWriter::Line(std::string_view text) {
  if (Failed()) return;
  // A line longer than the buffer goes out as it is rather than being
  // copied first.
  if (text.size() >= kBufferSize && fd_ != kInMemory) {
    Flush();
    Write(text);
  } else {
    buffer_.append(text);
  }
  buffer_ += '\n';
  if (buffer_.size() >= kBufferSize) Flush();
}

void TLineWriter::Lines(std::string_view lines) {
  if (Failed()) return;
  if (lines.size() >= kBufferSize && fd_ != kInMemory) {
    Flush();
    Write(lines);
    return;
  }
  buffer_.append(lines);
  if (buffer_.size() >= kBufferSize) Flush();
}

std::string TLineWriter::Take() {
  std::string lines = std::move(buffer_);
  buffer_.clear();
  return lines;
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
  Write(buffer_);
  buffer_.clear();
}

bool TLineWriter::Finish() {
  Flush();
  return !Failed();
}

std::string TLineWriter::Error() const {
  return Failed() ? std::strerror(errorNumber_) : "";
}

}  // namespace morvane
