#include "tools/CasesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "storage/ByteOrderMark.h"
#include "tools/CaseBlocks.h"
#include "tools/LineReader.h"

namespace morvane {
namespace {

std::string Unreadable(const std::string& path, int error) {
  return path + ": cannot read: " + std::strerror(error != 0 ? error : EIO);
}

// Whether the text open on `fd` starts with a byte-order mark, told as
// ReadCasesFile tells it: by the first bytes of its first line.
bool StartsMarked(int fd) {
  char bytes[4];
  const ssize_t got = pread(fd, bytes, sizeof bytes, 0);
  if (got <= 0) return false;
  std::string_view line(bytes, static_cast<std::size_t>(got));
  if (const std::size_t lf = line.find('\n'); lf != std::string_view::npos) {
    line = line.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }
  return DecodeMarkedText(line.substr(0, 3)).has_value();
}

// Reads and parses the file open on `fd`, named `path`, as ReadCasesFile
// does.
TCasesResult ReadCases(int fd, const std::string& path) {
  TCasesParser parser(path);
  bool refused = false;
  std::string readError;
  // A text with a byte-order mark is Unicode, decoded whole; its lines as
  // the reader split them are joined back with the LF each ended with.
  bool first = true;
  bool marked = false;
  std::string markedText;
  {
    TLineReader in(fd);
    TLineReader::TPiece piece;
    while (!refused && in.NextPiece(piece)) {
      if (first) {
        marked = DecodeMarkedText(piece.Bytes.substr(0, 3)).has_value();
        first = false;
      }
      if (marked) {
        markedText.append(piece.Bytes);
        if (piece.EndsLine) markedText += '\n';
        continue;
      }
      refused = !parser.AddSplitAtCr(piece.Bytes, piece.EndsLine);
    }
    readError = in.Error();
  }
  if (refused) return TCasesResult::Failure(parser.Error());
  if (!readError.empty()) {
    return TCasesResult::Failure(path + ": cannot read: " + readError);
  }
  if (marked) {
    // A last line without LF got one; UTF-16 text comes in byte pairs, so
    // there a lone LF byte at the end is that one.
    const bool utf16 = markedText.front() != '\xEF';
    if (utf16 && markedText.size() % 2 == 1) markedText.pop_back();
    return ParseCases(markedText, path);
  }
  return TCasesResult::Success(parser.TakeCases());
}

}  // namespace

TCasesResult ReadCasesFile(const std::string& path) {
  errno = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return TCasesResult::Failure(Unreadable(path, errno));
  TCasesResult read = ReadCases(fd, path);
  close(fd);
  return read;
}

TGradingCases::TGradingCases(const std::string& path, unsigned jobs)
    : path_(path), jobs_(jobs) {
  errno = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = Unreadable(path, errno);
    return;
  }
  struct stat status {};
  if (jobs > 1 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      !StartsMarked(fd)) {
    fd_ = fd;  // graded in blocks, and read again for each file
    return;
  }
  // Read through the descriptor opened, as a named pipe cannot be opened
  // twice for the same stream.
  held_ = ReadCases(fd, path);
  close(fd);
  error_ = held_.error();
}

TGradingCases::~TGradingCases() {
  if (fd_ >= 0) close(fd_);
}

std::string TGradingCases::Check() {
  if (fd_ < 0 || checked_) return error_;
  TCaseTally none(nullptr, nullptr);
  if (lseek(fd_, 0, SEEK_SET) != 0) return Unreadable(path_, errno);
  std::string error = GradeCaseBlocks(fd_, path_, jobs_, nullptr, none);
  checked_ = error.empty();
  return error;
}

std::string TGradingCases::Grade(const TCompiledAutomaton& automaton,
                                 TCaseTally& tally) {
  if (fd_ < 0) {
    // A batch at a time, so a report's entries go to its spool as they
    // come.
    constexpr std::size_t kBatchSize = 64 * 1024;
    TCaseGrades grades = tally.NewGrades();
    for (const TCase& c : held_.cases()) {
      grades.Grade(c, automaton);
      if (grades.Size() >= kBatchSize) tally.Add(grades);
    }
    tally.Add(grades);
    return "";
  }
  if (lseek(fd_, 0, SEEK_SET) != 0) return Unreadable(path_, errno);
  std::string error = GradeCaseBlocks(fd_, path_, jobs_, &automaton, tally);
  checked_ = checked_ || error.empty();
  return error;
}

}  // namespace morvane
