#include "tools/CasesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  {
    TLineReader in(fd);
    TLineReader::TPiece piece;
    while (!refused && in.NextPiece(piece)) {
      refused = !parser.Add(piece.Bytes, piece.EndsLine);
    }
    readError = in.Error();
  }
  close(fd);
  if (refused) return TCasesResult::Failure(parser.Error());
  if (!readError.empty()) {
    return TCasesResult::Failure(path + ": cannot read: " + readError);
  }
  return TCasesResult::Success(parser.TakeCases());
}

}  // namespace morvane
