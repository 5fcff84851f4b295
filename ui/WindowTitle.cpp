/*
 * Each character is made visible first, then "[*]" doubled: "a[*]" gives "a[*][*]" for Qt.
 */
#include "WindowTitle.h"

#include "CodePage.h"

QString LiteralTitle(QString text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i)
    shown += VisibleCharacter(QStringView(text).mid(i, 1));
  return shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
