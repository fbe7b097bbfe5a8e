/*
 * Hands a launch's file paths to an instance that is already running, over a local socket. The
 * sending side encodes them with messageWithPaths(), writes them and closes the connection. The
 * receiving side checks the peer, collects bytes until the connection ends, parses them with
 * pathsFromMessage() and emits one signal for each path, or a reopen for an empty message. Both
 * sides test paths with isPathLine(), so the sender leaves out what the receiver would refuse.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace tessivo {

namespace {

// Refusing control characters also rules out the newline that separates paths. The casts matter
// where char is signed: bytes of non-ASCII UTF-8 would be negative and count as below 0x20.
bool isPathLine(QByteArrayView line) {
    return !line.isEmpty() && line.size() <= SingleInstance::kMaximumPathBytes &&
           line.front() == '/' && std::none_of(line.begin(), line.end(), [](char c) {
               return uchar(c) < 0x20 || uchar(c) == 0x7f;
           });
}

// The socket's permissions already keep other users out; this also refuses
// a peer of another user that got hold of a descriptor.
bool peerIsThisUser(const QLocalSocket& socket) {
    // The kernel supplies these credentials, not the peer. If they cannot be read, the peer is
    // refused.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                      &length) == 0 &&
           credentials.uid == getuid();
}

// Shared by the callbacks of one connection. Once `rejected` is set, nothing from that connection
// is delivered.
struct Request {
    QByteArray received;
    bool rejected = false;
};

} // namespace

QString SingleInstance::defaultServerName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The user id in the name keeps users apart when the folder is the shared temporary one.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tessivo-%1.socket").arg(getuid()));
}

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), _serverName(serverName), _server(new QLocalServer(this)) {
    // Has to be set before listen(), which creates the socket with these permissions.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

QByteArray SingleInstance::messageWithPaths(const QStringList& paths) {
    QByteArray message;
    for (const QString& path : paths) {
        const QByteArray line = path.toUtf8();
        // The extra 1 counts the newline. A path that does not fit is skipped, but a shorter one
        // after it may still go in.
        if (isPathLine(line) && message.size() + line.size() + 1 <= kMaximumMessageBytes)
            message += line + '\n';
    }
    return message;
}

std::optional<QStringList> SingleInstance::pathsFromMessage(const QByteArray& message) {
    if (message.isEmpty())
        return QStringList();
    // A missing final newline means the message was cut short.
    if (message.size() > kMaximumMessageBytes || !message.endsWith('\n'))
        return std::nullopt;
    QStringList paths;
    // Without chopping the last newline, split() would add an empty last line and the message
    // would be refused. "/a\n/b\n" gives "/a" and "/b".
    const QList<QByteArray> lines = message.chopped(1).split('\n');
    for (const QByteArray& line : lines) {
        // Stateless makes a sequence cut off at the end of a line count as an error instead of
        // being held for more input. hasError() is only meaningful after the decoding.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = decoder(line);
        if (!isPathLine(line) || decoder.hasError())
            return std::nullopt;
        paths << path;
    }
    return paths;
}

bool SingleInstance::forwardToRunningInstance(const QStringList& paths) const {
    QLocalSocket socket;
    socket.connectToServer(_serverName);
    if (!socket.waitForConnected(kTimeoutMilliseconds))
        return false;
    socket.write(messageWithPaths(paths));
    // The end of the connection marks the end of the message.
    socket.disconnectFromServer();
    // The state comes first because waitForDisconnected() returns false on a socket that has
    // already closed. Otherwise the wait also sends what is still buffered, with no event loop
    // needed.
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(kTimeoutMilliseconds);
}

bool SingleInstance::isAnswering() const {
    QLocalSocket probe;
    probe.connectToServer(_serverName);
    return probe.waitForConnected(kTimeoutMilliseconds);
}

bool SingleInstance::listen() {
    // Two launches at once: the lock lets one listen and the other find it.
    // A lock that cannot be had does not stop the application.
    QLockFile lock(_serverName + QStringLiteral(".lock"));
    // When obtained, the lock is held until return, so that another launch cannot remove the
    // socket between the check and the listening.
    lock.tryLock(kTimeoutMilliseconds);
    if (isAnswering())
        return false;
    // Nobody answers: whatever socket is left there belongs to a run that crashed.
    QLocalServer::removeServer(_serverName);
    return _server->listen(_serverName);
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        readRequest(socket);
    }
}

// Returns at once; the callbacks do the work later and keep the shared request alive between them.
void SingleInstance::readRequest(QLocalSocket* socket) {
    auto request = std::make_shared<Request>();
    auto take = [socket, request] {
        // Reads at most one byte past the limit, 262145 in all, which is enough to notice an
        // oversized message without storing more.
        request->received += socket->read(kMaximumMessageBytes + 1 - request->received.size());
        if (request->received.size() > kMaximumMessageBytes) {
            // Set before abort(), which emits disconnected() at once; that handler would otherwise
            // deliver the partial message.
            request->rejected = true;
            socket->abort();
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, take);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, request, take] {
        // Picks up bytes that came in with the close. This can itself reject the message, hence
        // the second check.
        if (!request->rejected)
            take();
        if (!request->rejected)
            deliver(request->received);
        socket->deleteLater();
    });
    // A peer that never finishes is cut off, and what it sent is dropped.
    QTimer::singleShot(kTimeoutMilliseconds, socket, [socket, request] {
        request->rejected = true;
        socket->abort();
    });
    // Data that arrived before readyRead was connected would not be announced again.
    if (socket->bytesAvailable() > 0)
        take();
}

void SingleInstance::deliver(const QByteArray& message) {
    const std::optional<QStringList> paths = pathsFromMessage(message);
    if (!paths)
        return;
    if (paths->isEmpty())
        emit reopenRequested();
    for (const QString& path : *paths)
        emit openFileRequested(path);
}

} // namespace tessivo
