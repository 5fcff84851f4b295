#include "tools/StateTableText.h"

#include <string>
#include <vector>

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

  // A table's texts repeat, so each distinct one is escaped once.
  const TCellTexts& texts = doc.Texts();
  std::vector<std::string> escaped(texts.Count());
  for (std::size_t id = 0; id < texts.Count(); ++id) {
    AppendEscaped(escaped[id], texts.Text(static_cast<TCellTextId>(id)));
  }
  for (int r = 1; r <= doc.StateCount(); ++r) {
    row.clear();
    for (int c = 0; c <= doc.EosColumn(); ++c) {
      if (c > 0) row += '\t';
      row += escaped[doc.CellId(r, c)];
    }
    out.Line(row);
  }
}

}  // namespace morvane
