// Reading a whole file into memory.
#pragma once

#include <filesystem>
#include <string>

#include "ReadResult.h"

namespace morvane {

// The bytes of the regular file at `path` (a symbolic link is followed).
// Refused as "cannot read" with the system's message when it is missing,
// is a folder ("Is a directory") or another non-regular file ("Not a
// regular file"), cannot be opened or a read fails; as "too large" when it
// does not fit in memory. Anything but a regular file is refused before it
// is opened, so a FIFO cannot block and a device cannot pour endless bytes.
[[nodiscard]] TReadResult<std::string> ReadFileBytes(
    const std::filesystem::path& path);

// The reason given for a text that does not fit in memory.
inline constexpr std::string_view kNoRoomInMemory = "it does not fit in memory";

}  // namespace morvane
