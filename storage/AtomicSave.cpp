// The sequence on POSIX systems: open the target's folder and follow links
// from descriptor to descriptor; refuse a target that is not a regular file
// or that this user may not write; remove what saves killed half-way left
// in the folder; write the bytes to a new file in the folder and flush
// them; give it the earlier file's owner, group, access list and
// permissions; rename it over the target. When the folder refuses the new
// file, a target that may be written is written in place instead
// (InPlaceWrite.h). Every call names a file by a folder descriptor and a
// single name, never by a whole path, so no path grows past the system's
// limit on the way.
#include "storage/AtomicSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>

#include "storage/AccessList.h"
#include "storage/InPlaceWrite.h"
#include "storage/NewFileName.h"

namespace morvane {
namespace fs = std::filesystem;
namespace {

constexpr unsigned kNameAttempts = 100;
constexpr int kMaxLinks = 40;

// A folder opened only to name files in it needs no right to list it.
#ifdef O_PATH
constexpr int kFolderOnly = O_PATH;
#else
constexpr int kFolderOnly = O_RDONLY;
#endif

// A descriptor closed when it goes.
class TDescriptor {
 public:
  explicit TDescriptor(int fd = -1) : fd_(fd) {}
  TDescriptor(TDescriptor&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)) {}
  TDescriptor& operator=(TDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }
  // Closes it now, for the close that reports a failed write-back; the
  // system's error number, or 0.
  int Close() {
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::string SystemReason(int error) { return std::strerror(error); }
std::string LastReason() { return SystemReason(errno); }

// The file a save writes: its folder, open for the *at calls, and its name
// there; or the reason there is none.
struct TTarget {
  TDescriptor Folder;
  std::string Name;
  std::string Reason;
};

// Opens `folder` relative to `from` (AT_FDCWD or a folder descriptor);
// only the right to pass through it is needed.
TDescriptor OpenFolder(int from, const fs::path& folder) {
  const char* name = folder.empty() ? "." : folder.c_str();
  return TDescriptor(
      ::openat(from, name, kFolderOnly | O_DIRECTORY | O_CLOEXEC));
}

// The folder and name at the end of the chain of symbolic links that
// starts at `path`. A link's text is read relative to the folder it lies
// in, and only its last part becomes the new name.
TTarget FindTarget(const fs::path& path) {
  if (path.empty()) return {TDescriptor(), {}, SystemReason(ENOENT)};
  TTarget target{
      OpenFolder(AT_FDCWD, path.parent_path()), path.filename().string(), {}};
  for (int step = 0;; ++step) {
    if (!target.Folder.Valid()) return {TDescriptor(), {}, LastReason()};
    if (target.Name.empty() || target.Name == "." || target.Name == "..") {
      return {TDescriptor(), {}, SystemReason(EISDIR)};
    }
    std::string text(256, '\0');
    ssize_t size = 0;
    while ((size = ::readlinkat(target.Folder.Get(), target.Name.c_str(),
                                text.data(), text.size())) ==
           static_cast<ssize_t>(text.size())) {
      text.resize(text.size() * 2);
    }
    if (size < 0) {
      // EINVAL: no link; ENOENT: a file still to be made.
      if (errno == EINVAL || errno == ENOENT) return target;
      return {TDescriptor(), {}, LastReason()};
    }
    if (step == kMaxLinks) return {TDescriptor(), {}, SystemReason(ELOOP)};
    text.resize(static_cast<std::size_t>(size));
    const fs::path link(text);
    target.Folder = link.is_absolute()
                        ? OpenFolder(AT_FDCWD, link.parent_path())
                        : OpenFolder(target.Folder.Get(), link.parent_path());
    target.Name = link.filename().string();
  }
}

// What one way of writing the new file came to.
enum class TOutcome {
  Saved,
  Failed,
  FolderRefused,  // the folder does not let this user create a file
  Unsupported,    // this way is not available here; another may be
};

struct TStep {
  TOutcome Outcome;
  std::string Reason;  // for Failed and FolderRefused
};

TStep Failed(int error) { return {TOutcome::Failed, SystemReason(error)}; }

bool IsFolderRefusal(int error) { return error == EACCES || error == EPERM; }

struct TEarlierFile {
  bool Exists = false;
  struct stat Status {};
};

// A zombie still counts as there until its parent collects it; a process
// that exists but belongs to someone else answers EPERM.
bool ProcessIsGone(std::uint64_t id) {
  return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

std::uint64_t ThisProcess() { return static_cast<std::uint64_t>(::getpid()); }

// Removes the new files of saves in the folder whose process is gone: they
// were killed before their rename. Files of saves still running are left.
void RemoveLeftovers(int folder) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const std::uint64_t writer = detail::WriterOf(entry->d_name);
    struct stat status {};
    if (writer != 0 && writer != ThisProcess() &&
        ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && ProcessIsGone(writer)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

// Makes the rename itself survive a power cut. A folder that cannot be
// opened or synced leaves the save done, only less durable.
void SyncFolder(int folder) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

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

// The permissions a new file is created with: a replacement starts
// private, since it gets the earlier file's only once it is written; a new
// target gets the usual ones, less the umask, from the system.
mode_t CreationMode(const TEarlierFile& earlier) {
  return earlier.Exists ? 0600 : 0666;
}

// Gives the new file the earlier one's owner, group, access list and
// permissions. A user who may not give a file away keeps at least the
// group where they belong to it. The owner goes first: changing it clears
// the set-ID bits, which the permissions then restore; the permissions go
// last, since setting them also sets the access list's mask.
bool TakeOverAttributes(int fd, const TTarget& target,
                        const TEarlierFile& earlier) {
  if (!earlier.Exists) return true;
  const struct stat& was = earlier.Status;
  if (::fchown(fd, was.st_uid, was.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), was.st_gid);
  }
  const std::string reachable = "/proc/self/fd/" +
                                std::to_string(target.Folder.Get()) + "/" +
                                target.Name;
  const mode_t mode = TakeOverAccessList(reachable, fd, was.st_mode & 07777);
  return ::fchmod(fd, mode) == 0;
}

// Renames the complete new file `temp` over the target; removes it when
// that fails.
TStep PutInPlace(const std::string& temp, const TTarget& target) {
  const int folder = target.Folder.Get();
  if (::renameat(folder, temp.c_str(), folder, target.Name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder, temp.c_str(), 0);
    return Failed(error);
  }
  SyncFolder(folder);
  return {TOutcome::Saved, {}};
}

// Gives the unnamed file `fd` a short name in the target's folder: through
// /proc, which any user may do, or by the descriptor itself, which needs a
// privilege. An empty name when neither works.
std::string NameUnnamedFile(int fd, const TTarget& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int folder = target.Folder.Get();
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = detail::NewFileName(ThisProcess());
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      return name;
    }
    if (errno == EEXIST) continue;
#ifdef AT_EMPTY_PATH
    if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
      return name;
    }
    if (errno == EEXIST) continue;
#endif
    return {};
  }
  return {};
}

// Writes the new file's content and attributes and flushes it; 0 or the
// system's error number.
int FillNewFile(int fd, const TTarget& target, const TEarlierFile& earlier,
                const TSaveContent& content) {
  if (!TakeOverAttributes(fd, target, earlier)) return errno;
  errno = 0;
  if (!content([fd](std::string_view piece) { return WriteAll(fd, piece); })) {
    return errno != 0 ? errno : EIO;
  }
  if (::fsync(fd) != 0) return errno;
  return 0;
}

TStep SaveThroughUnnamed(const TTarget& target, const TEarlierFile& earlier,
                         const TSaveContent& bytes) {
#ifdef O_TMPFILE
  TDescriptor fd(::openat(target.Folder.Get(), ".",
                          O_TMPFILE | O_WRONLY | O_CLOEXEC,
                          CreationMode(earlier)));
  if (!fd.Valid()) {
    if (IsFolderRefusal(errno)) return {TOutcome::FolderRefused, LastReason()};
    return {TOutcome::Unsupported, {}};
  }
  // Until it is named the file vanishes with its descriptor, whatever ends
  // this process.
  if (const int error = FillNewFile(fd.Get(), target, earlier, bytes)) {
    return Failed(error);
  }
  const std::string temp = NameUnnamedFile(fd.Get(), target);
  if (const int error = fd.Close()) {
    if (!temp.empty()) ::unlinkat(target.Folder.Get(), temp.c_str(), 0);
    return Failed(error);
  }
  if (temp.empty()) return {TOutcome::Unsupported, {}};
  return PutInPlace(temp, target);
#else
  (void)target, (void)earlier, (void)bytes;
  return {TOutcome::Unsupported, {}};
#endif
}

TStep SaveThroughNamed(const TTarget& target, const TEarlierFile& earlier,
                       const TSaveContent& bytes) {
  const int folder = target.Folder.Get();
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string temp = detail::NewFileName(ThisProcess());
    TDescriptor fd(::openat(folder, temp.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            CreationMode(earlier)));
    if (!fd.Valid()) {
      if (errno == EEXIST) continue;
      if (IsFolderRefusal(errno)) {
        return {TOutcome::FolderRefused, LastReason()};
      }
      return Failed(errno);
    }
    int error = FillNewFile(fd.Get(), target, earlier, bytes);
    if (const int closed = fd.Close(); error == 0) error = closed;
    if (error != 0) {
      ::unlinkat(folder, temp.c_str(), 0);
      return Failed(error);
    }
    return PutInPlace(temp, target);
  }
  return Failed(EEXIST);
}

