#include "InstanceLink.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr char kInstanceGreeting[] = "morvane-open-1";
constexpr char kInstanceAnswer = 'k';

// How long a later start waits for the running program. It answers from its
// event loop, which a modal dialog keeps running too.
constexpr int kConnectMillis = 1000;
constexpr int kAnswerMillis = 5000;

// A message far beyond any command line is not from Morvane.
constexpr qint64 kMaxMessageBytes = qint64{16} << 20;

QString SessionKey() {
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) return value;
  }
  return QStringLiteral("no-display");
}

// Only letters, digits, '.', '_' and '-' in a file name.
QString FileNameSafe(QString text) {
  for (QChar& c : text) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                       (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
    if (!plain) c = u'_';
  }
  return text;
}

}  // namespace

QString InstanceSocketName() {
  const QString name = "morvane-" + FileNameSafe(SessionKey());
#ifdef Q_OS_UNIX
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!folder.isEmpty()) return folder + "/" + name;
#endif
  // Elsewhere local sockets are named pipes of the user's session.
  return name;
}

TInstanceLink::TInstanceLink(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this,
          &TInstanceLink::Accept);
}

bool TInstanceLink::HandOver(const QStringList& paths) const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kConnectMillis)) return false;

  QStringList absolute;
  for (const QString& path : paths) {
    absolute << QFileInfo(path).absoluteFilePath();
  }
  QDataStream out(&socket);
  out.setVersion(QDataStream::Qt_6_0);
  out << QByteArray(kInstanceGreeting) << absolute;
  if (!socket.waitForBytesWritten(kAnswerMillis)) return false;
  while (socket.bytesAvailable() == 0) {
    if (!socket.waitForReadyRead(kAnswerMillis)) return false;
  }
  char answer = 0;
  return socket.getChar(&answer) && answer == kInstanceAnswer;
}

bool TInstanceLink::Listen() {
  if (server_.listen(name_)) return true;
  if (server_.serverError() != QAbstractSocket::AddressInUseError) {
    return false;
  }
  // Either another start won the race to listen, or the name is a leftover
  // nobody answers on. Only the leftover may be removed.
  QLocalSocket probe;
  probe.connectToServer(name_);
  if (probe.waitForConnected(kConnectMillis)) return false;
  QLocalServer::removeServer(name_);
  return server_.listen(name_);
}

void TInstanceLink::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket,
            &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this,
            [this, socket] { Read(socket); });
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void TInstanceLink::Read(QLocalSocket* socket) {
  if (socket->bytesAvailable() > kMaxMessageBytes) {
    socket->abort();
    return;
  }
  QDataStream in(socket);
  in.setVersion(QDataStream::Qt_6_0);
  in.startTransaction();
  QByteArray greeting;
  QStringList paths;
  in >> greeting >> paths;
  if (!in.commitTransaction()) {
    // Short of bytes, the rest is still on its way; anything else is not a
    // message from Morvane.
    if (in.status() != QDataStream::ReadPastEnd) socket->abort();
    return;
  }
  if (greeting != kInstanceGreeting) {
    socket->abort();
    return;
  }
  // Answered before the files open: an error box about one of them must not
  // keep the later start waiting.
  socket->putChar(kInstanceAnswer);
  socket->flush();
  socket->disconnectFromServer();
  emit FilesReceived(paths);
}
