/*
 * Checks the conversion between single bytes and the characters of the code page, and the two ways
 * of making text visible. FromCodePage must accept every byte and ToCodePage must take the result
 * back to the same byte, while a character that has no byte yields an empty optional. VisibleText
 * and VisibleCharacter replace what would not be seen with a code between U+251C and U+2524, and
 * ShownText adds a length limit to that. Most cases are table rows that a slot of the same name,
 * without "_data", runs one by one.
 */
#include <QTest>
#include <string>

#include "ui/text/CodePage.h"

class TestCodePage : public QObject {
  Q_OBJECT

 private slots:
  void everyByteRoundTrips();
  void highCodes_data();
  void highCodes();
  void charactersWithoutByte_data();
  void charactersWithoutByte();
  void visibleText_data();
  void visibleText();
  void visibleCharacter_data();
  void visibleCharacter();
  void shownTextIsCutAndVisible();
};

void TestCodePage::everyByteRoundTrips() {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const QString text = FromCodePage(all);
  QCOMPARE(text.size(), 256);
  // Control codes keep their own number here, tab and line feed included; making them visible is
  // left to VisibleText.
  for (int b = 0; b < 32; ++b) QCOMPARE(text[b].unicode(), char16_t(b));
  const auto back = ToCodePage(text);
  QVERIFY(back.has_value());
  QVERIFY(*back == all);
}

void TestCodePage::highCodes_data() {
  QTest::addColumn<int>("byte");
  QTest::addColumn<int>("character");
  QTest::newRow("euro") << 0x80 << 0x20AC;
  // The five bytes the code page leaves undefined become the character of the same number, which
  // keeps them distinct and lets them be converted back.
  QTest::newRow("undefined 0x81") << 0x81 << 0x81;
  QTest::newRow("undefined 0x8D") << 0x8D << 0x8D;
  QTest::newRow("undefined 0x8F") << 0x8F << 0x8F;
  QTest::newRow("undefined 0x90") << 0x90 << 0x90;
  QTest::newRow("undefined 0x9D") << 0x9D << 0x9D;
  QTest::newRow("left single quote") << 0x91 << 0x2018;
  QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
  QTest::newRow("no-break space") << 0xA0 << 0xA0;
  QTest::newRow("y diaeresis") << 0xFF << 0xFF;
}

void TestCodePage::highCodes() {
  QFETCH(int, byte);
  QFETCH(int, character);
  const std::string bytes(1, static_cast<char>(byte));
  QCOMPARE(FromCodePage(bytes), QString(QChar(character)));
  QVERIFY(ToCodePage(QString(QChar(character))) == bytes);
}

void TestCodePage::charactersWithoutByte_data() {
  QTest::addColumn<QString>("text");
  // Byte 0x80 is the euro sign, so U+0080 has no byte left, whereas U+0081 does have one. A single
  // such character makes the whole text fail.
  QTest::newRow("C1 control the code page defines") << QString("a\u0080b");
  QTest::newRow("Greek letter") << QString("\u03B1");
  QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F600");
}

void TestCodePage::charactersWithoutByte() {
  QFETCH(QString, text);
  QVERIFY(!ToCodePage(text).has_value());
}

void TestCodePage::visibleText_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain") << QByteArray("ab c") << QString("ab c");
  QTest::newRow("empty") << QByteArray() << QString();
  QTest::newRow("tab") << QByteArray("a\tb") << QString("a\u251C09\u2524b");
  QTest::newRow("line feed alone")
      << QByteArray("\n") << QString("\u251C0A\u2524");
  // The explicit size is needed, because QByteArray("\0") would end at the NUL and be empty.
  QTest::newRow("NUL") << QByteArray("\0", 1) << QString("\u251C00\u2524");
  QTest::newRow("delete") << QByteArray("\x7f") << QString("\u251C7F\u2524");
  QTest::newRow("undefined codes")
      << QByteArray("\x81\x8D\x8F\x90\x9D")
      << QString(
             "\u251C81\u2524\u251C8D\u2524\u251C8F\u2524"
             "\u251C90\u2524\u251C9D\u2524");
  // The literal is split since a hex escape takes every hex digit that follows: "\xA02" would be
  // read as one escape.
  QTest::newRow("no-break space and soft hyphen")
      << QByteArray(
             "1\xA0"
             "2\xAD")
      << QString("1\u251CA0\u25242\u251CAD\u2524");
  QTest::newRow("defined high codes stay")
      << QByteArray("\x80\x8E\xFF") << QString("\u20AC\u017D\u00FF");
}

void TestCodePage::visibleText() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, shown);
  QCOMPARE(VisibleText(bytes.toStdString()), shown);
}

void TestCodePage::visibleCharacter_data() {
  QTest::addColumn<QString>("character");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter") << QString("\u0105") << QString("\u0105");
  // A character is shown with "U+" and four digits, unlike a byte, which VisibleText shows with
  // two digits alone.
  QTest::newRow("C1 control")
      << QString("\u0085") << QString("\u251CU+0085\u2524");
  QTest::newRow("zero-width space")
      << QString("\u200B") << QString("\u251CU+200B\u2524");
  QTest::newRow("line separator")
      << QString("\u2028") << QString("\u251CU+2028\u2524");
  QTest::newRow("surrogate pair")
      << QString::fromUcs4(U"\U0001F600") << QString::fromUcs4(U"\U0001F600");
}

void TestCodePage::visibleCharacter() {
  QFETCH(QString, character);
  QFETCH(QString, shown);
  QCOMPARE(VisibleCharacter(character), shown);
}

// The cut counts bytes, so a long text of codes is cut as any other.
void TestCodePage::shownTextIsCutAndVisible() {
  // One byte over the limit: the last tab is dropped and an ellipsis follows the codes of the
  // others. Each code is four characters long, so the result is far longer than kShownTextLength.
  const std::string tabs(kShownTextLength + 1, '\t');
  const QString shown = ShownText(tabs);
  QVERIFY(shown.endsWith(QChar(0x2026)));
  QCOMPARE(shown.count(QString("\u251C09\u2524")), qsizetype(kShownTextLength));
  // Exactly at the limit nothing is cut and no ellipsis is added.
  QCOMPARE(ShownText(std::string(kShownTextLength, 'x')),
           QString(qsizetype(kShownTextLength), 'x'));
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "CodePageTest.moc"
