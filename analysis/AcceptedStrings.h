// The strings an automaton accepts, in order: a quick look at what its
// language is.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/CompiledAutomaton.h"

namespace morvane {

// The most entries the search below may hold (one per state and length at
// which that state can still end accepted; 4 bytes each, 128 MB at most).
inline constexpr std::size_t kMaxSearchEntries = std::size_t{1} << 25;

enum class TListingEnd {
  Complete,   // `count` strings were handed over
  Exhausted,  // the automaton accepts fewer; all of them were handed over
  Stopped,    // the callback asked to stop
  TooLarge,   // the next strings lie beyond `maxEntries` of search
};

// Hands the first `count` strings that `automaton` accepts to `each`, in
// shortlex order: shorter strings first, and within one length by byte
// order (bytes compared as unsigned). `each` returns false to stop.
//
// For each length L in turn the search keeps E_r, the states from which
// some input of exactly r bytes ends accepted (E_0 the accepting states,
// E_r+1 their predecessors), and walks from state 1 in byte order into
// states of E_L-1, E_L-2, ... only, so every step it takes leads to a
// string it hands over. Only states that a run reaches and that can still
// accept take part; when these hold no cycle the language is finite and
// the search ends after its longest string. It holds at most `maxEntries`
// states of all the E_r together.
[[nodiscard]] TListingEnd ListAcceptedStrings(
    const TCompiledAutomaton& automaton, unsigned long long count,
    const std::function<bool(std::string_view)>& each,
    std::size_t maxEntries = kMaxSearchEntries);

}  // namespace morvane
