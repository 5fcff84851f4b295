// Each file is made new (O_EXCL) and private to this user, written, and
// flushed before the next step, so what the copy says is always on disk
// before the save it protects touches the earlier file. The .info is
// written as NAME.info.part and renamed, so a kill never leaves half of
// one; what a kill does leave (a .dfa without its .info, a .info.part) is
// removed by a later copy once the process named in it is gone.
#include "InPlaceCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <system_error>

#include "RecoveryFolder.h"

namespace morvane {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kDfaSuffix = ".dfa";
constexpr std::string_view kInfoSuffix = ".info";
constexpr std::string_view kPartSuffix = ".part";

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

// The process named in an entry's NAME ("<ms>-<pid>-<count>"), or 0.
pid_t WriterOf(std::string_view name) {
  const std::size_t first = name.find('-');
  if (first == std::string_view::npos) return 0;
  name.remove_prefix(first + 1);
  pid_t id = 0;
  const auto [end, error] =
      std::from_chars(name.data(), name.data() + name.size(), id);
  if (error != std::errc() || id <= 0 || end == name.data() + name.size() ||
      *end != '-') {
    return 0;
  }
  return id;
}

// Whether `name` is what a kill left of a copy: an .info.part, or a .dfa
// whose .info was never written.
bool IsUnfinished(const fs::path& folder, std::string_view name) {
  if (name.ends_with(std::string(kInfoSuffix) + std::string(kPartSuffix))) {
    return true;
  }
  if (!name.ends_with(kDfaSuffix)) return false;
  name.remove_suffix(kDfaSuffix.size());
  std::error_code ignored;
  return !fs::exists(folder / (std::string(name) + std::string(kInfoSuffix)),
                     ignored);
}

// Removes what copies cut short by a kill left, once their process is gone
// (a zombie still counts as there).
void RemoveUnfinished(const fs::path& folder) {
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    const pid_t writer = WriterOf(name);
    if (writer != 0 && writer != ::getpid() && IsUnfinished(folder, name) &&
        ::kill(writer, 0) != 0 && errno == ESRCH) {
      ::unlink((folder / std::string(name)).c_str());
    }
  }
  ::closedir(entries);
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

  RemoveUnfinished(folder.Path);
  const std::string name = UniqueName();
  TKeptCopy copy{folder.Path / (name + std::string(kDfaSuffix)),
                 folder.Path / (name + std::string(kInfoSuffix)),
                 {}};
  const fs::path part = copy.Info.string() + std::string(kPartSuffix);
  std::string reason = WriteNewFile(copy.Dfa, earlier);
  if (reason.empty()) reason = WriteNewFile(part, InfoText(absolute));
  if (reason.empty() && ::rename(part.c_str(), copy.Info.c_str()) != 0) {
    reason = std::strerror(errno);
    ::unlink(part.c_str());
  }
  if (!reason.empty()) {
    ::unlink(copy.Dfa.c_str());
    return {{}, {}, std::move(reason)};
  }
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
