#include "LineWriter.h"

#include <cerrno>
#include <cstring>

namespace morvane {

TLineWriter::TLineWriter(std::FILE* out) : out_(out) {
  buffer_.reserve(kBufferSize);
}

TLineWriter::~TLineWriter() { Flush(); }

void TLineWriter::Line(std::string_view text) {
  if (Failed()) return;
  // A line longer than the buffer goes out as it is rather than being
  // copied first.
  if (text.size() >= kBufferSize) {
    Drain();
    Write(text);
  } else {
    buffer_.append(text);
  }
  buffer_ += '\n';
  if (buffer_.size() >= kBufferSize) Drain();
}

void TLineWriter::Write(std::string_view bytes) {
  if (Failed() || bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
    errorNumber_ = errno != 0 ? errno : EIO;
  }
}

void TLineWriter::Drain() {
  Write(buffer_);
  buffer_.clear();
}

void TLineWriter::Flush() {
  Drain();
  if (Failed()) return;
  errno = 0;
  if (std::fflush(out_) != 0) errorNumber_ = errno != 0 ? errno : EIO;
}

bool TLineWriter::Finish() {
  Flush();
  return !Failed();
}

std::string TLineWriter::Error() const {
  return Failed() ? std::strerror(errorNumber_) : "";
}

}  // namespace morvane
