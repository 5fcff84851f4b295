// A regular expression the user typed, refused, as the windows say it: the
// dialog that makes an automaton of one and the Test Cases window's
// comparison with one word every refusal alike.
//
// Each character of a typed line is one byte (CodePage.h), so the position
// an expression's refusal counts in bytes is the character of the line as
// typed; a window can put the cursor there.
#pragma once

#include <QString>
#include <QStringView>

#include "analysis/RegexSyntax.h"

struct TRegexRefusal {
  // "Position 5: "(" is not closed", or a refusal of the whole expression
  // as a sentence; the bytes it quotes as the program shows bytes.
  QString Text;
  // The character it names, counted from 1; 0 when it names none.
  qsizetype Position = 0;
};

// The words of a refusal of ParseRegex, BuildRegexAutomaton or
// RegexDocument.
[[nodiscard]] TRegexRefusal RegexRefusal(const morvane::TRegexError& error);

// The first character of `typed` that stands for no byte, and why;
// `typed` has one (ToCodePage refuses it).
[[nodiscard]] TRegexRefusal NoByteRefusal(QStringView typed);
