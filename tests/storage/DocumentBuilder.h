// Small documents for the storage tests.
#pragma once

#include "core/DfaDocument.h"
#include "tests/support/AutomatonBuilder.h"

namespace morvane {

using test::Automaton;

// The example automaton: letters then digits, accepted after the first
// letter.
inline TDfaDocument ExampleDocument() {
  return Automaton({"Letter", "Digit"}, {{"State 2", "Error", "Error"},
                                         {"State 2", "State 2", "Accept"}});
}

}  // namespace morvane
