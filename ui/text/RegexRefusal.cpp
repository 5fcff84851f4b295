#include "ui/text/RegexRefusal.h"

#include "ui/text/CodePage.h"

TRegexRefusal RegexRefusal(const morvane::TRegexError& error) {
  QString text = VisibleText(error.Text);
  if (error.Position != 0) {
    const auto position = static_cast<qsizetype>(error.Position);
    return {QStringLiteral("Position %1: %2").arg(position).arg(text),
            position};
  }
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return {text, 0};
}

TRegexRefusal NoByteRefusal(QStringView typed) {
  // Every character before the first one without a byte is one of the
  // code page's, a single QChar, so the index counts characters.
  qsizetype at = 0;
  while (at < typed.size()) {
    const qsizetype length = typed[at].isHighSurrogate() &&
                                     at + 1 < typed.size() &&
                                     typed[at + 1].isLowSurrogate()
                                 ? 2
                                 : 1;
    const QStringView character = typed.mid(at, length);
    if (!ToCodePage(character)) {
      return {QStringLiteral("Position %1: %2")
                  .arg(at + 1)
                  .arg(NoByteText(character)),
              at + 1};
    }
    at += length;
  }
  return {};
}
