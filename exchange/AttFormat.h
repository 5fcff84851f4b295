// The AT&T text of finite-state toolkits: one arc a line, "SRC DST LABEL"
// for an acceptor or "SRC DST IN OUT" (with IN and OUT equal) as a
// transducer's identity, with a weight after it if any; a final state
// alone on its line, perhaps with a weight. Fields are separated by tabs,
// or by spaces on a line without tabs. The source of the first arc is the
// initial state; states are numbers, kept in increasing order after it.
//
// Labels are characters: "@0@", "@_EPSILON_SYMBOL_@" and "<eps>" read
// nothing, "@_SPACE_@" is a space, and the escapes \t \n \r \\ and \xHH
// stand for bytes a field cannot hold. Export writes every byte that is
// not a printable ASCII character other than space and backslash as
// \xHH ("@_SPACE_@" for a space, \\ for a backslash), arcs with both
// sides alike, as the toolkits write acceptors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/ExportedAutomaton.h"
#include "exchange/ImportedAutomaton.h"

namespace morvane {

struct TAttRead {
  std::optional<TImportedAutomaton> Automaton;
  std::string Error;
};

[[nodiscard]] TAttRead ReadAtt(std::string_view text);

[[nodiscard]] std::string WriteAtt(const TExportedAutomaton& automaton);

}  // namespace morvane
