// Each file is made new (O_EXCL) and private to this user, written, and
// flushed before the next step, so what the copy says is always on disk
// before the save it protects touches the earlier file. The .info is
// written as NAME.info.part and renamed, so a kill never leaves half of
// one; what a kill does leave (a .dfa without its .info, a .info.part) is
// removed by a later copy once the process named in it is gone. Names and
// the .info's text are those of every kept automaton (KeptAutomata.h), so
// the window lists a copy that a kill left like any other kept work.
#include "storage/InPlaceCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "storage/KeptAutomata.h"
#include "storage/RecoveryFolder.h"

namespace morvane {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kDfaSuffix = ".dfa";
constexpr std::string_view kInfoSuffix = ".info";
constexpr std::string_view kPartSuffix = ".part";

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
// (RunningWriterOf).
void RemoveUnfinished(const fs::path& folder) {
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    // The entry's NAME, without ".dfa" or ".info.part".
    const std::string_view entryName = name.substr(0, name.find('.'));
    if (IsUnfinished(folder, name) && entryName.find('-') != name.npos &&
        !RunningWriterOf(entryName)) {
      ::unlink((folder / std::string(name)).c_str());
    }
  }
  ::closedir(entries);
}

}  // namespace

TKeptCopy KeepCopyBeforeSave(const fs::path& origin, std::string_view earlier) {
  std::error_code error;
  const fs::path absolute = fs::absolute(origin, error);
  if (error) return {{}, {}, error.message()};
  const TRecoveryFolder folder = RecoveryFolder();
  if (!folder) return {{}, {}, folder.Reason};

  RemoveUnfinished(folder.Path);
  TKeptAutomaton entry;
  entry.Name = NewKeptName();
  entry.Reason = TKeepReason::BeforeSave;
  entry.Caption = absolute.filename().string();
  entry.Origin = absolute.string();
  entry.Kept = SecondsNow();
  const std::string& name = entry.Name;
  TKeptCopy copy{folder.Path / (name + std::string(kDfaSuffix)),
                 folder.Path / (name + std::string(kInfoSuffix)),
                 {}};
  const fs::path part = copy.Info.string() + std::string(kPartSuffix);
  std::string reason = WriteNewFile(copy.Dfa, earlier);
  if (reason.empty()) reason = WriteNewFile(part, FormatKeptInfo(entry));
  if (reason.empty() && ::rename(part.c_str(), copy.Info.c_str()) != 0) {
    reason = std::strerror(errno);
    ::unlink(part.c_str());
  }
  if (!reason.empty()) {
    ::unlink(copy.Dfa.c_str());
    return {{}, {}, std::move(reason)};
  }
  // The new names themselves must be on disk before the save goes on.
  const int fd =
      ::open(folder.Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
