// Automata as the JSON dicts of the Python automata library: an object
// with "states", "input_symbols", "transitions", "initial_state" and
// "final_states" (and "allow_partial", which is read as given). A DFA's
// transitions map each state to an object of symbol -> state; an NFA's
// map each symbol to a list of states, "" standing for λ. States are
// named by strings; members of other names are passed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/ExportedAutomaton.h"
#include "exchange/ImportedAutomaton.h"

namespace morvane {

struct TJsonRead {
  std::optional<TImportedAutomaton> Automaton;
  std::string Error;  // "line 3: \"states\" is not a list of strings"
};

[[nodiscard]] TJsonRead ReadJsonAutomaton(std::string_view text);

// The automaton as a DFA's dict: state k named "qk", "q0" the initial
// state, "allow_partial" true.
[[nodiscard]] std::string WriteJsonAutomaton(
    const TExportedAutomaton& automaton);

}  // namespace morvane
