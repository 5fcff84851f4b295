/*
 * Shortens a text to a pixel width while keeping a number at its end readable. The trailing digits
 * are split off, the words before them are elided into the room that is left, and those words are
 * given up before any digit is.
 */
#include "NumberedText.h"

#include <QFontMetrics>

namespace {

const QString kEllipsis(QChar(0x2026));

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

TFittedText FitKeepingNumber(const QString& text, const QFontMetrics& metrics,
                             int width, Qt::TextElideMode mode) {
  qsizetype start = text.size();
  while (start > 0 && IsDigit(text[start - 1])) --start;
  // "Table 12" has start 6 and counts as numbered; "2024" has start 0 and, like a text without
  // final digits, is elided by `mode`.
  const bool numbered = start > 0 && start < text.size();
  if (!numbered) {
    if (mode == Qt::ElideNone) return {text};
    return {metrics.elidedText(text, mode, width)};
  }
  if (metrics.horizontalAdvance(text) <= width) return {text};

  const QString number = text.mid(start);
  const QString head = text.left(start);
  const QString before = head.trimmed();
  // The blank between the name and its number stays, as long as there is
  // room for something in front of it.
  const QString gap = head.size() > before.size() ? QStringLiteral(" ") : "";
  const QString shortened = metrics.elidedText(
      before, Qt::ElideRight, width - metrics.horizontalAdvance(gap + number));
  if (!shortened.isEmpty() && shortened != kEllipsis)
    return {shortened + gap + number};
  if (metrics.horizontalAdvance(kEllipsis + number) <= width)
    return {kEllipsis + number};
  // The number comes back whole even when it is too wide; the second value tells whether it fits.
  return {number, metrics.horizontalAdvance(number) <= width};
}
