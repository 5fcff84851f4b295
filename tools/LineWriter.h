// Output as raw bytes, a line at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// Writes lines to a file descriptor, each followed by "\n", bytes as they
// are. Lines are gathered in a buffer and written kBufferSize bytes at a
// time, so a long list of short answers costs a few large writes; Flush
// (and Finish, and the destructor) write the rest. A descriptor that is
// non-blocking (a coprocess's output often is) is waited on whenever it is
// full, as a blocking one would be. After the first failed write (a full
// disk, a closed pipe whose signal is ignored) it writes nothing more, so
// a long trace ends at once instead of failing line after line.
//
// A writer made without a descriptor gathers its lines in memory instead,
// writing nothing, until Take hands them over: a worker's answers for one
// block of the input, written out later in the input's order.
class TLineWriter {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit TLineWriter(int fd);
  // A writer in memory, gathering into `room` (emptied first), whose
  // capacity a writer before it grew.
  explicit TLineWriter(std::string room);
  TLineWriter(const TLineWriter&) = delete;
  TLineWriter& operator=(const TLineWriter&) = delete;
  // Flushes what is left; a failure here goes unreported, so callers that
  // report errors call Finish.
  ~TLineWriter();

  void Line(std::string_view text);
  // A line formatted straight into the buffer, with no copy: write at most
  // `size` bytes, its "\n" included, from LineRoom(size), then hand
  // EndLine the end of what was written.
  [[nodiscard]] char* LineRoom(std::size_t size) {
    if (buffer_.size() - used_ < size) Grow(size);
    return buffer_.data() + used_;
  }
  void EndLine(const char* end) {
    used_ = static_cast<std::size_t>(end - buffer_.data());
    if (used_ >= kBufferSize) Flush();
  }
  // Writes bytes that already end in "\n", such as another writer's
  // Take().
  void Lines(std::string_view lines);

  // A writer in memory: the lines gathered so far, and their size; the
  // writer is empty afterwards.
  [[nodiscard]] std::string Take();
  [[nodiscard]] std::size_t Size() const { return used_; }

  // Writes the buffered lines.
  void Flush();
  // Flushes; true when every line was written.
  [[nodiscard]] bool Finish();
  [[nodiscard]] bool Failed() const { return errorNumber_ != 0; }
  // Why the output failed, for the error line; "" while it has not.
  [[nodiscard]] std::string Error() const;

 private:
  void Write(std::string_view bytes);
  // Makes room for `size` more bytes after the lines.
  void Grow(std::size_t size);

  static constexpr int kInMemory = -1;

  int fd_;
  // The lines are its first used_ bytes; the rest is room, there to be
  // written into, so a line costs no test of the string's capacity and
  // no terminating NUL.
  std::string buffer_;
  std::size_t used_ = 0;
  int errorNumber_ = 0;  // errno of the first failure
};

}  // namespace morvane
