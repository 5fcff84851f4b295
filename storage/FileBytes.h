// Reading a whole file into memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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

// The same checks and refusals as ReadFileBytes, but the bytes are handed
// to `take` a piece at a time, in order, and never held whole; `take`
// returns false to stop reading. True when the whole file was read, false
// when `take` stopped the read.
[[nodiscard]] TReadResult<bool> ReadFilePieces(
    const std::filesystem::path& path, std::size_t limit,
    std::string_view beyondLimit,
    const std::function<bool(std::string_view)>& take);

// The reason given for a text that does not fit in memory.
inline constexpr std::string_view kNoRoomInMemory = "it does not fit in memory";

}  // namespace morvane
