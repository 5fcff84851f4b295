#include "tools/AutomatonFile.h"

#include <filesystem>
#include <string>

#include "storage/DfaFile.h"

namespace morvane {

TLoadedAutomaton LoadAutomaton(const std::string& path) {
  TDfaReadResult read = ReadDfaFile(std::filesystem::path(path));
  if (!read) return {std::nullopt, path + ": " + read.error().Text};
  return {std::move(*read), ""};
}

}  // namespace morvane
