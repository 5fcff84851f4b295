#include "LineReader.h"

#include <cerrno>
#include <cstring>

namespace morvane {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

}  // namespace

TLineReader::TLineReader(std::FILE* in) : in_(in), buffer_(kChunkSize) {}

bool TLineReader::Next(std::string& line) {
  line.clear();
  bool started = false;  // a byte of this line was read, so it counts
  for (;;) {
    if (pos_ == end_ && !Fill()) return started && !Failed();
    started = true;
    const char* begin = buffer_.data() + pos_;
    const std::size_t available = end_ - pos_;
    const void* lf = std::memchr(begin, '\n', available);
    if (lf == nullptr) {
      line.append(begin, available);
      pos_ = end_;
      continue;
    }
    const std::size_t length = static_cast<const char*>(lf) - begin;
    line.append(begin, length);
    pos_ += length + 1;
    // The CR may have come in the chunk before the LF's, so look at the
    // line rather than the buffer.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
}

bool TLineReader::Fill() {
  errno = 0;
  const std::size_t count = std::fread(buffer_.data(), 1, buffer_.size(), in_);
  if (count == 0 && std::ferror(in_)) errorNumber_ = errno != 0 ? errno : EIO;
  pos_ = 0;
  end_ = count;
  return count > 0;
}

std::string TLineReader::Error() const {
  return Failed() ? std::strerror(errorNumber_) : "";
}

}  // namespace morvane
