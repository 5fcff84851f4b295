/*
 * Numbers the groups in one pass over the 256 bytes: the first byte of each class has that class's
 * column of next states hashed and matched against the groups found so far, and a column without a
 * match opens a new group.
 */
#include "AlikeClasses.h"

#include <cstddef>
#include <unordered_map>

namespace morvane {

TAlikeClasses AlikeClasses(const TByteAutomaton& automaton) {
  const std::size_t k = automaton.ClassCount;
  const std::size_t rows = automaton.StateCount() + 1;
  // Row 0 is all 0 and tells no classes apart, so rows start at 1; with no states, all columns
  // count as equal.
  const auto sameColumn = [&](std::size_t a, std::size_t b) {
    for (std::size_t s = 1; s < rows; ++s) {
      if (automaton.Next[s * k + a] != automaton.Next[s * k + b]) return false;
    }
    return true;
  };
  TAlikeClasses alike;
  alike.GroupOf.assign(k, 0);
  std::vector<bool> seen(k, false);
  // Different columns may share a hash, so one hash can lead to several groups and sameColumn
  // decides.
  std::unordered_multimap<std::uint64_t, std::uint32_t> groupsByHash;
  // Bytes in increasing order meet each class first at its least byte.
  for (const std::uint32_t c : automaton.ClassOf) {
    if (seen[c]) continue;
    seen[c] = true;
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the column
    bool stops = true;
    for (std::size_t s = 1; s < rows; ++s) {
      hash = (hash ^ automaton.Next[s * k + c]) * 1099511628211ull;
      stops = stops && automaton.Next[s * k + c] == 0;
    }
    bool found = false;
    const auto [begin, end] = groupsByHash.equal_range(hash);
    for (auto it = begin; it != end && !found; ++it) {
      found = sameColumn(c, alike.FirstClass[it->second]);
      if (found) alike.GroupOf[c] = it->second;
    }
    if (found) continue;
    // The number is taken before FirstClass grows, so it indexes the entries pushed below. Columns
    // (2,0), (2,0), (0,0), met in that order, get groups 0, 0, 1, and only group 1 stops.
    alike.GroupOf[c] = static_cast<std::uint32_t>(alike.FirstClass.size());
    groupsByHash.emplace(hash, alike.GroupOf[c]);
    alike.FirstClass.push_back(c);
    alike.Stops.push_back(stops);
  }
  return alike;
}

}  // namespace morvane
