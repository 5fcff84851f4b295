// The sequence is the same everywhere: resolve links, refuse a target that
// is not a regular file, create a temporary file beside the target with a
// name no one else uses, write and flush it, then put it in the target's
// place with the platform's replacing rename. Only the few calls that touch
// the file differ between POSIX and Windows.
#include "AtomicSave.h"

#include <chrono>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace fs = std::filesystem;
namespace {

// The file a chain of symbolic links ends at; the path itself when it is no
// link. A chain that does not end (a loop) gives an empty path.
fs::path FollowLinks(fs::path path) {
  constexpr int kMaxLinks = 40;
  std::error_code error;
  for (int i = 0; i < kMaxLinks; ++i) {
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {};
}

// A name beside `target` for the temporary file; `attempt` varies it when a
// file of that name already exists.
fs::path TemporaryName(const fs::path& target, unsigned attempt) {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path name = target;
  name += ".tmp" + std::to_string(ticks % 1000000007) + "-" +
          std::to_string(attempt);
  return name;
}

constexpr unsigned kNameAttempts = 100;

#ifdef _WIN32

bool WriteReplacing(const fs::path& target, bool targetExists,
                    std::string_view bytes) {
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temp = TemporaryName(target, attempt);
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return false;
    }
    bool ok = true;
    while (ok && !bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(
          std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      ok = WriteFile(file, bytes.data(), chunk, &written, nullptr) != 0;
      bytes.remove_prefix(written);
    }
    ok = ok && FlushFileBuffers(file) != 0;
    ok = CloseHandle(file) != 0 && ok;
    // ReplaceFileW keeps the earlier file's attributes and permissions.
    ok = ok && (targetExists
                    ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                   nullptr) != 0
                    : MoveFileExW(temp.c_str(), target.c_str(),
                                  MOVEFILE_WRITE_THROUGH) != 0);
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
  }
  return false;
}

#else

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself survive a power cut. A folder that cannot be
// opened or synced leaves the save done, only less durable.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteReplacing(const fs::path& target, bool targetExists,
                    std::string_view bytes) {
  // A new file gets the usual permissions (0666 less the umask); a
  // replacement gets the earlier file's.
  mode_t mode = 0666;
  struct stat earlier {};
  if (targetExists) {
    if (::stat(target.c_str(), &earlier) != 0) return false;
    mode = earlier.st_mode & 07777;
  }
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temp = TemporaryName(target, attempt);
    const int fd = ::open(temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (!targetExists) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode &= ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
      ::unlink(temp.c_str());
      return false;
    }
    SyncFolder(target.parent_path().empty() ? fs::path(".")
                                            : target.parent_path());
    return true;
  }
  return false;
}

#endif

}  // namespace

bool SaveAtomically(const fs::path& path, std::string_view bytes) {
  const fs::path target = FollowLinks(path);
  if (target.empty()) return false;
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return false;
  return WriteReplacing(target, fs::exists(status), bytes);
}

}  // namespace morvane
