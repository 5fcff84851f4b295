// Replacing a file so that a failure never costs the earlier one.
#pragma once

#include <filesystem>
#include <string_view>

namespace morvane {

// Makes `bytes` the content of the file at `path`. The bytes go to a new
// temporary file in the same folder, which is flushed to disk and then
// renamed over the target in one step, so the file at `path` is at every
// moment either the earlier one or the complete new one. A symbolic link is
// followed and the file it points to is replaced; an earlier file's
// permissions are kept. Returns false on any failure, with the earlier file
// as it was and no temporary file left behind.
[[nodiscard]] bool SaveAtomically(const std::filesystem::path& path,
                                  std::string_view bytes);

}  // namespace morvane
