// Small documents for the storage tests.
#pragma once

#include <string>
#include <vector>

#include "DfaDocument.h"

namespace morvane {

// A document with `alphabet` as it stands and one state per row of `cells`,
// each row giving columns 1 to n+1.
inline TDfaDocument MakeDocument(
    const std::vector<std::string>& alphabet,
    const std::vector<std::vector<std::string>>& cells) {
  TDfaDocument doc;
  for (const std::string& name : alphabet) doc.AppendAlphabetItem(name);
  for (std::size_t r = 0; r < cells.size(); ++r) {
    doc.AddState();
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      doc.SetTransition(static_cast<int>(r + 1), static_cast<int>(c + 1),
                        cells[r][c]);
    }
  }
  return doc;
}

// The example automaton: letters then digits, accepted after the first
// letter.
inline TDfaDocument ExampleDocument() {
  return MakeDocument({"Letter", "Digit"},
                      {{"State 2", "Error", "Error"},
                       {"State 2", "State 2", "Accept"}});
}

}  // namespace morvane
