// The desktop program's command line.
#include <QProcess>
#include <QTest>

#include "MorvaneVersion.h"
#include "ui/start/StartArguments.h"
#include "ui/text/PathText.h"

// Most of the cases call ParseStartArguments directly, one table row per command line; the last
// slot starts the built program as a separate process and reads what it prints.
class TestStartArguments : public QObject {
  Q_OBJECT

 private slots:
  void parse_data();
  void parse();
  void versionAndHelpNeedNoDisplay();
};

void TestStartArguments::parse_data() {
  QTest::addColumn<QByteArrayList>("args");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QByteArrayList>("files");
  QTest::addColumn<QString>("error");
  // The modes go through the table as int because QFETCH must name the exact type of the column;
  // parse() casts start.Mode the same way before comparing.
  const int open = static_cast<int>(TStartMode::Open);
  const int help = static_cast<int>(TStartMode::Help);
  const int version = static_cast<int>(TStartMode::Version);
  const int usage = static_cast<int>(TStartMode::UsageError);
  QTest::newRow("nothing") << QByteArrayList() << open << QByteArrayList()
                           << "";
  QTest::newRow("files in order")
      << QByteArrayList{"b.dfa", "/tmp/a.dfa", "b.dfa"} << open
      << QByteArrayList{"b.dfa", "/tmp/a.dfa", "b.dfa"} << "";
  QTest::newRow("dash and empty are names")
      << QByteArrayList{"-", ""} << open << QByteArrayList{"-", ""} << "";
  // The first "--" is dropped and everything after it is a file, so "--help" here opens a file of
  // that name instead of choosing Help.
  QTest::newRow("double dash ends options")
      << QByteArrayList{"a.dfa", "--", "--help", "-x.dfa"} << open
      << QByteArrayList{"a.dfa", "--help", "-x.dfa"} << "";
  // Bytes that are no UTF-8 stay as they are, not U+FFFD.
  QTest::newRow("names that are not UTF-8")
      << QByteArrayList{"bad\xff.dfa", "\xe9t\xe9.dfa"} << open
      << QByteArrayList{"bad\xff.dfa", "\xe9t\xe9.dfa"} << "";
  // Help is found even behind an unknown option, and the files named before it are not handed on.
  QTest::newRow("help wins") << QByteArrayList{"a.dfa", "--bogus", "-h"} << help
                             << QByteArrayList() << "";
  QTest::newRow("version wins")
      << QByteArrayList{"--bogus", "--version", "a.dfa"} << version
      << QByteArrayList() << "";
  // Only the first unknown option is reported: "-v" comes before "--bogus", and it is no short
  // form of "--version".
  QTest::newRow("unknown option")
      << QByteArrayList{"a.dfa", "-v", "--bogus"} << usage << QByteArrayList()
      << "unknown option \"-v\"";
}

void TestStartArguments::parse() {
  QFETCH(QByteArrayList, args);
  QFETCH(int, mode);
  QFETCH(QByteArrayList, files);
  QFETCH(QString, error);
  const TStartArguments start = ParseStartArguments(args);
  QCOMPARE(static_cast<int>(start.Mode), mode);
  QByteArrayList parsed;
  // Compared as bytes, since decoding to QString would turn \xff into U+FFFD and hide a changed
  // name.
  for (const std::filesystem::path& file : start.Files)
    parsed << PathBytes(file);
  QCOMPARE(parsed, files);
  QCOMPARE(start.Error, error);
}

// The real program, with no display to connect to.
void TestStartArguments::versionAndHelpNeedNoDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM goes too, as a value such as "offscreen" would let a GUI start without a
  // display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  const struct {
    const char* option;
    QByteArray out;
  } cases[] = {
      {"--version", QByteArray("morvane ") + kMorvaneVersion + "\n"},
      {"--help", StartUsageText().toUtf8() + "\n"},
  };
  for (const auto& [option, out] : cases) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MORVANE_PATH), {QString::fromLatin1(option)});
    // This is also false when the program could not be started; the option is the message that
    // tells the two cases apart.
    QVERIFY2(program.waitForFinished(10000), option);
    // Checked before the exit code, which means something only after a normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput(), out);
    QCOMPARE(program.readAllStandardError(), QByteArray());
  }
}

QTEST_GUILESS_MAIN(TestStartArguments)
#include "StartArgumentsTest.moc"
