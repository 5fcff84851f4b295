#include "ui/start/InstanceLink.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <system_error>

#include "storage/OwnFolder.h"
#include "ui/text/PathText.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

// A new greeting for each new payload format, so a program of another
// version drops the message and the later start runs on its own.
constexpr char kInstanceGreeting[] = "morvane-open-2\n";
constexpr char kInstanceAnswer = 'k';
constexpr qint64 kHeaderBytes = sizeof kInstanceGreeting - 1 + 4;

// How long a later start waits for the running program. It answers from its
// event loop, which a modal dialog keeps running too.
constexpr int kConnectMillis = 1000;
constexpr int kAnswerMillis = 5000;

// A thousand paths of a thousand bytes; a longer command line's files open
// in a program of their own instead.
constexpr qint64 kMaxPayloadBytes = qint64{1} << 20;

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

#ifdef Q_OS_UNIX
// The folder for the socket, or the reason there is none.
TInstanceSocket SocketFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && runtime.startsWith('/') &&
      morvane::MakeOwnFolder(PathFromBytes(runtime)).empty()) {
    return {QFile::decodeName(runtime), {}};
  }
  // No runtime folder, or one that others may enter: a folder of this
  // user's own in the temporary folder, the way terminal multiplexers keep
  // theirs.
  const std::filesystem::path folder =
      ToPath(QDir::tempPath()) / ("morvane-" + std::to_string(::geteuid()));
  const std::string reason = morvane::MakeOwnFolder(folder);
  if (!reason.empty()) return {{}, QString::fromStdString(reason)};
  return {QFile::decodeName(PathBytes(folder)), {}};
}

// True only when a connection to `name` is refused: a socket nobody
// listens on, or a file that is no socket. Every other failure, above all
// having no descriptor left for the attempt, says nothing about the
// program behind the name.
bool RefusesConnections(const QString& name) {
  const QByteArray path = QFile::encodeName(name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path, path.constData(),
              static_cast<std::size_t>(path.size()));
  const int fd =
      ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const int connected = ::connect(
      fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int error = connected == 0 ? 0 : errno;
  ::close(fd);
  return connected != 0 && error == ECONNREFUSED;
}
#else
bool RefusesConnections(const QString& name) {
  QLocalSocket probe;
  probe.connectToServer(name);
  return !probe.waitForConnected(kConnectMillis) &&
         probe.error() == QLocalSocket::ConnectionRefusedError;
}
#endif

}  // namespace

TInstanceSocket InstanceSocket() {
  const QString name = "morvane-" + FileNameSafe(SessionKey());
#ifdef Q_OS_UNIX
  TInstanceSocket socket = SocketFolder();
  if (!socket.Name.isEmpty()) socket.Name += "/" + name;
  return socket;
#else
  // Elsewhere local sockets are named pipes, which every user sees: the
  // name says whose it is.
  return {name + "-" + FileNameSafe(qEnvironmentVariable("USERNAME")), {}};
#endif
}

TInstanceLink::TInstanceLink(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
  // No socket options: with them Qt makes the socket elsewhere and renames
  // it into place, over the socket of a Morvane that is running. The
  // folder of the user's own keeps other users out.
  connect(&server_, &QLocalServer::newConnection, this, &TInstanceLink::Accept);
}

bool TInstanceLink::HandOver(
    const std::vector<std::filesystem::path>& paths) const {
  if (name_.isEmpty()) return false;
  QByteArrayList absolute;
  for (const std::filesystem::path& path : paths) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) return false;  // no working folder: open them here
    absolute << PathBytes(full);
  }
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << absolute;
  if (payload.size() > kMaxPayloadBytes) return false;

  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kConnectMillis)) return false;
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
  if (name_.isEmpty()) return false;
  if (server_.listen(name_)) return true;
  if (server_.serverError() != QAbstractSocket::AddressInUseError) {
    return false;
  }
  // Either another start won the race to listen, or the name is a leftover
  // nobody answers on. Only the leftover may be removed.
  if (!RefusesConnections(name_)) return false;
  QLocalServer::removeServer(name_);
  return server_.listen(name_);
}

void TInstanceLink::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    // Qt reads no more than a whole message ahead.
    socket->setReadBufferSize(kHeaderBytes + kMaxPayloadBytes);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this,
            [this, socket] { Read(socket); });
    // A message still unfinished at the deadline is dropped with its
    // connection. The timer goes with the socket.
    QTimer::singleShot(messageTimeout_, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void TInstanceLink::Read(QLocalSocket* socket) {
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
  const QByteArray payload = socket->read(size);
  // QDataStream makes room for as many paths as the count says before it
  // reads one; each takes four bytes at least.
  quint32 count = 0;
  QDataStream(payload) >> count;
  QByteArrayList bytes;
  QDataStream in(payload);
  in.setVersion(QDataStream::Qt_6_0);
  if (count <= size / 4) in >> bytes;
  if (count > size / 4 || in.status() != QDataStream::Ok || !in.atEnd()) {
    socket->abort();
    return;
  }
  std::vector<std::filesystem::path> paths;
  for (const QByteArray& path : bytes) paths.push_back(PathFromBytes(path));
  // Answered before the files open: an error box about one of them must not
  // keep the later start waiting.
  socket->putChar(kInstanceAnswer);
  socket->flush();
  socket->disconnectFromServer();
  emit FilesReceived(paths);
}
