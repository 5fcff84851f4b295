// Fitting state names into narrow places without losing their number.
#include <QFontMetrics>
#include <QTest>

#include "ui/text/NumberedText.h"
#include "ui/widgets/Fonts.h"

class TestNumberedText : public QObject {
  Q_OBJECT

 private slots:
  void numberStaysWhole_data();
  void numberStaysWhole();
  void otherTextsElideAsAsked();
};

namespace {

QFontMetrics GridMetrics() {
  return QFontMetrics(
      NamedFont(QStringLiteral("Tahoma"), 11, QFont::SansSerif));
}

}  // namespace

void TestNumberedText::numberStaysWhole_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("number");
  QTest::addColumn<Qt::TextElideMode>("mode");
  QTest::newRow("cell") << "State 120"
                        << "120" << Qt::ElideRight;
  QTest::newRow("row header") << "State 120"
                              << "120" << Qt::ElideNone;
  QTest::newRow("long number") << "State 1048576"
                               << "1048576" << Qt::ElideRight;
  QTest::newRow("one digit") << "State 7"
                             << "7" << Qt::ElideRight;
  QTest::newRow("no blank") << "Item12"
                            << "12" << Qt::ElideRight;
}

// At every width, from nothing to the whole text: the whole text where it
// fits, otherwise a shorter text that still ends in the whole number and
// fits whenever the number alone does.
void TestNumberedText::numberStaysWhole() {
  QFETCH(QString, text);
  QFETCH(QString, number);
  QFETCH(Qt::TextElideMode, mode);
  const QFontMetrics metrics = GridMetrics();
  const int full = metrics.horizontalAdvance(text);
  const int numberWidth = metrics.horizontalAdvance(number);
  for (int width = 0; width <= full + 2; ++width) {
    const TFittedText fitted = FitKeepingNumber(text, metrics, width, mode);
    const QByteArray where =
        QByteArray::number(width) + " px: " + fitted.Text.toUtf8();
    if (width >= full) {
      QVERIFY2(fitted.Text == text, where);
      continue;
    }
    QVERIFY2(fitted.Text.endsWith(number), where);
    QCOMPARE(fitted.Fits, numberWidth <= width);
    if (fitted.Fits)
      QVERIFY2(metrics.horizontalAdvance(fitted.Text) <= width, where);
  }
  // With room for more than the number, the name gives up letters, not
  // its blank: "St… 120".
  if (text.contains(' ')) {
    const int roomy = numberWidth + metrics.horizontalAdvance("St\u2026 ");
    QVERIFY(FitKeepingNumber(text, metrics, roomy, mode).Text.contains(' '));
  }
}

void TestNumberedText::otherTextsElideAsAsked() {
  const QFontMetrics metrics = GridMetrics();
  for (const QString& text :
       {QString("Accept"), QString("Lowercase"), QString("5"), QString("")}) {
    for (int width : {0, 10, 25, 200}) {
      QCOMPARE(FitKeepingNumber(text, metrics, width, Qt::ElideRight).Text,
               metrics.elidedText(text, Qt::ElideRight, width));
      QCOMPARE(FitKeepingNumber(text, metrics, width, Qt::ElideNone).Text,
               text);
    }
  }
}

QTEST_MAIN(TestNumberedText)
#include "NumberedTextTest.moc"
