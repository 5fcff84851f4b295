// A large automaton alike from run to run, for the window tests and the
// benchmarks that time them.
#pragma once

#include <string>

#include "core/DfaDocument.h"

namespace morvane::test {

// Its entries: "a" to "j".
inline constexpr int kSpreadSymbols = 10;

// `states` states over "a" to "j", their cells spread over all states by a
// fixed sequence, every other state accepting.
inline TDfaDocument SpreadAutomaton(int states) {
  TDfaDocument doc;
  for (int c = 0; c < kSpreadSymbols; ++c)
    doc.AppendAlphabetItem(std::string(1, static_cast<char>('a' + c)));
  doc.AddStates(states);
  unsigned next = 4242;
  for (int r = 1; r <= states; ++r) {
    for (int c = 1; c <= kSpreadSymbols; ++c) {
      next = next * 1103515245U + 12345U;
      (void)doc.SetTransition(
          r, c,
          StateName(1 +
                    static_cast<int>(next % static_cast<unsigned>(states))));
    }
    (void)doc.SetTransition(r, kSpreadSymbols + 1,
                            r % 2 == 1 ? "Accept" : "Error");
  }
  return doc;
}

}  // namespace morvane::test
