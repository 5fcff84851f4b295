#include "InstanceLink.h"

#include <QDataStream>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr char kInstanceGreeting[] = "morvane-open-1\n";
constexpr char kInstanceAnswer = 'k';

// How long a later start waits for the running program. It answers from its
// event loop, which a modal dialog keeps running too.
constexpr int kConnectMillis = 1000;
constexpr int kAnswerMillis = 5000;

// A message far beyond any command line is not from Morvane.
constexpr qint64 kMaxPayloadBytes = qint64{16} << 20;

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
  // Elsewhere local sockets are named pipes, which every user sees: the
  // name says whose it is.
  return name + "-" + FileNameSafe(qEnvironmentVariable("USERNAME"));
}

TInstanceLink::TInstanceLink(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
  // No socket options: with them Qt makes the socket elsewhere and renames
  // it into place, over the socket of a Morvane that is running. The
  // runtime folder keeps other users out.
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
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << absolute;
  if (payload.size() > kMaxPayloadBytes) return false;
  QByteArray message(kInstanceGreeting);
  QDataStream(&message, QIODevice::Append) << quint32(payload.size());
  socket.write(message + payload);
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
  constexpr qint64 kHeaderBytes = sizeof kInstanceGreeting - 1 + 4;
  if (socket->bytesAvailable() < kHeaderBytes) return;  // more to come
  QByteArray header = socket->peek(kHeaderBytes);
  quint32 size = 0;
  QDataStream(header.sliced(kHeaderBytes - 4)) >> size;
  if (!header.startsWith(kInstanceGreeting) || size > kMaxPayloadBytes) {
    socket->abort();  // not a message from Morvane
    return;
  }
  if (socket->bytesAvailable() < kHeaderBytes + size) return;
  socket->skip(kHeaderBytes);
  QDataStream in(socket->read(size));
  in.setVersion(QDataStream::Qt_6_0);
  QStringList paths;
  in >> paths;
  if (in.status() != QDataStream::Ok) {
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
