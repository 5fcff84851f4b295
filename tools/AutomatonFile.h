// Opening the automaton file named on the command line.
#pragma once

#include <optional>
#include <string>

#include "core/DfaDocument.h"

namespace morvane {

// A document, or the error line that says why there is none.
struct TLoadedAutomaton {
  std::optional<TDfaDocument> Document;
  std::string Error;
};

// The automaton in the file at `path`, or an error line naming the file
// and giving the reader's reason:
//   PATH: cannot read: No such file or directory
//   PATH: holds no automaton (no key in its Alphabet section)
//   PATH: the automaton is too large to open (more than 16,777,216 cells)
[[nodiscard]] TLoadedAutomaton LoadAutomaton(const std::string& path);

}  // namespace morvane
