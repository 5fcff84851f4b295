#include "AutomatonFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "DfaFile.h"

namespace morvane {
namespace {

// Why the file cannot be read, or "" when it can. The reader answers "no
// automaton" for a missing file and for a file without an alphabet alike;
// this tells the user which. Anything but a regular file is refused before
// it is opened, so a FIFO cannot block and a device cannot pour endless
// bytes.
std::string UnreadableReason(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(path, error);
  if (error) return error.message();
  if (std::filesystem::is_directory(status)) return std::strerror(EISDIR);
  if (!std::filesystem::is_regular_file(status)) return "Not a regular file";

  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno);
  errno = 0;
  std::string reason;
  if (std::fgetc(file) == EOF && std::ferror(file)) {
    reason = std::strerror(errno != 0 ? errno : EIO);
  }
  std::fclose(file);
  return reason;
}

}  // namespace

TLoadedAutomaton LoadAutomaton(const std::string& path) {
  if (const std::string reason = UnreadableReason(path); !reason.empty()) {
    return {std::nullopt, path + ": cannot read: " + reason};
  }
  std::optional<TDfaDocument> doc = ReadDfaFile(path);
  if (!doc) {
    // The reader gives no reason, so both of its refusals are named.
    return {std::nullopt, path +
                              ": holds no automaton (no key in its Alphabet "
                              "section, or a state table of more than " +
                              std::to_string(kMaxTableCells) + " cells)"};
  }
  return {std::move(doc), ""};
}

}  // namespace morvane
