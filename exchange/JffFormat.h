// The .jff files of the course tools that draw automata: XML with a
// <structure> holding <type>fa</type> and an <automaton> (or, in older
// files, the states and transitions directly) of <state id name> elements
// with <x>, <y>, <initial/> and <final/> inside, and <transition> elements
// with <from>, <to> and <read>. An empty or missing <read> is a
// λ-transition; a <read> of several characters reads them in sequence.
// Elements and attributes of any other name are passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/ExportedAutomaton.h"
#include "exchange/ImportedAutomaton.h"

namespace morvane {

struct TJffRead {
  std::optional<TImportedAutomaton> Automaton;
  std::string Error;  // "line 7: a <transition> without <from>"
};

[[nodiscard]] TJffRead ReadJff(std::string_view text);

// The automaton as .jff text: state k has id k and is named "qk", state 0
// the initial one, drawn at `places` (centimetres, scaled to the points
// the drawing tool works in).
[[nodiscard]] std::string WriteJff(const TExportedAutomaton& automaton,
                                   const std::vector<TStatePlace>& places);

}  // namespace morvane
