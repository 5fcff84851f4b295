// Opening the automaton file named on the command line.
#pragma once

#include <optional>
#include <string>

#include "DfaDocument.h"

namespace morvane {

// The automaton in the file at `path`, or the error line that says why
// there is none, naming the file:
//   PATH: cannot read: No such file or directory
//   PATH: holds no automaton (its Alphabet section lists no key)
struct TLoadedAutomaton {
  std::optional<TDfaDocument> Document;
  std::string Error;
};

[[nodiscard]] TLoadedAutomaton LoadAutomaton(const std::string& path);

}  // namespace morvane
