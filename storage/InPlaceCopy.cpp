// Each file is made new (O_EXCL) and private to this user, written, and
// flushed before the next step, so what the copy says is always on disk
// before the save it protects touches the earlier file.
#include "InPlaceCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "RecoveryFolder.h"

namespace morvane {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kDfaSuffix = ".dfa";
constexpr std::string_view kInfoSuffix = ".info";

// "<Unix milliseconds>-<process>-<count>".
std::string UniqueName() {
  static std::atomic<unsigned> count{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(
             std::chrono::duration_cast<std::chrono::milliseconds>(now)
                 .count()) +
         "-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
}

// Writes `bytes` to the new file `path` and flushes it to disk; the
// system's reason when that fails, with nothing left at `path`.
std::string WriteNewFile(const fs::path& path, std::string_view bytes) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  int error = 0;
  while (!bytes.empty() && error == 0) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return {};
  ::unlink(path.c_str());
  return std::strerror(error);
}

std::string InfoText(const fs::path& origin) {
  const auto kept = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return "reason=before-save\ncaption=" + origin.filename().string() +
         "\norigin=" + origin.string() +
         "\nkept=" + std::to_string(kept.count()) + "\n";
}

}  // namespace

TKeptCopy KeepCopyBeforeSave(const fs::path& origin, std::string_view earlier) {
  std::error_code error;
  const fs::path absolute = fs::absolute(origin, error);
  if (error) return {{}, {}, error.message()};
  if (absolute.string().find_first_of("\r\n") != std::string::npos) {
    return {{}, {}, "its path holds a line break"};
  }
  const TRecoveryFolder folder = RecoveryFolder();
  if (!folder) return {{}, {}, folder.Reason};

  const std::string name = UniqueName();
  TKeptCopy copy{folder.Path / (name + std::string(kDfaSuffix)),
                 folder.Path / (name + std::string(kInfoSuffix)),
                 {}};
  std::string reason = WriteNewFile(copy.Dfa, earlier);
  if (reason.empty()) {
    reason = WriteNewFile(copy.Info, InfoText(absolute));
    if (!reason.empty()) ::unlink(copy.Dfa.c_str());
  }
  if (!reason.empty()) return {{}, {}, std::move(reason)};
  // The new names themselves must be on disk before the save goes on.
  const int fd = ::open(folder.Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    RemoveKeptCopy(copy);
    return {{}, {}, std::move(reason)};
  }
  ::close(fd);
  return copy;
}

void RemoveKeptCopy(const TKeptCopy& copy) {
  if (!copy) return;
  ::unlink(copy.Info.c_str());
  ::unlink(copy.Dfa.c_str());
}

}  // namespace morvane
