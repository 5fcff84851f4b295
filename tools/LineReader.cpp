#include "LineReader.h"

#include <cerrno>
#include <cstring>

namespace morvane {

bool TLineReader::Next(std::string& line) {
  line.clear();
  bool started = false;  // a byte of this line was read, so it counts
  errno = 0;
  for (int c = std::getc(in_); c != EOF; c = std::getc(in_)) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += static_cast<char>(c);
    started = true;
  }
  if (std::ferror(in_)) {
    errorNumber_ = errno != 0 ? errno : EIO;
    return false;
  }
  return started;
}

std::string TLineReader::Error() const {
  return Failed() ? std::strerror(errorNumber_) : "";
}

}  // namespace morvane
