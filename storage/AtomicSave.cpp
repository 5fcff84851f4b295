// The sequence is the same everywhere: resolve links; refuse a target that
// is not a regular file or that this user may not write; remove what saves
// killed half-way left in the folder; write the bytes to a new file in the
// folder and flush them; give it the earlier file's owner, group and
// permissions; put it in the target's place with the platform's replacing
// rename. When the folder refuses the new file, a target that may be
// written is written in place instead. Only the calls that touch files
// differ between POSIX and Windows.
//
// The new file's short name, ".morvane-PID-N.tmp", carries the number of
// the process writing it, so a later save can tell a file still being
// written from one whose writer was killed.
#include "AtomicSave.h"

#include <atomic>
#include <charconv>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#else
#include <cerrno>
#include <csignal>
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

constexpr std::string_view kNewFilePrefix = ".morvane-";
constexpr std::string_view kNewFileSuffix = ".tmp";
constexpr unsigned kNameAttempts = 100;

// What one way of writing the new file came to.
enum class TOutcome {
  Saved,
  Failed,
  FolderRefused,  // the folder does not let this user create a file
  Unsupported,    // this way is not available here; another may be
};

#ifdef _WIN32
using TProcessId = DWORD;
TProcessId ThisProcess() { return GetCurrentProcessId(); }

bool ProcessIsGone(TProcessId id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}
#else
using TProcessId = pid_t;
TProcessId ThisProcess() { return ::getpid(); }

// A process that exists but belongs to someone else answers EPERM. A
// zombie still counts as there until its parent collects it.
bool ProcessIsGone(TProcessId id) {
  return ::kill(id, 0) != 0 && errno == ESRCH;
}
#endif

// A short name in `folder` that no other save uses at the same time: this
// process's number and a count of the names it has made.
fs::path NewFileName(const fs::path& folder) {
  static std::atomic<unsigned> count{0};
  return folder / (std::string(kNewFilePrefix) + std::to_string(ThisProcess()) +
                   "-" + std::to_string(count++) +
                   std::string(kNewFileSuffix));
}

// The process that wrote the file called `name`, when the name is one that
// NewFileName makes; 0 otherwise.
TProcessId WriterOf(std::string_view name) {
  if (!name.starts_with(kNewFilePrefix) || !name.ends_with(kNewFileSuffix)) {
    return 0;
  }
  name.remove_prefix(kNewFilePrefix.size());
  name.remove_suffix(kNewFileSuffix.size());
  TProcessId id = 0;
  unsigned count = 0;
  const char* end = name.data() + name.size();
  const auto [idEnd, idError] = std::from_chars(name.data(), end, id);
  if (idError != std::errc() || id <= 0 || idEnd == end || *idEnd != '-') {
    return 0;
  }
  const auto [countEnd, countError] = std::from_chars(idEnd + 1, end, count);
  if (countError != std::errc() || countEnd != end) return 0;
  return id;
}

// Removes the new files of saves in `folder` whose process is gone: they
// were killed before their rename. Files of saves still running are left.
void RemoveLeftovers(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end;
       !error && entry != end; entry.increment(error)) {
    const TProcessId writer = WriterOf(entry->path().filename().string());
    std::error_code ignored;
    if (writer != 0 && writer != ThisProcess() &&
        fs::is_regular_file(entry->symlink_status(ignored)) &&
        ProcessIsGone(writer)) {
      fs::remove(entry->path(), ignored);
    }
  }
}

#ifdef _WIN32

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

struct TEarlierFile {
  bool Exists = false;
};

// The profile functions refuse a file marked read-only, for every user.
bool MayWrite(const fs::path& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

TOutcome SaveThroughUnnamed(const fs::path&, const fs::path&,
                            const TEarlierFile&, std::string_view) {
  return TOutcome::Unsupported;
}

TOutcome SaveThroughNamed(const fs::path& folder, const fs::path& target,
                          const TEarlierFile& earlier, std::string_view bytes) {
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temp = NewFileName(folder);
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      return error == ERROR_ACCESS_DENIED ? TOutcome::FolderRefused
                                          : TOutcome::Failed;
    }
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file) != 0;
    ok = CloseHandle(file) != 0 && ok;
    // ReplaceFileW keeps the earlier file's attributes, owner and
    // permissions.
    ok = ok && (earlier.Exists
                    ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                   nullptr) != 0
                    : MoveFileExW(temp.c_str(), target.c_str(),
                                  MOVEFILE_WRITE_THROUGH) != 0);
    if (!ok) DeleteFileW(temp.c_str());
    return ok ? TOutcome::Saved : TOutcome::Failed;
  }
  return TOutcome::Failed;
}

bool WriteInPlace(const fs::path& target, std::string_view bytes) {
  HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, bytes) && SetEndOfFile(file) != 0 &&
            FlushFileBuffers(file) != 0;
  return CloseHandle(file) != 0 && ok;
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

struct TEarlierFile {
  bool Exists = false;
  struct stat Status {};
};

