// Building an automaton from its texts, for the test suites of every layer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DfaDocument.h"

namespace morvane::test {

// An automaton with `alphabet` taken as it stands (duplicates and odd names
// included, the way a file brings them in) and one state per row; row r - 1
// holds state r's cells, one per entry and then the "EOS" cell. Missing
// cells stay empty.
inline TDfaDocument Automaton(
    const std::vector<std::string>& alphabet,
    const std::vector<std::vector<std::string>>& rows) {
  TDfaDocument doc;
  for (const std::string& name : alphabet) doc.AppendAlphabetItem(name);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    doc.AddState();
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      EXPECT_TRUE(doc.SetTransition(static_cast<int>(r + 1),
                                    static_cast<int>(c + 1), rows[r][c]))
          << "cell " << r + 1 << "," << c + 1 << " lies outside the table";
    }
  }
  return doc;
}

}  // namespace morvane::test
