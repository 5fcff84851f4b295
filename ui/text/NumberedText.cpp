#include "ui/text/NumberedText.h"

#include <QFontMetrics>
#include <QFontMetricsF>

namespace {

const QString kEllipsis(QChar(0x2026));

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// "State 12", not "12" alone, which is a number and nothing to shorten.
bool EndsInNumber(const QString& text) {
  qsizetype start = text.size();
  while (start > 0 && IsDigit(text[start - 1])) --start;
  return start > 0 && start < text.size();
}

}  // namespace

TFittedText FitKeepingNumber(const QString& text, const QFontMetrics& metrics,
                             int width, Qt::TextElideMode mode) {
  if (mode == Qt::ElideNone && !EndsInNumber(text)) return {text};
  // A grid paints hundreds of cells at once, so no text is laid out just to
  // measure it: advances are summed a character at a time, from the font's
  // table. Kerning only brings letters closer, so a sum that fits is a text
  // that fits; the texts here (state names, verdicts, symbol names) are
  // one-to-one characters, with nothing that combines or joins.
  const QFontMetricsF exact(metrics);
  // Widths in whole pixels, rounded as QFontMetrics rounds a text's.
  const auto advance = [&](QStringView part) {
    qreal sum = 0;
    for (const QChar c : part) sum += exact.horizontalAdvance(c);
    return sum;
  };
  const auto fits = [&](qreal sum) { return qRound(sum) <= width; };
  const QStringView all(text);
  if (fits(advance(all))) return {text};
  if (!EndsInNumber(text)) return {metrics.elidedText(text, mode, width)};

  qsizetype start = text.size();
  while (IsDigit(text[start - 1])) --start;
  qsizetype nameEnd = start;
  while (nameEnd > 0 && text[nameEnd - 1] == u' ') --nameEnd;
  const QStringView name = all.left(nameEnd);
  // The number, with the blank before it while there is room for a letter
  // of the name and the ellipsis in front of it.
  const QStringView tail = all.mid(nameEnd);
  const qreal ellipsis = advance(kEllipsis);
  qreal used = advance(tail) + ellipsis;
  qsizetype kept = 0;
  while (kept < name.size() && fits(used + exact.horizontalAdvance(name[kept])))
    used += exact.horizontalAdvance(name[kept++]);
  if (kept > 0)
    return {name.left(kept).toString() + kEllipsis + tail.toString()};
  const QStringView number = all.mid(start);
  const qreal numberWidth = advance(number);
  if (fits(ellipsis + numberWidth)) return {kEllipsis + number.toString()};
  return {number.toString(), fits(numberWidth)};
}
