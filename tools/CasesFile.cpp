#include "tools/CasesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/ByteOrderMark.h"
#include "tools/LineReader.h"

namespace morvane {

TCasesResult ReadCasesFile(const std::string& path) {
  const auto unreadable = [&path](int error) {
    return TCasesResult::Failure(
        path + ": cannot read: " + std::strerror(error != 0 ? error : EIO));
  };
  errno = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return unreadable(errno);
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
  close(fd);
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

}  // namespace morvane
