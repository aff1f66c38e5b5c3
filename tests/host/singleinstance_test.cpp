// One running instance: later launches hand their link over the instance
// socket and end; a socket left behind is taken over; an instance that does
// not answer ends the launch with an error.
#include "plugins/deeplinks/deeplinktext.h"
#include "plugins/deeplinks/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "settle/settle.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

using namespace korvo::host;
using Outcome = SingleInstance::Outcome;

namespace {

// Runs `work` on another thread while this one serves the running instance.
template<typename F>
auto WhileServing(F work)
{
    auto result = std::async(std::launch::async, std::move(work));
    korvo::testing::waitUntil(
        [&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        QStringLiteral("the other side to finish"));
    return result.get();
}

Outcome Launch(const QString &path, std::optional<QString> link, SingleInstance::Timeouts timeouts = {})
{
    SingleInstance launch(path, timeouts);
    const Outcome outcome = launch.Claim(link);
    EXPECT_FALSE(outcome == Outcome::HandedOver && launch.isListening());
    return outcome;
}

// A raw peer: sends `bytes`, answers what came back before the instance closed.
QByteArray Exchange(const QString &path, const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return "no connection";
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    [[nodiscard]] QString socketPath() const { return m_dir.filePath(QStringLiteral("korvo.sock")); }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SingleInstanceTest, ALaterLaunchHandsOverItsLinkOrAsksForTheFront)
{
    SingleInstance running(socketPath());
    ASSERT_EQ(running.Claim(QStringLiteral("https://a.example/1")), Outcome::Running);
    ASSERT_TRUE(running.isListening());
    QSignalSpy links(&running, &SingleInstance::linkReceived);
    QSignalSpy front(&running, &SingleInstance::frontRequested);

    const QString path = socketPath();
    const QString link = QStringLiteral("korvo://Alerts.Plant-8.fernlo.example/?x=1");
    EXPECT_EQ(WhileServing([path, link] { return Launch(path, link); }), Outcome::HandedOver);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0][0].toString(), QStringLiteral("https://alerts.plant-8.fernlo.example/?x=1"));
    EXPECT_EQ(front.size(), 0);

    EXPECT_EQ(WhileServing([path] { return Launch(path, std::nullopt); }), Outcome::HandedOver);
    EXPECT_EQ(front.size(), 1);
    EXPECT_EQ(links.size(), 1);
    EXPECT_TRUE(running.isListening());
}

TEST_F(SingleInstanceTest, TheRunningInstanceTakesOnlyLinksAndDropsOverlongLines)
{
    SingleInstance running(socketPath());
    ASSERT_EQ(running.Claim(std::nullopt), Outcome::Running);
    QSignalSpy links(&running, &SingleInstance::linkReceived);
    const QString path = socketPath();

    EXPECT_EQ(WhileServing([path] { return Exchange(path, "http://plant-7.fernlo.example/\n"); }), "rejected\n");
    EXPECT_EQ(WhileServing([path] { return Exchange(path, "file:///etc/passwd\n"); }), "rejected\n");
    const QByteArray overlong = "https://a.example/" + QByteArray(kMaxDeepLinkBytes, 'a');
    EXPECT_EQ(WhileServing([path, overlong] { return Exchange(path, overlong); }), "");
    EXPECT_EQ(WhileServing([path, overlong] { return Exchange(path, overlong + '\n'); }), "");
    EXPECT_EQ(links.size(), 0);

    // Only the first line of a connection counts.
    EXPECT_EQ(WhileServing([path] { return Exchange(path, "https://a.example/1\nhttps://a.example/2\n"); }), "ok\n");
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0][0].toString(), QStringLiteral("https://a.example/1"));
}

TEST_F(SingleInstanceTest, ASocketLeftByAnInstanceThatEndedIsTakenOver)
{
    // What a crashed instance leaves: a socket file nobody listens on.
    const QByteArray path = QFile::encodeName(socketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()) + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(socketPath()));

    SingleInstance running(socketPath());
    EXPECT_EQ(running.Claim(std::nullopt), Outcome::Running);
    EXPECT_TRUE(running.isListening());
}

TEST_F(SingleInstanceTest, AnInstanceThatDoesNotAnswerEndsTheLaunchWithoutTakingItsSocket)
{
    QLocalServer mute; // accepts and never answers
    ASSERT_TRUE(mute.listen(socketPath()));
    SingleInstance::Timeouts quick;
    quick.answerMs = 300;
    const QString path = socketPath();
    EXPECT_EQ(WhileServing([path, quick] { return Launch(path, QStringLiteral("https://a.example/1"), quick); }),
              Outcome::NoAnswer);
    EXPECT_TRUE(mute.isListening());
    EXPECT_TRUE(QFile::exists(socketPath()));
}

TEST_F(SingleInstanceTest, TheRunningInstanceRemovesItsSocketWhenItEnds)
{
    {
        SingleInstance running(socketPath());
        ASSERT_EQ(running.Claim(std::nullopt), Outcome::Running);
        EXPECT_TRUE(QFile::exists(socketPath()));
    }
    EXPECT_FALSE(QFile::exists(socketPath()));
    SingleInstance next(socketPath());
    EXPECT_EQ(next.Claim(std::nullopt), Outcome::Running);
}

TEST(SingleInstanceSocket, IsPerUserAndInstallationInTheRuntimeFolder)
{
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString a = SingleInstance::DefaultSocketPath(QStringLiteral("/opt/korvo-a"));
    const QString b = SingleInstance::DefaultSocketPath(QStringLiteral("/opt/korvo-b"));
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);

    EXPECT_EQ(QFileInfo(a).absolutePath(), QDir(runtime.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("korvo-%1-").arg(geteuid()))) << a.toStdString();
    EXPECT_TRUE(a.endsWith(QStringLiteral(".sock")));
    EXPECT_NE(a, b);
}
