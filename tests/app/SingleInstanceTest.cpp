/*
 * Checks how a second launch passes its files to the instance already running, over a local socket
 * named by a path in a temporary folder. The fixture joins the running instance to DesktopRequests
 * and records what comes out at the far end, either file paths or the word "reopen". A test calls
 * listen() first, then sends through a second SingleInstance or a bare socket. Both ends live in
 * this process, so the tests wait with the event loop running before they read the record.
 */
#include "SingleInstance.h"
#include "AppController.h"
#include "CutoutRunner.h"
#include "DesktopRequests.h"
#include "Document.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessivo {

namespace {

// A running instance wired as at start-up, recording what reaches the menu.
class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        QObject::connect(&running, &SingleInstance::openFileRequested, &delegate,
                         &DesktopRequests::applicationOpenFile);
        QObject::connect(&running, &SingleInstance::reopenRequested, &delegate,
                         &DesktopRequests::applicationShouldHandleReopen);
        QObject::connect(&delegate, &DesktopRequests::openRequested, &observer,
                         [this](const QUrl& url) { received << url.toLocalFile(); });
        QObject::connect(&delegate, &DesktopRequests::reopenRequested, &observer,
                         [this] { received << QStringLiteral("reopen"); });
    }

    // The order of these members matters: the name is built from the folder, the instance from the
    // name, and the menu and delegate from the objects above them. Destruction runs the other way,
    // so the folder goes last.
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("tessivo.socket"));
    SingleInstance running{name};
    Document document;
    CutoutRunner runner;
    AppController menu{document, runner};
    DesktopRequests delegate{document, menu};
    QObject observer;
    QStringList received;
};

// What a process that died while running leaves: a socket file nobody listens on.
void leaveStaleSocket(const QString& name) {
    const QByteArray file = QFile::encodeName(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the zeroed structure then supplies the
    // closing NUL.
    std::memcpy(address.sun_path, file.constData(),
                std::min(size_t(file.size()), sizeof address.sun_path - 1));
    // bind() creates the file, and closing the descriptor does not remove it. Without listen() a
    // later connection is refused, as after a crash.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// Writes bytes straight to the socket, so a test can send what forwardToRunningInstance would not.
void sendRaw(const QString& name, const QByteArray& message) {
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(message);
    socket.disconnectFromServer();
    // Disconnecting may already have completed; waiting is valid only while the socket is still
    // closing and sending its last bytes.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(5000);
}

} // namespace

// Without paths the launch arrives as a single "reopen"; with paths they arrive in the order
// given, spaces intact.
TEST_F(SingleInstanceTest, ASecondLaunchHandsItsRequestToTheRunningOne) {
    const struct {
        QStringList paths;
        QStringList arrives;
    } cases[] = {
        {{"/photos/beach.jpg", "/photos/pier 2.png"}, {"/photos/beach.jpg", "/photos/pier 2.png"}},
        {{}, {"reopen"}},
    };
    ASSERT_TRUE(running.listen());
    for (const auto& c : cases) {
        received.clear();
        SingleInstance second(name);
        EXPECT_TRUE(second.forwardToRunningInstance(c.paths));
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == c.arrives.size(); }, 10000));
        EXPECT_EQ(received, c.arrives);
    }
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashIsReplaced) {
    leaveStaleSocket(name);
    ASSERT_TRUE(QFile::exists(name));
    EXPECT_TRUE(running.listen());
    SingleInstance second(name);
    // A live listener must not be mistaken for a stale file: the second instance fails to take the
    // name and can still forward.
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(second.forwardToRunningInstance({"/photos/beach.jpg"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 10000));
}

// A malformed message is dropped whole; the next good one still arrives.
TEST_F(SingleInstanceTest, MalformedMessagesAreIgnored) {
    // The explicit length of 19 keeps the bytes after the embedded NUL, where a plain literal
    // would end. The last entry is one byte over the limit: the maximum in slashes plus its
    // newline.
    const QByteArray malformed[] = {
        "relative/photo.jpg\n",
        "/photos/beach.jpg",
        "/photos/beach.jpg\n\n",
        "/photos/beach.jpg\nopen --all\n",
        QByteArray("/photos/be\0ach.jpg\n", 19),
        "/photos/\xff\xfe.jpg\n",
        "/photos/beach.jpg\r\n",
        QByteArray(SingleInstance::kMaximumMessageBytes, '/') + '\n',
    };
    for (const QByteArray& message : malformed)
        EXPECT_FALSE(SingleInstance::pathsFromMessage(message)) << message.left(40).data();

    ASSERT_TRUE(running.listen());
    // The first line alone would be a good path, so the exact comparison below also shows that no
    // part of a bad message gets through.
    sendRaw(name, "/photos/beach.jpg\nrm -rf /\n");
    sendRaw(name, "/photos/pier.png\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 10000));
    EXPECT_EQ(received, QStringList({"/photos/pier.png"}));
}

} // namespace tessivo
