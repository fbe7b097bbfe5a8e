#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace tessivo {

// One Tessivo per user: a later launch hands its paths (or, with none, a
// reopen) to the running process over a local socket and ends. The socket is
// private to the user, and a message is nothing but absolute paths, each
// followed by a newline, in UTF-8; anything else is dropped whole.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaximumMessageBytes = 256 * 1024;
    static constexpr qsizetype kMaximumPathBytes = 4096;
    static constexpr int kTimeoutMilliseconds = 3000;

    // In the user's private runtime folder, named with the user id.
    static QString defaultServerName();

    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);

    // True when a running instance took the request.
    bool forwardToRunningInstance(const QStringList& paths) const;
    // Starts taking requests; a socket left behind by a crashed run is replaced.
    // False when another instance answers on the name, or listening fails.
    bool listen();

    // Paths that cannot travel (relative, too long, with control characters) are left out.
    static QByteArray messageWithPaths(const QStringList& paths);
    static std::optional<QStringList> pathsFromMessage(const QByteArray& message);

signals:
    void openFileRequested(const QString& path);
    void reopenRequested();

private:
    void acceptConnections();
    void readRequest(QLocalSocket* socket);
    void deliver(const QByteArray& message);
    bool isAnswering() const;

    QString _serverName;
    QLocalServer* _server = nullptr;
};

} // namespace tessivo
