// The short name a save gives its new file beside the target,
// ".morvane-PID-N.tmp": it carries the number of the process writing it,
// so a later save can tell a file still being written from one whose
// writer was killed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane::detail {

// A name no other save uses at the same time: `process`, this process's
// number, and a count of the names it has made.
[[nodiscard]] std::string NewFileName(std::uint64_t process);

// The process that wrote the file called `name`, when the name is one that
// NewFileName makes; 0 otherwise.
[[nodiscard]] std::uint64_t WriterOf(std::string_view name);

}  // namespace morvane::detail
