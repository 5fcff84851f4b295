// Test strings read from a stream, one per line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace morvane {

// Splits a C stream into lines as raw bytes: a line ends at LF, and a CR
// just before that LF is dropped; any other byte, CR and NUL included,
// belongs to its line. A last line without LF still counts; an empty
// stream has no lines. Lines of any length are read whole.
class TLineReader {
 public:
  explicit TLineReader(std::FILE* in);
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;

  // Puts the next line into `line`; false at the end of the stream or when
  // reading failed (then Failed() tells which, and a partly read line is
  // dropped rather than tested).
  [[nodiscard]] bool Next(std::string& line);
  [[nodiscard]] bool Failed() const { return errorNumber_ != 0; }
  // Why reading failed, for the error line; "" while it has not.
  [[nodiscard]] std::string Error() const;

 private:
  bool Fill();

  std::FILE* in_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  int errorNumber_ = 0;
};

}  // namespace morvane
