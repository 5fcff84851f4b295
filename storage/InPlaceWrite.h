// Writing a file over its earlier content, for a folder that refuses a new
// file beside it (POSIX systems).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane::detail {

// Makes `bytes` the content of the regular file open as `fd` (for reading
// and writing), known to the user as `origin`, keeping its earlier bytes
// safe as SaveAtomically (AtomicSave.h) describes: a copy first, then the
// reservation, the write, the flush and the check, and the earlier bytes
// put back on failure. Returns "" when the file holds `bytes`, otherwise
// the reason, which says what became of the earlier file.
[[nodiscard]] std::string WriteInPlace(int fd,
                                       const std::filesystem::path& origin,
                                       std::string_view bytes);

}  // namespace morvane::detail
