// One Morvane per user and display: a later start of the real program hands
// its files to this process's main window, the socket lies only in a folder
// of this user's own, a socket left behind by a program that ended is taken
// over, and nothing a start cannot reach, nor a message that never ends,
// disturbs a program that runs.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "storage/DfaFile.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/Application.h"
#include "ui/MainForm.h"
#include "ui/ProgramStart.h"
#include "ui/start/InstanceLink.h"
#include "ui/text/PathText.h"
#include "ui/widgets/MessageBox.h"

namespace {

morvane::TDfaDocument OneDigit() {
  morvane::TAlphabetTemplate tree;
  morvane::TDfaDocument doc;
  (void)doc.AddComponent(*tree.Find("Digit"));
  doc.AddState();
  return doc;
}

// A connection to the socket at `name` without Qt, non-blocking: the
// descriptor, or -1 when the connection was not made at once.
int RawConnection(const QString& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(name);
  std::memcpy(address.sun_path, path.constData(),
              static_cast<std::size_t>(path.size()));
  const int fd =
      ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address),
                sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool Answers(const QString& name) {
  QLocalSocket probe;
  probe.connectToServer(name);
  return probe.waitForConnected(1000);
}

// The start of a message from Morvane announcing `size` bytes of payload.
QByteArray Header(quint32 size) {
  QByteArray header("morvane-open-2\n");
  QDataStream(&header, QIODevice::Append) << size;
  return header;
}

}  // namespace

class TestInstanceLink : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void laterStartHandsItsFilesOver();
  void socketFolder_data();
  void socketFolder();
  void noFolderLinksToNothing();
  void leftoverSocketIsTakenOver();
  void secondListenerLeavesTheFirstAlone();
  void startThatCannotConnectLeavesTheSocket();
  void startAtTheDescriptorLimitLeavesTheSocket();
  void unfinishedMessagesAreDropped();

 private:
  [[nodiscard]] QString Path(const QString& name) const {
    return dir_->filePath(name);
  }
  // Where the socket goes when there is no runtime folder.
  [[nodiscard]] QString Fallback() const {
    return Path("tmp/morvane-" + QString::number(::geteuid()));
  }

  // Where the main window keeps unsaved work, away from the user's own.
  const TTemporaryStateHome stateHome_;
  std::unique_ptr<QTemporaryDir> dir_;
  QString name_;
  QByteArray systemTmpdir_;  // null when TMPDIR was not set
};

void TestInstanceLink::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // A runtime folder and a temporary folder of the test's own, so no
  // Morvane of the user answers.
  QVERIFY(QDir(dir_->path()).mkdir("runtime"));
  QVERIFY(QDir(dir_->path()).mkdir("tmp"));
  QFile::setPermissions(Path("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Path("runtime")));
  systemTmpdir_ =
      qEnvironmentVariableIsSet("TMPDIR") ? qgetenv("TMPDIR") : QByteArray();
  qputenv("TMPDIR", QFile::encodeName(Path("tmp")));
  name_ = InstanceSocket().Name;
  QVERIFY2(name_.startsWith(Path("runtime/morvane-")), qPrintable(name_));
}

void TestInstanceLink::cleanup() {
  // The next test's folder goes where the system's temporary files go.
  if (systemTmpdir_.isNull()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", systemTmpdir_);
  }
  // Qt cannot remove a file whose name is not UTF-8; the library can.
  std::error_code error;
  std::filesystem::remove_all(ToPath(dir_->path()), error);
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
  const QString work = Path("work");
  QVERIFY(morvane::WriteDfaFile(OneDigit(), ToPath(work + "/digit.dfa")));
  // A name that is not UTF-8, as any Unix file system allows.
  QVERIFY(morvane::WriteDfaFile(OneDigit(), ToPath(work) / "bad\xff.dfa"));

  // Relative names, from a working folder that is not this program's; the
  // shell passes the last one's bytes as they are.
  QProcess later;
  later.setWorkingDirectory(work);
  later.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  later.start(
      "/bin/sh",
      {"-c", R"sh(exec "$0" digit.dfa missing.dfa "$(printf 'bad\377.dfa')")sh",
       QStringLiteral(MORVANE_PATH)});
  QVERIFY(later.waitForStarted());
  QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 20000);
  QCOMPARE(later.exitStatus(), QProcess::NormalExit);
  QCOMPARE(later.exitCode(), 0);

  auto* area = frmMain.findChild<QMdiArea*>("mdiArea_");
  QTRY_COMPARE(area->subWindowList().size(), qsizetype{2});
  QCOMPARE(area->subWindowList()[0]->widget()->windowTitle(),
           QDir::toNativeSeparators(work + "/digit.dfa"));
  QCOMPARE(area->subWindowList()[1]->widget()->windowTitle(),
           QDir::toNativeSeparators(work + "/bad\u251CFF\u2524.dfa"));
  QCOMPARE(boxes.Requests().size(), std::size_t{1});
  QVERIFY(boxes.Requests().front().Text.startsWith(
      QDir::toNativeSeparators(work + "/missing.dfa") + ": cannot read: "));
  QVERIFY(!frmMain.isMinimized());
}

