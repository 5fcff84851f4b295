// The desktop program's command line.
#include <QProcess>
#include <QTest>

#include "MorvaneVersion.h"
#include "StartArguments.h"

// Checks the command line at two levels: ParseStartArguments is called directly on rows of
// arguments, and the built program is run as a child process to see what it prints. The rows from
// parse_data feed parse one at a time; the process test uses its own small table.
class TestStartArguments : public QObject {
  Q_OBJECT

 private slots:
  void parse_data();
  void parse();
  void versionAndHelpNeedNoDisplay();
};

void TestStartArguments::parse_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("error");
  // Modes are stored in the table as int, so parse must cast start.Mode the same way before
  // comparing.
  const int open = static_cast<int>(TStartMode::Open);
  const int help = static_cast<int>(TStartMode::Help);
  const int version = static_cast<int>(TStartMode::Version);
  const int usage = static_cast<int>(TStartMode::UsageError);
  QTest::newRow("nothing") << QStringList() << open << QStringList() << "";
  QTest::newRow("files in order")
      << QStringList{"b.dfa", "/tmp/a.dfa", "b.dfa"} << open
      << QStringList{"b.dfa", "/tmp/a.dfa", "b.dfa"} << "";
  QTest::newRow("dash and empty are names")
      << QStringList{"-", ""} << open << QStringList{"-", ""} << "";
  // The "--" itself is dropped, and what follows is a file name even when it looks like an option:
  // "--help" here leaves the mode at Open.
  QTest::newRow("double dash ends options")
      << QStringList{"a.dfa", "--", "--help", "-x.dfa"} << open
      << QStringList{"a.dfa", "--help", "-x.dfa"} << "";
  QTest::newRow("help wins") << QStringList{"a.dfa", "--bogus", "-h"} << help
                             << QStringList() << "";
  QTest::newRow("version wins")
      << QStringList{"--bogus", "--version", "a.dfa"} << version
      << QStringList() << "";
  // The first unknown option is the one named, so "-v" and not "--bogus", and the file given
  // before it is not reported.
  QTest::newRow("unknown option")
      << QStringList{"a.dfa", "-v", "--bogus"} << usage << QStringList()
      << "unknown option \"-v\"";
}

void TestStartArguments::parse() {
  QFETCH(QStringList, args);
  QFETCH(int, mode);
  QFETCH(QStringList, files);
  QFETCH(QString, error);
  const TStartArguments start = ParseStartArguments(args);
  QCOMPARE(static_cast<int>(start.Mode), mode);
  QCOMPARE(start.Files, files);
  QCOMPARE(start.Error, error);
}

// The real program, with no display to connect to.
void TestStartArguments::versionAndHelpNeedNoDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With these gone the child inherits neither a display nor a platform plugin choice from the
  // session running the test.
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
    // False after ten seconds or if the program never started; the message is then the option
    // tried.
    QVERIFY2(program.waitForFinished(10000), option);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput(), out);
    // Even a single warning on standard error fails the case.
    QCOMPARE(program.readAllStandardError(), QByteArray());
  }
}

// Guiless, so the test itself also runs without a display.
QTEST_GUILESS_MAIN(TestStartArguments)
#include "StartArgumentsTest.moc"
