// Cases from text pasted or dropped on the Test Cases window: one case a
// line, either all in CASES form ("accept" or "reject", a tab, the string
// with its escapes; comments and blank lines skipped) or, when some line is
// not, every non-empty line a bare string taken as it is, expecting no
// verdict.
#pragma once

#include <QString>
#include <vector>

#include "ui/cases/CasesModel.h"

struct TPastedCases {
  std::vector<TCaseRow> Cases;
  // Why nothing is added, or empty.
  QString Refusal;
};

[[nodiscard]] TPastedCases CasesOfPastedText(const QString& text);