// The system's own answer for this process's user: permission bits, access
// lists, a read-only file system. Root may write any file.
bool MayWrite(const fs::path& target) {
  return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// The permissions a new file is created with: a replacement starts
// private, since it gets the earlier file's only once it is written; a new
// target gets the usual ones, less the umask, from the system.
mode_t CreationMode(const TEarlierFile& earlier) {
  return earlier.Exists ? 0600 : 0666;
}

// Gives the new file the earlier one's owner, group and permissions. A
// user who may not give a file away keeps at least the group where they
// belong to it. The owner goes first: changing it clears the set-ID bits,
// which the permissions then restore.
bool TakeOverAttributes(int fd, const TEarlierFile& earlier) {
  if (!earlier.Exists) return true;
  const struct stat& was = earlier.Status;
  if (::fchown(fd, was.st_uid, was.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), was.st_gid);
  }
  return ::fchmod(fd, was.st_mode & 07777) == 0;
}

bool IsFolderRefusal(int error) { return error == EACCES || error == EPERM; }

// Makes the rename itself survive a power cut. A folder that cannot be
// opened or synced leaves the save done, only less durable.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames the complete new file `temp` over the target; removes it when
// that fails.
TOutcome PutInPlace(const fs::path& temp, const fs::path& folder,
                    const fs::path& target) {
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return TOutcome::Failed;
  }
  SyncFolder(folder);
  return TOutcome::Saved;
}

// Gives the unnamed file `fd` a short name in `folder`: through /proc, which
// any user may do, or by the descriptor itself, which needs a privilege.
// An empty path when neither works.
fs::path NameUnnamedFile(int fd, const fs::path& folder) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path name = NewFileName(folder);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      return name;
    }
    if (errno == EEXIST) continue;
#ifdef AT_EMPTY_PATH
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
      return name;
    }
    if (errno == EEXIST) continue;
#endif
    return {};
  }
  return {};
}

TOutcome SaveThroughUnnamed(const fs::path& folder, const fs::path& target,
                            const TEarlierFile& earlier,
                            std::string_view bytes) {
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                        CreationMode(earlier));
  if (fd < 0) {
    return IsFolderRefusal(errno) ? TOutcome::FolderRefused
                                  : TOutcome::Unsupported;
  }
  // Until it is named the file vanishes with its descriptor, whatever ends
  // this process.
  if (!TakeOverAttributes(fd, earlier) || !WriteAll(fd, bytes) ||
      ::fsync(fd) != 0) {
    ::close(fd);
    return TOutcome::Failed;
  }
  const fs::path temp = NameUnnamedFile(fd, folder);
  if (::close(fd) != 0) {
    if (!temp.empty()) ::unlink(temp.c_str());
    return TOutcome::Failed;
  }
  if (temp.empty()) return TOutcome::Unsupported;
  return PutInPlace(temp, folder, target);
#else
  (void)folder, (void)target, (void)earlier, (void)bytes;
  return TOutcome::Unsupported;
#endif
}

TOutcome SaveThroughNamed(const fs::path& folder, const fs::path& target,
                          const TEarlierFile& earlier, std::string_view bytes) {
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temp = NewFileName(folder);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          CreationMode(earlier));
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return IsFolderRefusal(errno) ? TOutcome::FolderRefused
                                    : TOutcome::Failed;
    }
    bool ok = TakeOverAttributes(fd, earlier) && WriteAll(fd, bytes) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
      ::unlink(temp.c_str());
      return TOutcome::Failed;
    }
    return PutInPlace(temp, folder, target);
  }
  return TOutcome::Failed;
}

// Overwrites the target from its start and cuts it to the new length, after
// reserving the room, so that a full disk is found before anything of the
// earlier content is lost.
bool WriteInPlace(const fs::path& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
#ifdef __linux__
  if (!bytes.empty() &&
      ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0) {
    ok = errno != ENOSPC && errno != EDQUOT;  // otherwise: not supported here
  }
#endif
  ok = ok && WriteAll(fd, bytes) &&
       ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
       ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

#endif

bool ReadEarlierFile(const fs::path& target, TEarlierFile& earlier) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  earlier.Exists = fs::exists(status);
  if (earlier.Exists && !fs::is_regular_file(status)) return false;
#ifndef _WIN32
  if (earlier.Exists && ::stat(target.c_str(), &earlier.Status) != 0) {
    return false;
  }
#endif
  return true;
}

}  // namespace

namespace detail {

bool SaveAtomically(const fs::path& path, std::string_view bytes,
                    TNewFile newFile) {
  const fs::path target = FollowLinks(path);
  if (target.empty()) return false;
  TEarlierFile earlier;
  if (!ReadEarlierFile(target, earlier)) return false;
  if (earlier.Exists && !MayWrite(target)) return false;

  const fs::path folder =
      target.parent_path().empty() ? fs::path(".") : target.parent_path();
  RemoveLeftovers(folder);
  TOutcome outcome = TOutcome::Unsupported;
  if (newFile == TNewFile::Unnamed) {
    outcome = SaveThroughUnnamed(folder, target, earlier, bytes);
  }
  if (outcome == TOutcome::Unsupported) {
    outcome = SaveThroughNamed(folder, target, earlier, bytes);
  }
  if (outcome == TOutcome::FolderRefused && earlier.Exists) {
    return WriteInPlace(target, bytes);
  }
  return outcome == TOutcome::Saved;
}

}  // namespace detail

bool SaveAtomically(const fs::path& path, std::string_view bytes) {
  return detail::SaveAtomically(path, bytes, detail::TNewFile::Unnamed);
}

}  // namespace morvane
