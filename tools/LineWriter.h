// Output as raw bytes, a line at a time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace morvane {

// Writes lines to a C stream, each followed by "\n", bytes as they are.
// Lines are gathered in a buffer and handed to the stream kBufferSize
// bytes at a time, so a long list of short answers costs a few large
// writes; Flush (and Finish, and the destructor) hand over the rest. After
// the first failed write (a full disk, a closed pipe whose signal is
// ignored) it writes nothing more, so a long trace ends at once instead of
// failing line after line.
class TLineWriter {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit TLineWriter(std::FILE* out);
  TLineWriter(const TLineWriter&) = delete;
  TLineWriter& operator=(const TLineWriter&) = delete;
  // Flushes what is left; a failure here goes unreported, so callers that
  // report errors call Finish.
  ~TLineWriter();

  void Line(std::string_view text);

  // Hands the buffered lines to the stream's file.
  void Flush();
  // Flushes; true when every line reached the stream's file.
  [[nodiscard]] bool Finish();
  [[nodiscard]] bool Failed() const { return errorNumber_ != 0; }
  // Why the output failed, for the error line; "" while it has not.
  [[nodiscard]] std::string Error() const;

 private:
  void Write(std::string_view bytes);
  void Drain();

  std::FILE* out_;
  std::string buffer_;
  int errorNumber_ = 0;  // errno of the first failure
};

}  // namespace morvane