// Where the socket lies. "runtime" is XDG_RUNTIME_DIR: "own" (0700, the
// test's), "unset", "relative" or "open" (0777). "fallback" is the folder in
// the temporary folder as the test leaves it: "missing", "open" (0777),
// "link" (to a folder of the user's own) or "foreign" (another user's,
// which needs root to arrange). "folder" is where the socket goes, empty
// for none, and then "reason" says why.
void TestInstanceLink::socketFolder_data() {
  QTest::addColumn<QString>("runtime");
  QTest::addColumn<QString>("fallback");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("reason");
  const QString none;
  QTest::newRow("runtime folder") << "own"
                                  << "missing"
                                  << "runtime" << none;
  QTest::newRow("no runtime folder") << "unset"
                                     << "missing"
                                     << "fallback" << none;
  QTest::newRow("relative runtime folder") << "relative"
                                           << "missing"
                                           << "fallback" << none;
  QTest::newRow("runtime folder open to others") << "open"
                                                 << "missing"
                                                 << "fallback" << none;
  QTest::newRow("fallback open to others")
      << "unset"
      << "open" << none << "the folder %1 is open to other users";
  QTest::newRow("fallback a link")
      << "unset"
      << "link" << none << "the folder %1 is not a folder";
  QTest::newRow("fallback another user's")
      << "unset"
      << "foreign" << none << "the folder %1 belongs to another user";
  QTest::newRow("fallback kept") << "unset"
                                 << "own"
                                 << "fallback" << none;
}

void TestInstanceLink::socketFolder() {
  QFETCH(QString, runtime);
  QFETCH(QString, fallback);
  QFETCH(QString, folder);
  QFETCH(QString, reason);
  const QByteArray fallbackPath = QFile::encodeName(Fallback());
  if (runtime == "unset") qunsetenv("XDG_RUNTIME_DIR");
  if (runtime == "relative") qputenv("XDG_RUNTIME_DIR", "runtime");
  if (runtime == "open")
    QCOMPARE(::chmod(QFile::encodeName(Path("runtime")), 0777), 0);
  if (fallback == "own" || fallback == "open" || fallback == "foreign") {
    QCOMPARE(::mkdir(fallbackPath, 0700), 0);
    // chmod, as the creation mode is cut by the umask.
    QCOMPARE(::chmod(fallbackPath, fallback == "open" ? 0777 : 0700), 0);
  }
  if (fallback == "foreign") {
    if (::geteuid() != 0) QSKIP("giving a folder to another user needs root");
    QCOMPARE(::chown(fallbackPath, 4242, 4242), 0);
  }
  if (fallback == "link") {
    QVERIFY(QDir(dir_->path()).mkdir("elsewhere"));
    QCOMPARE(::chmod(QFile::encodeName(Path("elsewhere")), 0700), 0);
    QCOMPARE(::symlink(QFile::encodeName(Path("elsewhere")), fallbackPath), 0);
  }

  const TInstanceSocket socket = InstanceSocket();
  if (folder.isEmpty()) {
    QCOMPARE(socket.Name, QString());
    QCOMPARE(socket.Reason, reason.arg(Fallback()));
    return;
  }
  const QString expected = folder == "runtime" ? Path("runtime") : Fallback();
  QVERIFY2(socket.Name.startsWith(expected + "/morvane-"),
           qPrintable(socket.Name));
  QCOMPARE(socket.Reason, QString());
  if (folder == "fallback") {
    struct stat status {};
    QCOMPARE(::lstat(fallbackPath, &status), 0);
    QVERIFY(S_ISDIR(status.st_mode));
    QCOMPARE(status.st_mode & 0777, mode_t{0700});
    // And it serves.
    TInstanceLink link(socket.Name);
    QVERIFY(link.Listen());
    QVERIFY(Answers(socket.Name));
  }
}

// Without a folder of the user's own the program runs on its own.
void TestInstanceLink::noFolderLinksToNothing() {
  TInstanceLink link{QString()};
  QVERIFY(!link.HandOver({"a.dfa"}));
  QVERIFY(!link.Listen());
}

void TestInstanceLink::leftoverSocketIsTakenOver() {
  // What a program that crashed leaves: a name that nobody answers on.
  QFile leftover(name_);
  QVERIFY(leftover.open(QIODevice::WriteOnly));
  leftover.close();

  TInstanceLink link(name_);
  QVERIFY(!link.HandOver({"a.dfa"}));
  QVERIFY(link.Listen());
  QVERIFY(Answers(name_));
}

