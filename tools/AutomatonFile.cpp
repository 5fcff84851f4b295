/*
 * Three loaders built on one another: each passes on the refusal of the one beneath, the second
 * also refuses an automaton without states, and the third compiles what is left.
 */
#include "tools/AutomatonFile.h"

#include <filesystem>
#include <string>
#include <utility>

#include "core/RunTrace.h"

namespace morvane {

TDfaReadResult LoadAutomaton(const std::string& path) {
  return ReadDfaFile(std::filesystem::path(path));
}

TDfaReadResult LoadAutomatonWithStates(const std::string& path) {
  TDfaReadResult read = LoadAutomaton(path);
  // A refused read has no states to count, so `read` is tested first and a refusal goes back as it
  // came.
  if (read && read->StateCount() == 0) {
    return TRefusal<TDfaReadFailure>{TDfaReadFailure::NoAutomaton,
                                     std::string(kNoStatesRefusal)};
  }
  return read;
}

TReadResult<TCompiledAutomaton, TDfaReadFailure> LoadRunnableAutomaton(
    const std::string& path) {
  const TDfaReadResult read = LoadAutomatonWithStates(path);
  if (!read) return read.error();
  return TCompiledAutomaton(*read);
}

std::string FileErrorLine(const std::string& path,
                          const TRefusal<TDfaReadFailure>& refusal) {
  return path + ": " + refusal.Text;
}

}  // namespace morvane
