// Texts that end in a number, fitted into narrow places without losing the
// number: in a 50-pixel grid column "State 120" must not read "State ...".
#pragma once

#include <QString>

class QFontMetrics;

struct TFittedText {
  QString Text;
  // False when even the number alone is wider than the room; the caller
  // then clips it.
  bool Fits = true;
};

// `text` as it fits into `width` pixels of `metrics`: unchanged when it
// fits. A text that ends in a number ("State 120") keeps the number whole
// and shortens what stands before it ("St… 120", then "…120", then "120");
// any other text is elided with `mode` (Qt::ElideNone leaves it as it is,
// for the caller to cut).
[[nodiscard]] TFittedText FitKeepingNumber(const QString& text,
                                           const QFontMetrics& metrics,
                                           int width, Qt::TextElideMode mode);
