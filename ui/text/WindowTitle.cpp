/*
 * Boxes characters that draw as nothing, then doubles Qt's own markers in the result.
 */
#include "ui/text/WindowTitle.h"

#include "ui/text/CodePage.h"

QString VisibleTitle(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  // Halves of a surrogate pair pass singly and unchanged, so they rejoin in `shown`.
  for (qsizetype i = 0; i < text.size(); ++i)
    shown += VisibleCharacter(QStringView(text).mid(i, 1));
  return shown;
}

QString LiteralTitle(const QString& text) {
  return VisibleTitle(text).replace(QStringLiteral("[*]"),
                                    QStringLiteral("[*][*]"));
}

QString MenuItemText(const QString& text) {
  return VisibleTitle(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
