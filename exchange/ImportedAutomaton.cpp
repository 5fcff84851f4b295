/*
 * Turns a read automaton into a document by way of a nondeterministic one. DocumentOfImport copies
 * the states, translates labels into arcs that read one byte or nothing, has ByteAutomatonOfArcs
 * make the result deterministic, and builds the document from that. A label it cannot use or an
 * exceeded size limit ends it with an error and no document.
 */
#include "exchange/ImportedAutomaton.h"

#include "analysis/ArcNfa.h"
#include "analysis/Minimize.h"
#include "analysis/SimplestAlphabet.h"
#include "exchange/SymbolText.h"

namespace morvane {
namespace {

std::string LineText(std::size_t line) {
  return "line " + std::to_string(line) + ": ";
}

constexpr std::string_view kTooManyCells =
    "the deterministic automaton is too large (more than 16,777,216 cells)";

}  // namespace

TImportResult DocumentOfImport(const TImportedAutomaton& automaton,
                               bool minimize) {
  if (automaton.States.empty()) return {TDfaDocument(), ""};
  if (!automaton.Initial)
    return {std::nullopt, "no state is the initial state"};
  TArcNfa nfa;
  nfa.Initial = *automaton.Initial;
  // States keep their indexes, so the arcs' ends can be used unchanged and new states can be
  // appended after them.
  for (const TImportedAutomaton::TState& state : automaton.States) {
    nfa.Final.push_back(state.Final);
  }
  for (const TImportedAutomaton::TArc& arc : automaton.Arcs) {
    const std::string& from = automaton.States[arc.From].Name;
    const TSymbolBytes bytes = SymbolBytes(arc.Label);
    if (!bytes.Beyond.empty()) {
      return {std::nullopt, LineText(arc.Line) + "a transition of state '" +
                                from + "' reads '" + bytes.Beyond +
                                "', which is not a character of one byte"};
    }
    // A longer label needs a format that sets LabelsAreSequences; ReadAtt leaves it false, so "ab"
    // is refused there.
    if (bytes.Bytes.size() > 1 && !automaton.LabelsAreSequences) {
      return {std::nullopt, LineText(arc.Line) + "a transition of state '" +
                                from + "' reads '" + arc.Label +
                                "', which is more than one character"};
    }
    if (bytes.Bytes.empty()) {
      nfa.Arcs.push_back({arc.From, arc.To, TArcNfa::kLambda});
      continue;
    }
    // A sequence passes through a new state after each character but the
    // last.
    std::size_t at = arc.From;
    // With two states, "abc" from 0 to 1 becomes 0 to 2 on a, 2 to 3 on b and 3 to 1 on c.
    for (std::size_t i = 0; i < bytes.Bytes.size(); ++i) {
      std::size_t next = arc.To;
      if (i + 1 < bytes.Bytes.size()) {
        // Every state is a row of the table at least.
        if (nfa.Final.size() >= kMaxRegexCells) {
          return {std::nullopt, std::string(kTooManyCells)};
        }
        next = nfa.Final.size();
        nfa.Final.push_back(false);
      }
      nfa.Arcs.push_back(
          {at, next, static_cast<unsigned char>(bytes.Bytes[i])});
      at = next;
    }
  }
  const TArcNfaAutomaton built = ByteAutomatonOfArcs(nfa);
  // SubsetsFull tells the two limits apart: memory for the construction, or cells of the table.
  if (!built.Automaton) {
    return {std::nullopt,
            built.SubsetsFull
                ? "the deterministic automaton is too large to build (its "
                  "construction would keep more than 128 MiB)"
                : std::string(kTooManyCells)};
  }
  // The same minimal document --minimize makes of a .dfa file.
  if (minimize) return {Minimize(DocumentOf(*built.Automaton)), ""};
  return {DocumentOf(*built.Automaton), ""};
}

}  // namespace morvane
