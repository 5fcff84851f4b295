// Test strings read from a stream, one per line.
#pragma once

#include <cstdio>
#include <string>

namespace morvane {

// Splits a C stream into lines as raw bytes: a line ends at LF, and a CR
// just before that LF is dropped; any other byte, CR and NUL included,
// belongs to its line. A last line without LF still counts; an empty
// stream has no lines. Lines of any length are read whole.
//
// A line is handed over as soon as its LF arrives: the reader takes bytes
// from the stream's buffer and waits only when that is empty, so someone
// typing, or a script talking through a pipe, gets each answer in turn.
class TLineReader {
 public:
  explicit TLineReader(std::FILE* in) : in_(in) {}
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
  std::FILE* in_;
  int errorNumber_ = 0;
};

}  // namespace morvane
