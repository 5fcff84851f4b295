/*
 * Flattens a document into numbered states and single-byte arcs for the writers, and supplies
 * positions on a circle. ExportedAutomatonOf compiles the document and tries each state on each of
 * the 256 bytes, so the arcs come out sorted by state, then byte, an order that WriteAtt depends
 * on.
 */
#include "exchange/ExportedAutomaton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "analysis/Minimize.h"
#include "core/CompiledAutomaton.h"

namespace morvane {

TExportedAutomaton ExportedAutomatonOf(const TDfaDocument& doc) {
  TExportedAutomaton exported;
  if (doc.StateCount() == 0) return exported;
  const TByteAutomaton automaton = ByteAutomatonOf(TCompiledAutomaton(doc));
  const std::size_t states = automaton.StateCount();
  for (std::size_t s = 1; s <= states; ++s) {
    exported.Final.push_back(automaton.Accepting[s]);
    for (std::size_t b = 0; b < 256; ++b) {
      const std::uint32_t to = automaton.Step(static_cast<std::uint32_t>(s),
                                              static_cast<unsigned char>(b));
      // States count from 1 here and 0 means no step; a step from 3 to 1 becomes an arc from 2 to
      // 0.
      if (to != 0) {
        exported.Arcs.push_back(
            {s - 1, std::size_t{to} - 1, static_cast<unsigned char>(b)});
      }
    }
  }
  return exported;
}

std::vector<unsigned char> BytesRead(const TExportedAutomaton& automaton) {
  std::array<bool, 256> read{};
  for (const TExportedAutomaton::TArc& arc : automaton.Arcs) {
    read[arc.Byte] = true;
  }
  std::vector<unsigned char> bytes;
  for (std::size_t b = 0; b < 256; ++b) {
    if (read[b]) bytes.push_back(static_cast<unsigned char>(b));
  }
  return bytes;
}

std::vector<TStatePlace> CirclePlaces(std::size_t states) {
  std::vector<TStatePlace> places(states);
  // A single state stays at the origin; sin(pi) is about 0 and would make the radius huge.
  if (states < 2) return places;
  // From chord = 2 * radius * sin(pi / n), six states get 1.25 / 0.5 = 2.5, while two would get
  // 1.25 and are raised to 1.5.
  const double n = static_cast<double>(states);
  // A chord of 2.5 cm between neighbours.
  const double radius = std::max(1.5, 1.25 / std::sin(std::numbers::pi / n));
  for (std::size_t i = 0; i < states; ++i) {
    // The angle starts at pi and falls, so of four states, state 1 is at pi / 2, the top.
    const double angle =
        std::numbers::pi - 2 * std::numbers::pi * static_cast<double>(i) / n;
    places[i] = {std::round(radius * std::cos(angle) * 100) / 100,
                 std::round(radius * std::sin(angle) * 100) / 100};
  }
  return places;
}

}  // namespace morvane
