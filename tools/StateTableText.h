// The state table as tab-separated text.
#pragma once

#include "core/DfaDocument.h"
#include "tools/LineWriter.h"

namespace morvane {

// Writes the table as the transitions page shows it: the header row (an
// empty cell, the alphabet names in order, "EOS"), then one line per state
// (its name and its cells). Cells are separated by a tab; inside a cell a
// tab, backslash, CR or LF is written as \t, \\, \r or \n, so every row
// stays one line and splits back into the cells it came from. Any other
// byte is written as it is. Without states only the header row is written.
void WriteStateTable(const TDfaDocument& doc, TLineWriter& out);

}  // namespace morvane
