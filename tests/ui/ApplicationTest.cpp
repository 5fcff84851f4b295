// The application object's error box.
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "ui/Application.h"
#include "ui/widgets/MessageBox.h"

// Checks the full stop rule by itself, then the whole way from a thrown exception to the box it
// ends in.
class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  void fullStopRule_data();
  void fullStopRule();
  void escapingErrorEndsInErrorBox();
};

// A stop is added when the last byte sorts after the full stop, 0x2E: a slash is 0x2F and gets
// one, a hyphen is 0x2D and does not. An empty message stays empty.
void TestApplication::fullStopRule_data() {
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<QByteArray>("shown");
  QTest::newRow("empty") << QByteArray("") << QByteArray("");
  QTest::newRow("letter") << QByteArray("Unable to write to /tmp/a.dfa")
                          << QByteArray("Unable to write to /tmp/a.dfa.");
  QTest::newRow("full stop") << QByteArray("Done.") << QByteArray("Done.");
  QTest::newRow("slash sorts after") << QByteArray("/") << QByteArray("/.");
  QTest::newRow("hyphen sorts before") << QByteArray("a-") << QByteArray("a-");
  QTest::newRow("bang sorts before")
      << QByteArray("Oops!") << QByteArray("Oops!");
  QTest::newRow("blank sorts before") << QByteArray("a ") << QByteArray("a ");
  // As a signed char 0xE9 would be -23 and sort before the full stop; read as 233 it sorts after.
  QTest::newRow("high byte is unsigned")
      << QByteArray("caf\xE9") << QByteArray("caf\xE9.");
}

void TestApplication::fullStopRule() {
  QFETCH(QByteArray, message);
  QFETCH(QByteArray, shown);
  QCOMPARE(QByteArray::fromStdString(ErrorBoxText(message.toStdString())),
           shown);
}

void TestApplication::escapingErrorEndsInErrorBox() {
  TMessageBoxRecorder boxes;
  bool ranOn = false;
  // Both timers wait until QTRY_VERIFY runs the event loop. The second is queued behind the
  // throwing one, so it runs only if the error did not end the loop.
  QTimer::singleShot(0, this, [] { throw std::runtime_error("Disk on fire"); });
  QTimer::singleShot(0, this, [&] { ranOn = true; });
  QTRY_VERIFY(ranOn);  // the event loop went on after the error
  QCOMPARE(boxes.Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes.Requests().front();
  QCOMPARE(box.Text, QString("Disk on fire."));
  QCOMPARE(box.Caption, QString("Morvane"));
  QCOMPARE(box.Icon, TMessageIcon::Error);
  QCOMPARE(box.Buttons, TMessageButtons::Ok);
  QCOMPARE(QCoreApplication::applicationName(), QString("Morvane"));
}

int main(int argc, char** argv) {
  // QTEST_MAIN would make a plain QApplication, and the test has to run under this class.
  TApplication application(argc, argv);
  TestApplication test;
  return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
