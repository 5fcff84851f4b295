// Reading a whole file into memory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvane {

// The bytes of the regular file at `path` (a symbolic link is followed), or
// nothing when it is missing, is a folder or other non-regular file, cannot
// be read, or does not fit in memory.
[[nodiscard]] std::optional<std::string> ReadFileBytes(
    const std::filesystem::path& path);

}  // namespace morvane
