// The folder is found anew on every call, so a test (or a user) that sets
// XDG_STATE_HOME while the program runs is followed at once.
#include "storage/RecoveryFolder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "storage/OwnFolder.h"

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

}  // namespace

TRecoveryFolder RecoveryFolder() {
  const fs::path stateHome = StateHome();
  if (stateHome.empty())
    return {{}, "neither XDG_STATE_HOME nor HOME names a folder"};
  std::error_code error;
  fs::create_directories(stateHome, error);
  if (error)
    return {{},
            "cannot make the folder " + stateHome.string() + ": " +
                error.message()};
  fs::path folder = stateHome / "morvane";
  for (const fs::path& step : {folder, folder / "recovery"}) {
    std::string reason = MakeOwnFolder(step);
    if (!reason.empty()) return {{}, std::move(reason)};
  }
  return {folder / "recovery", {}};
}

}  // namespace morvane
