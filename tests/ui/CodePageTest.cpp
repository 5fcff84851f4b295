/*
 * Checks the conversion between code page bytes and QString in both directions, and the forms in
 * which text is shown to people. FromCodePage gives a character for each of the 256 bytes, while
 * ToCodePage returns an optional that is empty when a character has no byte. VisibleText and
 * VisibleCharacter put a code in place of what would draw as nothing, and ShownText adds a cut to
 * that. The tests need no window, so they run without a GUI application.
 */
#include <QTest>

#include <string>

#include "CodePage.h"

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

// Each byte gives one character and comes back as the same byte, so no two bytes may share a
// character. The counter is an int because a char could not reach 256.
void TestCodePage::everyByteRoundTrips() {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const QString text = FromCodePage(all);
  QCOMPARE(text.size(), 256);
  for (int b = 0; b < 32; ++b) QCOMPARE(text[b].unicode(), char16_t(b));
  const auto back = ToCodePage(text);
  QVERIFY(back.has_value());
  QVERIFY(*back == all);
}

void TestCodePage::highCodes_data() {
  QTest::addColumn<int>("byte");
  QTest::addColumn<int>("character");
  QTest::newRow("euro") << 0x80 << 0x20AC;
  // The five undefined codes map to the character of the same number, which lets them survive the
  // round trip.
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
  // 0x80 is the euro sign, so U+0080 has no byte left. This one character empties the whole
  // result, though a and b have bytes.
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
  QTest::newRow("tab") << QByteArray("a\tb") << QString("a\u27E809\u27E9b");
  QTest::newRow("line feed alone") << QByteArray("\n")
                                   << QString("\u27E80A\u27E9");
  // The length is given because the NUL would otherwise end the text and leave an empty array.
  QTest::newRow("NUL") << QByteArray("\0", 1) << QString("\u27E800\u27E9");
  QTest::newRow("delete") << QByteArray("\x7f") << QString("\u27E87F\u27E9");
  QTest::newRow("undefined codes")
      << QByteArray("\x81\x8D\x8F\x90\x9D")
      << QString("\u27E881\u27E9\u27E88D\u27E9\u27E88F\u27E9"
                 "\u27E890\u27E9\u27E89D\u27E9");
  // The literal is in two parts because a hex escape takes all hex digits that follow and would
  // swallow the 2.
  QTest::newRow("no-break space and soft hyphen")
      << QByteArray("1\xA0" "2\xAD") << QString("1\u27E8A0\u27E92\u27E8AD\u27E9");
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
  // A character is named by its code point, with U+ and four digits, where VisibleText names a
  // byte by two.
  QTest::newRow("C1 control") << QString("\u0085")
                              << QString("\u27E8U+0085\u27E9");
  QTest::newRow("zero-width space") << QString("\u200B")
                                    << QString("\u27E8U+200B\u27E9");
  QTest::newRow("line separator") << QString("\u2028")
                                  << QString("\u27E8U+2028\u27E9");
  QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F600")
                                  << QString::fromUcs4(U"\U0001F600");
}

void TestCodePage::visibleCharacter() {
  QFETCH(QString, character);
  QFETCH(QString, shown);
  QCOMPARE(VisibleCharacter(character), shown);
}

// The cut counts bytes, so a long text of codes is cut as any other.
void TestCodePage::shownTextIsCutAndVisible() {
  // One byte over the limit forces the cut, and the count shows that each byte kept appears as a
  // whole code. A text of exactly kShownTextLength bytes, checked last, stays without an ellipsis.
  const std::string tabs(kShownTextLength + 1, '\t');
  const QString shown = ShownText(tabs);
  QVERIFY(shown.endsWith(QChar(0x2026)));
  QCOMPARE(shown.count(QString("\u27E809\u27E9")),
           qsizetype(kShownTextLength));
  QCOMPARE(ShownText(std::string(kShownTextLength, 'x')),
           QString(qsizetype(kShownTextLength), 'x'));
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "CodePageTest.moc"
