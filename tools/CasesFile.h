// Reading the CASES file of --expect (storage/CasesText.h has its rules).
#pragma once

#include <string>

#include "storage/CasesText.h"

namespace morvane {

// Reads and parses the file at `path`, which may be a pipe: it is read as a
// stream, and a line that cannot be a case is refused by its first bytes,
// without waiting for its end. A file that cannot be read gives
//   PATH: cannot read: REASON
[[nodiscard]] TCasesResult ReadCasesFile(const std::string& path);

}  // namespace morvane
