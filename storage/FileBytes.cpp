#include "storage/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

namespace morvane {
namespace {

// The system's message for the last failed call of the stream, which sets
// errno on every platform Morvane is built for.
std::string LastSystemMessage() {
  return std::strerror(errno != 0 ? errno : EIO);
}

// The file at `path` open for reading with its size (0 when the system
// does not know it), after the checks every read makes first.
struct TOpenedFile {
  std::ifstream In;
  std::size_t Size = 0;
};

TReadResult<TOpenedFile> OpenRegularFile(const std::filesystem::path& path,
                                         std::size_t limit,
                                         std::string_view beyondLimit) {
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(path, error);
  if (error) return CannotReadRefusal(error.message());
  if (std::filesystem::is_directory(status)) {
    return CannotReadRefusal(std::strerror(EISDIR));
  }
  if (!std::filesystem::is_regular_file(status)) {
    return CannotReadRefusal("Not a regular file");
  }
  // A sparse file can say it holds gigabytes that take no room on disk:
  // its size is checked before any memory is taken for it.
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > limit) return TooLargeRefusal(beyondLimit);
  errno = 0;
  TOpenedFile file{std::ifstream(path, std::ios::binary),
                   error ? 0 : static_cast<std::size_t>(size)};
  if (!file.In) return CannotReadRefusal(LastSystemMessage());
  return file;
}

}  // namespace

TReadResult<std::string> ReadFileBytes(const std::filesystem::path& path,
                                       std::size_t limit,
                                       std::string_view beyondLimit) {
  TReadResult<TOpenedFile> file = OpenRegularFile(path, limit, beyondLimit);
  if (!file) return file.error();
  std::ifstream& in = file->In;

  // The size is only a hint: the file may change while it is read, or not
  // know its size (0 under /proc), so what counts is what the reads
  // return, up to the end of the file or one byte past the limit.
  std::string bytes;
  try {
    std::size_t want = file->Size;
    constexpr std::size_t kChunk = 1 << 16;
    bytes.reserve(want + kChunk);  // room for the read that finds the end
    std::size_t used = 0;
    errno = 0;
    do {
      bytes.resize(used + want);
      in.read(bytes.data() + used, static_cast<std::streamsize>(want));
      used += static_cast<std::size_t>(in.gcount());
      if (used > limit) return TooLargeRefusal(beyondLimit);
      want = std::min(kChunk - 1, limit - used) + 1;
    } while (in);
    bytes.resize(used);
  } catch (const std::bad_alloc&) {
    return TooLargeRefusal(kNoRoomInMemory);
  } catch (const std::length_error&) {
    return TooLargeRefusal(kNoRoomInMemory);
  }
  if (in.bad()) return CannotReadRefusal(LastSystemMessage());
  return bytes;
}

TReadResult<bool> ReadFilePieces(
    const std::filesystem::path& path, std::size_t limit,
    std::string_view beyondLimit,
    const std::function<bool(std::string_view)>& take) {
  TReadResult<TOpenedFile> file = OpenRegularFile(path, limit, beyondLimit);
  if (!file) return file.error();
  std::ifstream& in = file->In;
  // A piece small enough to stay in the processor's caches while it is
  // read, large enough that the calls cost nothing.
  constexpr std::size_t kPiece = 1 << 20;
  std::string piece(kPiece, '\0');
  std::size_t used = 0;
  errno = 0;
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(kPiece));
    const auto got = static_cast<std::size_t>(in.gcount());
    used += got;
    if (used > limit) return TooLargeRefusal(beyondLimit);
    if (got > 0 && !take(std::string_view(piece.data(), got))) return false;
  }
  if (in.bad()) return CannotReadRefusal(LastSystemMessage());
  return true;
}

}  // namespace morvane
