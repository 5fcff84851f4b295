#include "tools/StateTableText.h"

#include <string>

#include "storage/EscapedText.h"

namespace morvane {

void WriteStateTable(const TDfaDocument& doc, TLineWriter& out) {
  // The header comes from the alphabet rather than row 0, which does not
  // exist while there are no states.
  std::string row;
  for (const std::string& name : doc.Alphabet()) {
    row += '\t';
    AppendEscaped(row, name);
  }
  row += '\t';
  row += kEndOfString;
  out.Line(row);

  for (int r = 1; r <= doc.StateCount(); ++r) {
    row.clear();
    for (int c = 0; c <= doc.EosColumn(); ++c) {
      if (c > 0) row += '\t';
      AppendEscaped(row, doc.Cell(r, c));
    }
    out.Line(row);
  }
}

}  // namespace morvane
