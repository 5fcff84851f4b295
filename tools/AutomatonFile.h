// Opening the automaton file named on the command line.
#pragma once

#include <optional>
#include <string>

#include "DfaDocument.h"

namespace morvane {

// A document, or the error line that says why there is none.
struct TLoadedAutomaton {
  std::optional<TDfaDocument> Document;
  std::string Error;
};

// The automaton in the file at `path`, or an error line naming the file
// that tells an unreadable file from one without an automaton:
//   PATH: cannot read: No such file or directory
//   PATH: holds no automaton (no key in its Alphabet section, or ...)
[[nodiscard]] TLoadedAutomaton LoadAutomaton(const std::string& path);

}  // namespace morvane
