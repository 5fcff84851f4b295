#include "WindowTitle.h"

QString LiteralTitle(QString text) {
  return text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
