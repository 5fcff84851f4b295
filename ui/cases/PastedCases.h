// Cases from text pasted or dropped on the Test Cases window, one a line.
//
// A text with no line in CASES form ("accept" or "reject", a tab, the
// string with its escapes) is a list of strings: every non-empty line is a
// string taken as it is, expecting no verdict. A text with one or more is
// CASES text: its cases are taken, its comments and blank lines skipped,
// and each other line, which was meant as a case and went wrong, is kept
// as a string taken as it is, expecting no verdict, in its place among the
// cases, for the user to mend; the notice names those lines.
#pragma once

#include <QString>
#include <vector>

#include "ui/cases/CasesModel.h"

struct TPastedCases {
  std::vector<TCaseRow> Cases;
  // Why nothing is added, or empty.
  QString Refusal;
  // What the window says of a paste read otherwise than it may look:
  // "Pasted line 3 is not a case; it was added as a string that expects no
  // verdict.", or empty.
  QString Notice;
};

[[nodiscard]] TPastedCases CasesOfPastedText(const QString& text);
