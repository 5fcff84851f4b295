// The folder where Morvane keeps what the user has not saved: automata of
// windows closed with changes, the unsaved work of open windows (so a crash
// or a killed process loses nothing), and the earlier bytes of a file that
// is about to be written in place.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace morvane {

// The folder, or the reason there is none, for example "the folder
// /home/ann/.local/state/morvane/recovery belongs to another user".
struct TRecoveryFolder {
  std::filesystem::path Path;  // empty when there is none
  std::string Reason;          // why there is none; empty when Path is set
  explicit operator bool() const { return !Path.empty(); }
};

// "$XDG_STATE_HOME/morvane/recovery", or "~/.local/state/morvane/recovery"
// when XDG_STATE_HOME is unset, empty or not absolute (the XDG rule). The
// folder and the "morvane" folder above it are made when missing, readable
// by this user alone (0700). An existing one is used only when it is a real
// folder (no symbolic link) owned by this user and closed to others, so no
// one else can read what is kept there or plant files in it; otherwise the
// result gives the reason and nothing is kept.
[[nodiscard]] TRecoveryFolder RecoveryFolder();

}  // namespace morvane
