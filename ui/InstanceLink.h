// One Morvane per user and display. The first start listens on a local
// socket; a later start hands the files of its command line to that program
// and ends, so a double-click in the file manager opens a window in the
// program already on the screen.
//
// The message is a greeting line, the payload's size (4 bytes, big-endian)
// and the payload: a QStringList of absolute paths in QDataStream's Qt 6.0
// format. The listener answers with one byte once it has taken them, so a
// start whose files were not taken runs on its own instead of losing them.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

// The socket for this user and display, named after the Wayland or X
// display, so two desktops of one user, or a test on a virtual display, each
// have their own Morvane. On Unix it lies in the user's runtime folder,
// which only the user can enter; elsewhere it is a named pipe that carries
// the user's name.
[[nodiscard]] QString InstanceSocketName();

class TInstanceLink : public QObject {
  Q_OBJECT

 public:
  explicit TInstanceLink(QString name, QObject* parent = nullptr);

  // Hands `paths` to the program listening on the name and waits until it
  // has taken them. Relative paths are made absolute first: that program
  // has a working folder of its own. False when nobody listens or the
  // answer did not come in time.
  [[nodiscard]] bool HandOver(const QStringList& paths) const;

  // Starts listening, in place of a socket left behind by a program that
  // ended without removing it. False when that fails; the program then runs
  // on its own, and later starts do as well.
  bool Listen();

 signals:
  // A later start's files, absolute, perhaps none (then it only asked for
  // the window to come to the front).
  void FilesReceived(const QStringList& paths);

 private:
  void Accept();
  void Read(QLocalSocket* socket);

  QString name_;
  QLocalServer server_;
};
