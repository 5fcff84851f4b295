// The folder is found anew on every call, so a test (or a user) that sets
// XDG_STATE_HOME while the program runs is followed at once.
#include "RecoveryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace fs = std::filesystem;
namespace {

fs::path StateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && fs::path(state).is_absolute()) return state;
#ifdef _WIN32
  const char* local = std::getenv("LOCALAPPDATA");
  if (local != nullptr && *local != '\0') return local;
#else
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute())
    return fs::path(home) / ".local" / "state";
#endif
  return {};
}

// Makes `folder` when it is missing and checks that it is this user's own.
// Returns the reason it cannot be used, or an empty text.
std::string OwnFolder(const fs::path& folder) {
#ifdef _WIN32
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot make the folder " + folder.string() + ": " + error.message();
  return {};
#else
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return "cannot make the folder " + folder.string() + ": " +
           std::strerror(errno);
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0)
    return "cannot read the folder " + folder.string() + ": " +
           std::strerror(errno);
  if (!S_ISDIR(status.st_mode))
    return "the folder " + folder.string() + " is not a folder";
  if (status.st_uid != ::geteuid())
    return "the folder " + folder.string() + " belongs to another user";
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return "the folder " + folder.string() + " is open to other users";
  return {};
#endif
}

}  // namespace

TRecoveryFolder RecoveryFolder() {
  const fs::path stateHome = StateHome();
  if (stateHome.empty())
    return {{}, "neither XDG_STATE_HOME nor HOME names a folder"};
  std::error_code error;
  fs::create_directories(stateHome, error);
  if (error)
    return {{}, "cannot make the folder " + stateHome.string() + ": " +
                    error.message()};
  fs::path folder = stateHome / "morvane";
  for (const fs::path& step : {folder, folder / "recovery"}) {
    std::string reason = OwnFolder(step);
    if (!reason.empty()) return {{}, std::move(reason)};
  }
  return {folder / "recovery", {}};
}

}  // namespace morvane
