// File names as the system spells them: shown legibly whatever their bytes,
// and found again from the text Qt's own dialog makes of them.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ui/text/PathText.h"

namespace fs = std::filesystem;

class TestPathText : public QObject {
  Q_OBJECT

 private slots:
  void shownPath_data();
  void shownPath();
  void relativeNameIsShownFromTheWorkingFolder();
  void shownNameFindsItsFile_data();
  void shownNameFindsItsFile();
};

void TestPathText::shownPath_data() {
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain") << QByteArray("/tmp/a.dfa") << "/tmp/a.dfa";
  QTest::newRow("UTF-8") << QByteArray(
                                "/tmp/\xc3\xa9t\xc3\xa9 \xf0\x9f\x99\x82.dfa")
                         << "/tmp/\u00e9t\u00e9 \U0001F642.dfa";
  QTest::newRow("a byte that is no UTF-8")
      << QByteArray("/tmp/bad\xff.dfa") << "/tmp/bad\u251CFF\u2524.dfa";
  QTest::newRow("Latin-1 bytes") << QByteArray("/tmp/\xe9t\xe9.dfa")
                                 << "/tmp/\u251CE9\u2524t\u251CE9\u2524.dfa";
  QTest::newRow("overlong slash") << QByteArray("/tmp/\xc0\xaf.dfa")
                                  << "/tmp/\u251CC0\u2524\u251CAF\u2524.dfa";
  QTest::newRow("surrogate")
      << QByteArray("/tmp/\xed\xa0\x80.dfa")
      << "/tmp/\u251CED\u2524\u251CA0\u2524\u251C80\u2524.dfa";
  QTest::newRow("beyond U+10FFFF")
      << QByteArray("/tmp/\xf4\x90\x80\x80")
      << "/tmp/\u251CF4\u2524\u251C90\u2524\u251C80\u2524\u251C80\u2524";
  QTest::newRow("cut off at the end")
      << QByteArray("/tmp/x\xe2\x82") << "/tmp/x\u251CE2\u2524\u251C82\u2524";
  QTest::newRow("steps") << QByteArray("/tmp/a/./b/../c.dfa") << "/tmp/a/c.dfa";
}

void TestPathText::shownPath() {
  QFETCH(QByteArray, path);
  QFETCH(QString, shown);
  QCOMPARE(ShownPath(PathFromBytes(path)), shown);
}

void TestPathText::relativeNameIsShownFromTheWorkingFolder() {
  QCOMPARE(ShownPath(PathFromBytes("x.dfa")),
           QDir::toNativeSeparators(QDir::current().filePath("x.dfa")));
}

// The folder holds "bad\xff.dfa", a folder "dir\xfe" with "in.dfa", two
// names that read alike ("two\xfe.dfa", "two\xff.dfa") and a name that
// holds U+FFFD itself next to one that reads like it ("real\uFFFD.dfa",
// "real\xff.dfa"). `shown` is relative to the folder, as Qt's dialog gives
// it; `found` is the file it stands for.
void TestPathText::shownNameFindsItsFile_data() {
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QByteArray>("found");
  QTest::newRow("a name") << "bad\uFFFD.dfa" << QByteArray("bad\xff.dfa");
  QTest::newRow("a folder on the way")
      << "dir\uFFFD/in.dfa" << QByteArray("dir\xfe/in.dfa");
  QTest::newRow("two that read alike: neither")
      << "two\uFFFD.dfa" << QByteArray("two\xef\xbf\xbd.dfa");
  QTest::newRow("a name that holds U+FFFD is itself")
      << "real\uFFFD.dfa" << QByteArray("real\xef\xbf\xbd.dfa");
  QTest::newRow("missing stays")
      << "gone\uFFFD.dfa" << QByteArray("gone\xef\xbf\xbd.dfa");
  QTest::newRow("plain") << "plain.dfa" << QByteArray("plain.dfa");
}

void TestPathText::shownNameFindsItsFile() {
  QFETCH(QString, shown);
  QFETCH(QByteArray, found);
  QTemporaryDir dir;
  const fs::path root = ToPath(dir.path());
  fs::create_directory(root / "dir\xfe");
  for (const char* name :
       {"bad\xff.dfa", "dir\xfe/in.dfa", "two\xfe.dfa", "two\xff.dfa",
        "real\xef\xbf\xbd.dfa", "real\xff.dfa", "plain.dfa"}) {
    std::ofstream(root / name) << "x";
  }
  QCOMPARE(PathBytes(PathOfShownName(ToPath(dir.filePath(shown)))),
           PathBytes(root) + "/" + found);
  std::error_code error;
  fs::remove_all(root, error);  // names Qt cannot remove
}

QTEST_GUILESS_MAIN(TestPathText)
#include "PathTextTest.moc"
