// A picture for LaTeX with TikZ's automata library: one node a state
// ("state", "initial" for q0, "accepting" for the final ones) at the
// given places, one edge per pair of states with every byte it reads in
// its label, runs of three or more consecutive characters written as
// "a-z". The picture names what it needs in its first lines:
//   \usepackage{tikz} \usetikzlibrary{automata,positioning,arrows.meta}
#pragma once

#include <string>
#include <vector>

#include "exchange/ExportedAutomaton.h"

namespace morvane {

[[nodiscard]] std::string WriteTikz(const TExportedAutomaton& automaton,
                                    const std::vector<TStatePlace>& places);

}  // namespace morvane