void TestInstanceLink::secondListenerLeavesTheFirstAlone() {
  TInstanceLink first(name_);
  QVERIFY(first.Listen());
  TInstanceLink second(name_);
  QVERIFY(!second.Listen());

  int received = 0;
  connect(&first, &TInstanceLink::FilesReceived, this, [&] { ++received; });
  QLocalSocket socket;
  socket.connectToServer(name_);
  QVERIFY(socket.waitForConnected(1000));
  socket.write("not a message from Morvane");
  QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
  QCOMPARE(received, 0);
}

// A program busy in a long command takes no connections, and once its
// queue is full, a start cannot connect: that says nothing about whether it
// runs, and its socket stays.
void TestInstanceLink::startThatCannotConnectLeavesTheSocket() {
  TInstanceLink first(name_);
  QVERIFY(first.Listen());
  std::vector<int> queued;
  for (int fd; queued.size() < 4096 && (fd = RawConnection(name_)) >= 0;) {
    queued.push_back(fd);
  }
  QVERIFY2(queued.size() < 4096, "the queue never filled");

  TInstanceLink second(name_);
  QVERIFY(!second.Listen());
  QVERIFY(QFile::exists(name_));

  for (const int fd : queued) ::close(fd);
  QTest::qWait(100);  // the first takes and drops the queued connections
  QVERIFY(Answers(name_));
}

// A start at the descriptor limit cannot even try to connect; at every limit
// from none free to a few, the running program's socket stays.
void TestInstanceLink::startAtTheDescriptorLimitLeavesTheSocket() {
  TInstanceLink first(name_);
  QVERIFY(first.Listen());
  int highest = 0;
  for (int fd = 0; fd < 4096; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) highest = fd;
  }
  for (int spare = 0; spare <= 6; ++spare) {
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      rlimit limit{};
      ::getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(highest + 1 + spare);
      ::setrlimit(RLIMIT_NOFILE, &limit);
      TInstanceLink second(name_);
      ::_exit(second.Listen() ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    const QByteArray moment = "spare descriptors: " + QByteArray::number(spare);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, moment);
    QVERIFY2(QFile::exists(name_), moment);
    QVERIFY2(Answers(name_), moment);
  }
}

// Connections that send the start of a message and then nothing are
// dropped at the deadline, so they hold no memory for long; one that
// announces more than any command line is dropped at once. A whole
// message after them is taken.
void TestInstanceLink::unfinishedMessagesAreDropped() {
  TInstanceLink first(name_);
  first.SetMessageTimeout(std::chrono::milliseconds(300));
  QVERIFY(first.Listen());
  int received = 0;
  connect(&first, &TInstanceLink::FilesReceived, this, [&] { ++received; });

  std::vector<std::unique_ptr<QLocalSocket>> halves;
  for (int i = 0; i < 20; ++i) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name_);
    QVERIFY(socket->waitForConnected(1000));
    socket->write(Header(1000) + QByteArray(500, 'x'));
    QVERIFY(socket->waitForBytesWritten(1000));
    halves.push_back(std::move(socket));
  }
  QTest::qWait(100);
  for (const auto& socket : halves)
    QCOMPARE(socket->state(), QLocalSocket::ConnectedState);
  for (const auto& socket : halves)
    QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QLocalSocket::UnconnectedState,
                              2000);

  // A size beyond the bound: dropped long before the deadline.
  first.SetMessageTimeout(std::chrono::seconds(60));
  QLocalSocket huge;
  huge.connectToServer(name_);
  QVERIFY(huge.waitForConnected(1000));
  huge.write(Header(quint32{1} << 30));
  QTRY_COMPARE_WITH_TIMEOUT(huge.state(), QLocalSocket::UnconnectedState, 2000);

  // A payload whose count of paths is more than its bytes can hold.
  QLocalSocket overcounted;
  overcounted.connectToServer(name_);
  QVERIFY(overcounted.waitForConnected(1000));
  QByteArray count;
  QDataStream(&count, QIODevice::WriteOnly) << quint32{0xFFFFFFF0};
  overcounted.write(Header(quint32(count.size())) + count);
  QTRY_COMPARE_WITH_TIMEOUT(overcounted.state(), QLocalSocket::UnconnectedState,
                            2000);
  QCOMPARE(received, 0);

  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << QByteArrayList{"/a.dfa"};
  QLocalSocket whole;
  whole.connectToServer(name_);
  QVERIFY(whole.waitForConnected(1000));
  whole.write(Header(quint32(payload.size())) + payload);
  QTRY_COMPARE(received, 1);
}

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  TestInstanceLink test;
  return QTest::qExec(&test, argc, argv);
}

#include "InstanceLinkTest.moc"
