// Output as raw bytes, a line at a time.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace morvane {

// Writes lines to a C stream with fwrite, each followed by "\n", bytes as
// they are. After the first failed write (a full disk, a closed pipe whose
// signal is ignored) it writes nothing more, so a long trace ends at once
// instead of failing line after line.
class TLineWriter {
 public:
  explicit TLineWriter(std::FILE* out) : out_(out) {}
  TLineWriter(const TLineWriter&) = delete;
  TLineWriter& operator=(const TLineWriter&) = delete;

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

  std::FILE* out_;
  int errorNumber_ = 0;  // errno of the first failure
};

}  // namespace morvane
