#include "tools/LineWriter.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/DescriptorWait.h"

namespace morvane {

TLineWriter::TLineWriter(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

TLineWriter::~TLineWriter() { Flush(); }

void TLineWriter::Line(std::string_view text) {
  if (Failed()) return;
  // A line longer than the buffer goes out as it is rather than being
  // copied first.
  if (text.size() >= kBufferSize) {
    Flush();
    Write(text);
  } else {
    buffer_.append(text);
  }
  buffer_ += '\n';
  if (buffer_.size() >= kBufferSize) Flush();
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
