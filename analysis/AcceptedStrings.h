// The strings an automaton accepts, in order: a quick look at what its
// language is.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "CompiledAutomaton.h"

namespace morvane {

// The most prefixes the search below keeps (9 bytes each, about 150 MB at
// most).
inline constexpr std::size_t kMaxSearchEntries = std::size_t{1} << 24;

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
// The search goes breadth-first over prefixes, trying the bytes in order
// after each, so it meets them in shortlex order. A prefix is kept as its
// last byte, its state and a link to the prefix one byte shorter, and a
// string is handed over by walking back along the links from its end; no
// string is stored. Only prefixes whose state can still end accepted are
// kept, and at most `count` for each state: a string w x whose prefix w is
// a later one into its state than the count-th, u, comes after the count
// accepted strings u x, so it is never among the first `count`. Time is
// 256 steps a prefix kept plus the bytes handed over; at most `maxEntries`
// prefixes are kept.
[[nodiscard]] TListingEnd ListAcceptedStrings(
    const TCompiledAutomaton& automaton, unsigned long long count,
    const std::function<bool(std::string_view)>& each,
    std::size_t maxEntries = kMaxSearchEntries);

}  // namespace morvane
