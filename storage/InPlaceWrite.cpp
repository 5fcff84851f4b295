#include "storage/InPlaceWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/InPlaceCopy.h"

namespace morvane::detail {
namespace {

constexpr std::size_t kChunk = 1 << 16;

// The whole content of `fd`, read from its start; false when a read fails.
bool ReadWhole(int fd, std::string& bytes) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char chunk[kChunk];
  for (;;) {
    const ssize_t got =
        ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

// Whether `fd` holds `bytes` and nothing more, read back from the file.
bool Holds(int fd, std::string_view bytes) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 ||
      static_cast<std::size_t>(status.st_size) != bytes.size()) {
    return false;
  }
  char chunk[kChunk];
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t want = std::min(sizeof chunk, bytes.size() - at);
    const ssize_t got = ::pread(fd, chunk, want, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 ||
        bytes.substr(at, static_cast<std::size_t>(got)) !=
            std::string_view(chunk, static_cast<std::size_t>(got))) {
      return false;
    }
    at += static_cast<std::size_t>(got);
  }
  return true;
}

// Writes `bytes` over the file from its start, cuts it to their length,
// flushes it and reads it back. The system's reason when any step fails.
std::string Overwrite(int fd, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t written = ::pwrite(fd, bytes.data() + at, bytes.size() - at,
                                     static_cast<off_t>(at));
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    at += static_cast<std::size_t>(written);
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
      ::fsync(fd) != 0) {
    return std::strerror(errno);
  }
  if (!Holds(fd, bytes))
    return "the file read back differs from what was written";
  return {};
}

// Reserves room for `size` bytes, so that a full disk or a quota is found
// before the file is touched. "" also where the file system cannot
// reserve: EOPNOTSUPP from the file system, ENOSYS from a system without
// the call, and EINVAL, which for a valid length and mode 0 only comes
// from a file system that does not take the request.
std::string Reserve(int fd, std::size_t size) {
#ifdef __linux__
  if (size == 0 || ::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0) {
    return {};
  }
  if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return {};
  return std::strerror(errno);
#else
  (void)fd, (void)size;
  return {};
#endif
}

}  // namespace

std::string WriteInPlace(int fd, const std::filesystem::path& origin,
                         std::string_view bytes) {
  std::string earlier;
  if (!ReadWhole(fd, earlier)) {
    return std::string("the earlier file cannot be read to keep a copy: ") +
           std::strerror(errno);
  }
  const TKeptCopy copy = KeepCopyBeforeSave(origin, earlier);
  if (!copy) return "no copy of the earlier file can be kept: " + copy.Reason;
  if (std::string refused = Reserve(fd, bytes.size()); !refused.empty()) {
    // A refused reservation leaves the content as it was, but may have
    // left the length grown by what it did reserve.
    if (::ftruncate(fd, static_cast<off_t>(earlier.size())) != 0) {
      return refused + "; the earlier file is kept in " + copy.Dfa.string();
    }
    RemoveKeptCopy(copy);
    return refused;
  }
  std::string failure = Overwrite(fd, bytes);
  if (failure.empty()) {
    RemoveKeptCopy(copy);
    return {};
  }
  // Put back from memory, where they are the very bytes the copy was
  // written from: reading the copy again could only add a way to fail.
  if (Overwrite(fd, earlier).empty()) {
    RemoveKeptCopy(copy);
    return failure + "; the earlier file was put back";
  }
  return failure + "; the earlier file could not be put back and is kept in " +
         copy.Dfa.string();
}

}  // namespace morvane::detail
