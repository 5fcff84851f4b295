// One Morvane per user and display: a later start of the real program hands
// its files to this process's main window, and a socket left behind by a
// program that ended is taken over.
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "Application.h"
#include "DfaFile.h"
#include "InstanceLink.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "PathText.h"
#include "ProgramStart.h"
#include "WindowTestSupport.h"

namespace {

morvane::TDfaDocument OneDigit() {
  morvane::TAlphabetTemplate tree;
  morvane::TDfaDocument doc;
  (void)doc.AddComponent(*tree.Find("Digit"));
  doc.AddState();
  return doc;
}

}  // namespace

class TestInstanceLink : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void laterStartHandsItsFilesOver();
  void leftoverSocketIsTakenOver();
  void secondListenerLeavesTheFirstAlone();

 private:
  // Where the main window keeps unsaved work, away from the user's own.
  const TTemporaryStateHome stateHome_;
  std::unique_ptr<QTemporaryDir> dir_;
  QString name_;
};

void TestInstanceLink::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // A runtime folder of the test's own, so no Morvane of the user answers.
  QVERIFY(QDir(dir_->path()).mkdir("runtime"));
  QFile::setPermissions(dir_->filePath("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", dir_->filePath("runtime").toLocal8Bit());
  name_ = InstanceSocketName();
  QVERIFY2(name_.startsWith(dir_->filePath("runtime") + "/morvane-"),
           qPrintable(name_));
}

void TestInstanceLink::cleanup() {
  dir_.reset();
}

void TestInstanceLink::laterStartHandsItsFilesOver() {
  TMessageBoxRecorder boxes;
  TfrmMain frmMain;
  frmMain.showMinimized();
  TInstanceLink link(name_);
  QVERIFY(link.Listen());
  ServeLaterStarts(link, frmMain);

  QVERIFY(QDir(dir_->path()).mkdir("work"));
  const QString work = dir_->filePath("work");
  morvane::WriteDfaFile(OneDigit(), ToPath(work + "/digit.dfa"));

  // Relative names, from a working folder that is not this program's.
  QProcess later;
  later.setWorkingDirectory(work);
  later.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  later.start(QStringLiteral(MORVANE_PATH), {"digit.dfa", "missing.dfa"});
  QVERIFY(later.waitForStarted());
  QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 20000);
  QCOMPARE(later.exitStatus(), QProcess::NormalExit);
  QCOMPARE(later.exitCode(), 0);

  auto* area = frmMain.findChild<QMdiArea*>("mdiArea_");
  QTRY_COMPARE(area->subWindowList().size(), qsizetype{1});
  QCOMPARE(area->subWindowList().front()->widget()->windowTitle(),
           QDir::toNativeSeparators(work + "/digit.dfa"));
  QCOMPARE(boxes.Requests().size(), std::size_t{1});
  QVERIFY(boxes.Requests().front().Text.startsWith(
      QDir::toNativeSeparators(work + "/missing.dfa") + ": cannot read: "));
  QVERIFY(!frmMain.isMinimized());
}

void TestInstanceLink::leftoverSocketIsTakenOver() {
  // What a program that crashed leaves: a name that nobody answers on.
  QFile leftover(name_);
  QVERIFY(leftover.open(QIODevice::WriteOnly));
  leftover.close();

  TInstanceLink link(name_);
  QVERIFY(!link.HandOver({"a.dfa"}));
  QVERIFY(link.Listen());
  QLocalSocket probe;
  probe.connectToServer(name_);
  QVERIFY(probe.waitForConnected(1000));
}

void TestInstanceLink::secondListenerLeavesTheFirstAlone() {
  TInstanceLink first(name_);
  QVERIFY(first.Listen());
  TInstanceLink second(name_);
  QVERIFY(!second.Listen());

  QSignalSpy received(&first, &TInstanceLink::FilesReceived);
  QLocalSocket socket;
  socket.connectToServer(name_);
  QVERIFY(socket.waitForConnected(1000));
  socket.write("not a message from Morvane");
  QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
  QCOMPARE(received.count(), 0);
}

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  TestInstanceLink test;
  return QTest::qExec(&test, argc, argv);
}

#include "InstanceLinkTest.moc"