// The earlier file, when there is one and it is a regular file; the reason
// otherwise.
std::string ReadEarlierFile(const TTarget& target, TEarlierFile& earlier) {
  if (::fstatat(target.Folder.Get(), target.Name.c_str(), &earlier.Status,
                AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return LastReason();
  }
  earlier.Exists = true;
  if (S_ISDIR(earlier.Status.st_mode)) return SystemReason(EISDIR);
  if (!S_ISREG(earlier.Status.st_mode)) return "Not a regular file";
  return {};
}

// The system's own answer for this process's user: permission bits, access
// lists, a read-only file system. Root may write any file.
std::string MayWrite(const TTarget& target) {
  if (::faccessat(target.Folder.Get(), target.Name.c_str(), W_OK, AT_EACCESS) ==
      0) {
    return {};
  }
  return LastReason();
}

std::string WriteInPlace(const TTarget& target, const fs::path& path,
                         std::string_view bytes) {
  TDescriptor fd(::openat(target.Folder.Get(), target.Name.c_str(),
                          O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) {
    return "the earlier file cannot be read to keep a copy: " + LastReason();
  }
  std::string failure = detail::WriteInPlace(fd.Get(), path, bytes);
  if (const int error = fd.Close(); error != 0 && failure.empty()) {
    failure = SystemReason(error);
  }
  return failure;
}

}  // namespace

namespace detail {

TWriteResult SaveAtomically(const fs::path& path, std::string_view bytes,
                            TNewFile newFile) {
  return SaveAtomically(
      path,
      [bytes](const std::function<bool(std::string_view)>& write) {
        return write(bytes);
      },
      newFile);
}

TWriteResult SaveAtomically(const fs::path& path, const TSaveContent& bytes,
                            TNewFile newFile) {
  const auto refused = [&path](std::string reason) {
    return TWriteRefusal{path, std::move(reason)};
  };
  const TTarget target = FindTarget(path);
  if (!target.Folder.Valid()) return refused(target.Reason);
  TEarlierFile earlier;
  if (std::string why = ReadEarlierFile(target, earlier); !why.empty()) {
    return refused(std::move(why));
  }
  if (earlier.Exists) {
    if (std::string why = MayWrite(target); !why.empty()) {
      return refused(std::move(why));
    }
  }

  RemoveLeftovers(target.Folder.Get());
  TStep step{TOutcome::Unsupported, {}};
  if (newFile == TNewFile::Unnamed) {
    step = SaveThroughUnnamed(target, earlier, bytes);
  }
  if (step.Outcome == TOutcome::Unsupported) {
    step = SaveThroughNamed(target, earlier, bytes);
  }
  if (step.Outcome == TOutcome::FolderRefused && earlier.Exists) {
    std::string whole;
    errno = 0;
    if (!bytes([&whole](std::string_view piece) {
          whole.append(piece);
          return true;
        })) {
      return refused(SystemReason(errno != 0 ? errno : EIO));
    }
    std::string failure = WriteInPlace(target, path, whole);
    if (failure.empty()) return {};
    return refused(std::move(failure));
  }
  if (step.Outcome == TOutcome::Saved) return {};
  return refused(std::move(step.Reason));
}

}  // namespace detail

TWriteResult SaveAtomically(const fs::path& path, std::string_view bytes) {
  return detail::SaveAtomically(path, bytes, detail::TNewFile::Unnamed);
}

TWriteResult SaveAtomically(const fs::path& path, const TSaveContent& content) {
  return detail::SaveAtomically(path, content, detail::TNewFile::Unnamed);
}

}  // namespace morvane
