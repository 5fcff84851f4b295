#include "LineWriter.h"

#include <cerrno>
#include <cstring>

namespace morvane {

void TLineWriter::Line(std::string_view text) {
  Write(text);
  Write("\n");
}

void TLineWriter::Write(std::string_view bytes) {
  if (Failed() || bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
    errorNumber_ = errno != 0 ? errno : EIO;
  }
}

void TLineWriter::Flush() {
  if (!Failed() && std::fflush(out_) != 0) {
    errorNumber_ = errno != 0 ? errno : EIO;
  }
}

bool TLineWriter::Finish() {
  Flush();
  return !Failed();
}

std::string TLineWriter::Error() const {
  return Failed() ? std::strerror(errorNumber_) : "";
}

}  // namespace morvane
