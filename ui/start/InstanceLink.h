// One Morvane per user and display. The first start listens on a local
// socket; a later start hands the files of its command line to that program
// and ends, so a double-click in the file manager opens a window in the
// program already on the screen.
//
// The message is a greeting line, the payload's size (4 bytes, big-endian)
// and the payload: the absolute paths as bytes (PathBytes), a QByteArrayList
// in QDataStream's Qt 6.0 format, so a name that is not UTF-8 arrives
// whole. The listener answers with one byte once it has taken them, so a
// start whose files were not taken runs on its own instead of losing them.
// A message must come whole within a few seconds and stay under a size far
// beyond any command line; a connection that does not is dropped, so
// connections that never finish their message hold little memory and none
// for long.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <chrono>
#include <filesystem>
#include <vector>

class QLocalSocket;

// Where the socket for this user and display lies, or why there is none.
struct TInstanceSocket {
  QString Name;    // the socket's path; empty when there is none
  QString Reason;  // why there is none; empty when Name is set
};

// The socket for this user and display, named after the Wayland or X
// display, so two desktops of one user, or a test on a virtual display, each
// have their own Morvane. On Unix it lies in a folder of this user's own,
// never in a shared one, where another user could listen first and receive
// every file handed over, or keep Morvane from starting: the runtime folder
// (XDG_RUNTIME_DIR) when it is one, otherwise "morvane-" and the user's
// number in the temporary folder, made 0700 and checked like the runtime
// folder. When neither is this user's alone, there is no socket and the
// program runs on its own. Elsewhere it is a named pipe that carries the
// user's name.
[[nodiscard]] TInstanceSocket InstanceSocket();

class TInstanceLink : public QObject {
  Q_OBJECT

 public:
  // How long a connection may take to send its whole message.
  static constexpr std::chrono::milliseconds kMessageTimeout{5000};

  // An empty name links to nothing: HandOver and Listen both fail.
  explicit TInstanceLink(QString name, QObject* parent = nullptr);

  // Hands `paths` to the program listening on the name and waits until it
  // has taken them. Relative paths are made absolute first: that program
  // has a working folder of its own. False when nobody listens, the paths
  // are too many for one message, or the answer did not come in time.
  [[nodiscard]] bool HandOver(
      const std::vector<std::filesystem::path>& paths) const;

  // Starts listening, in place of a socket left behind by a program that
  // ended without removing it. Only a socket that refuses connections is
  // such a leftover: one this start cannot reach for any other reason (no
  // descriptor left, a full queue) may belong to a program that runs, and
  // stays. False when listening fails; the program then runs on its own,
  // and later starts do as well.
  bool Listen();

  // Shortens kMessageTimeout, for tests.
  void SetMessageTimeout(std::chrono::milliseconds timeout) {
    messageTimeout_ = timeout;
  }

 signals:
  // A later start's files, absolute, perhaps none (then it only asked for
  // the window to come to the front).
  void FilesReceived(const std::vector<std::filesystem::path>& paths);

 private:
  void Accept();
  void Read(QLocalSocket* socket);

  QString name_;
  QLocalServer server_;
  std::chrono::milliseconds messageTimeout_ = kMessageTimeout;
};
