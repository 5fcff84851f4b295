// Fonts asked for by their Windows names. Where a family is missing the
// style hint picks a look-alike (a sans serif for Tahoma and MS Sans Serif,
// a monospace for Courier New), so every system shows the same layout.
#pragma once

#include <QFont>
#include <QString>

[[nodiscard]] inline QFont NamedFont(const QString& family, int pixelSize,
                                     QFont::StyleHint hint,
                                     QFont::Weight weight = QFont::Normal) {
  QFont font(family);
  font.setStyleHint(hint);
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}
