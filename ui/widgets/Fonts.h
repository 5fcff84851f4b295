// Fonts asked for by their Windows names. Where a family is missing, a
// metric look-alike is tried next (Liberation or Croscore fonts), and the
// style hint picks what the system has after that (a sans serif for Tahoma
// and MS Sans Serif, a monospace for Courier New).
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

[[nodiscard]] inline QFont NamedFont(const QString& family, int pixelSize,
                                     QFont::StyleHint hint,
                                     QFont::Weight weight = QFont::Normal) {
  const QStringList lookAlikes =
      hint == QFont::TypeWriter ? QStringList{QStringLiteral("Liberation Mono"),
                                              QStringLiteral("Cousine")}
                                : QStringList{QStringLiteral("Liberation Sans"),
                                              QStringLiteral("Arimo")};
  QFont font;
  font.setFamilies(QStringList{family} + lookAlikes);
  font.setStyleHint(hint);
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}
