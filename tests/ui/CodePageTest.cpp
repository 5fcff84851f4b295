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
};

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
  QTest::newRow("C1 control the code page defines") << QString("a\u0080b");
  QTest::newRow("Greek letter") << QString("\u03B1");
  QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F600");
}

void TestCodePage::charactersWithoutByte() {
  QFETCH(QString, text);
  QVERIFY(!ToCodePage(text).has_value());
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "CodePageTest.moc"
