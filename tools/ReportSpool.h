// The text of a report kept out of memory while a grading writes it: in a
// temporary file that vanishes when it is closed, so a report of millions
// of cases costs a buffer's worth of memory. Without a temporary file
// (none can be made) the text is kept in memory instead.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace morvane {

class TReportSpool {
 public:
  TReportSpool();

  // Where the next text goes, counted from the start.
  [[nodiscard]] std::size_t Size() const { return size_; }
  void Append(std::string_view text);
  // Hands the text from `offset` for `length` bytes to `write`, in pieces;
  // false when reading the spool failed (errno says why) or `write` did.
  [[nodiscard]] bool CopyRange(
      std::size_t offset, std::size_t length,
      const std::function<bool(std::string_view)>& write);

 private:
  static constexpr std::size_t kBufferSize = 1 << 20;
  struct TClose {
    void operator()(std::FILE* file) const { (void)std::fclose(file); }
  };
  bool FlushBuffer();

  std::unique_ptr<std::FILE, TClose> file_;
  std::string buffer_;  // the text after the file's, or all of it
  std::size_t inFile_ = 0;
  std::size_t size_ = 0;
  bool failed_ = false;  // writing the file failed: the text is lost
  int error_ = 0;
};

}  // namespace morvane
