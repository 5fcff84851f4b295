// A folder of this user's own: the only kind in which Morvane keeps what
// another user must not read or replace (unsaved work, the socket through
// which later starts hand their files over).
#pragma once

#include <filesystem>
#include <string>

namespace morvane {

// Makes `folder` when it is missing, readable by this user alone (0700),
// and checks that it is this user's own: a real folder (no symbolic link),
// owned by this user and closed to everyone else, so that no one else can
// read what is kept there or plant files in it. Returns the reason it
// cannot be used, for example "the folder /tmp/x belongs to another user",
// or an empty text. The folder above must exist.
[[nodiscard]] std::string MakeOwnFolder(const std::filesystem::path& folder);

}  // namespace morvane
