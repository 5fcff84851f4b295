/*
 * Gathers text at the end of a spool and hands ranges of it back. Append fills a buffer that
 * FlushBuffer moves to the file once it is large enough, so the text is the file's first inFile_
 * bytes followed by the buffer. CopyRange reads across both parts; after a failed flush it refuses
 * with the saved errno.
 */
#include "tools/ReportSpool.h"

#include <algorithm>
#include <cerrno>

namespace morvane {

TReportSpool::TReportSpool() : file_(std::tmpfile()) {}

void TReportSpool::Append(std::string_view text) {
  size_ += text.size();
  if (failed_) return;
  buffer_.append(text);
  if (file_ && buffer_.size() >= kBufferSize) (void)FlushBuffer();
}

bool TReportSpool::FlushBuffer() {
  if (buffer_.empty() || failed_) return !failed_;
  errno = 0;
  // A copy may have moved the file's position back.
  if (std::fseek(file_.get(), 0, SEEK_END) != 0 ||
      std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) !=
          buffer_.size()) {
    failed_ = true;
    error_ = errno != 0 ? errno : EIO;
    buffer_.clear();
    return false;
  }
  inFile_ += buffer_.size();
  buffer_.clear();
  return true;
}

bool TReportSpool::CopyRange(
    std::size_t offset, std::size_t length,
    const std::function<bool(std::string_view)>& write) {
  if (failed_) {
    errno = error_;
    return false;
  }
  // What lies in the buffer is handed on from there.
  if (offset >= inFile_) {
    // Without a file inFile_ stays 0, so every range is answered here.
    return write(std::string_view(buffer_).substr(offset - inFile_, length));
  }
  if (std::fflush(file_.get()) != 0 ||
      std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0) {
    return false;
  }
  std::string piece(64 * 1024, '\0');
  std::size_t left = std::min(length, inFile_ - offset);
  // For 1000 bytes of which the file holds the first 600, left is 600 and fromBuffer 400, taken
  // from the buffer's start.
  const std::size_t fromBuffer = length - left;
  while (left > 0) {
    const std::size_t wanted = std::min(left, piece.size());
    errno = 0;
    if (std::fread(piece.data(), 1, wanted, file_.get()) != wanted) {
      if (errno == 0) errno = EIO;
      return false;
    }
    if (!write(std::string_view(piece).substr(0, wanted))) return false;
    left -= wanted;
  }
  return fromBuffer == 0 ||
         write(std::string_view(buffer_).substr(0, fromBuffer));
}

}  // namespace morvane
