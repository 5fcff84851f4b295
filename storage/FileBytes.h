// Reading a whole file into memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "storage/ReadResult.h"

namespace morvane {

// The bytes of the regular file at `path` (a symbolic link is followed),
// at most `limit` of them. Refused as "cannot read" with the system's
// message when it is missing, is a folder ("Is a directory") or another
// non-regular file ("Not a regular file"), cannot be opened or a read
// fails; as "too large" with `beyondLimit` as the reason when it holds
// more than `limit` bytes, and with kNoRoomInMemory when it does not fit
// in memory. Anything but a regular file is refused before it is opened,
// so a FIFO cannot block and a device cannot pour endless bytes; a file
// whose size says it is beyond the limit is refused before a byte is read,
// and one whose size the system does not know in advance (the files under
// /proc say 0) is read no further than the limit.
[[nodiscard]] TReadResult<std::string> ReadFileBytes(
    const std::filesystem::path& path, std::size_t limit,
    std::string_view beyondLimit);

// The reason given for a text that does not fit in memory.
inline constexpr std::string_view kNoRoomInMemory = "it does not fit in memory";

}  // namespace morvane
