// A small file text whose state table passes the reader's limit of
// 16,777,216 cells, for the tests of every layer that reads files.
#pragma once

#include <string>

#include "core/DfaDocument.h"

namespace morvane::test {

// About 90 kilobytes asking for 4,000 states of 5,001 cells each.
inline std::string OversizedTableText() {
  std::string text = "[Alphabet]\n";
  for (int i = 0; i < 5000; ++i) text += std::to_string(i) + "=a\n";
  for (int r = 1; r <= 4000; ++r) text += "[" + StateName(r) + "]\n1=\n";
  return text;
}

}  // namespace morvane::test
