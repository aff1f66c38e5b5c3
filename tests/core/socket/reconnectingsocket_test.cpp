// The shared reconnecting socket client against a loopback WebSocket peer,
// its timers on the virtual clock: the back-off, one reconnect per drop, a
// refused session renewed once and then expired, and a long time offline.
#include "core/socket/reconnectingsocket.h"

#include "clock/virtualclock.h"
#include "core/kernel/async.h"
#include "core/network/authtokencontroller.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "websocket/fakewebsocketserver.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// A session that counts its renewals and sign-outs.
class CountingSession final : public AuthTokenController {
public:
    QCoro::Task<QString> getIdToken() override { co_return token; }
    // Numbers each new token, so the first renewal gives "renewed-1" and a handshake shows which
    // renewal it came from.
    QCoro::Task<QString> forceRefresh() override
    {
        ++renewals;
        token = u"renewed-%1"_s.arg(renewals);
        co_return QString(token);
    }
    // Only counts, so a test can prove that the socket client never signs the user out by itself.
    QCoro::Task<> forceLogout() override
    {
        ++logouts;
        co_return;
    }
    QString token = u"tok-1"_s;
    int renewals = 0;
    int logouts = 0;
};

// A channel whose handshake fails, reporting the failure and the end at once.
struct FailingChannel final : SocketChannel {
    // The promise fails before anyone asks, so ready() returns a future that has already failed.
    FailingChannel() { promise.setError(std::make_exception_ptr(std::runtime_error("refused"))); }
    void send(const QString &) override {}
    LiveSubscription listen(ChannelListener l) override
    {
        listener = std::move(l);
        // Ending the subscription clears the callbacks, after which the channel has nobody to
        // report to. The lambda holds a bare pointer, so it must not run after the channel is
        // gone.
        return LiveSubscription([this] { listener = {}; });
    }
    Future<void> ready() override
    {
        // Calls a copy: the callback may end the subscription, which clears the listener and would
        // destroy the function while it runs.
        if (auto onError = listener.onError)
            onError(u"refused"_s);
        // Read again after the error, so a client that has already unsubscribed does not get the
        // end as well.
        if (auto onDone = listener.onDone)
            onDone();
        return promise.future();
    }
    Future<void> close() override { return Future<void>::ready(); }
    ChannelListener listener;
    Promise<void> promise;
};

// A channel that opens and is then told by the test how it ends.
struct ScriptedChannel final : SocketChannel {
    // Already open when created; the test then ends it through the stored listener.
    ScriptedChannel() { promise.setValue(); }
    void send(const QString &) override {}
    LiveSubscription listen(ChannelListener l) override
    {
        listener = std::move(l);
        return LiveSubscription([this] { listener = {}; });
    }
    Future<void> ready() override { return promise.future(); }
    Future<void> close() override { return Future<void>::ready(); }
    ChannelListener listener;
    Promise<void> promise;
};

SocketCredentials bearer(const QString &token)
{
    SocketCredentials credentials;
    credentials.token = token;
    return credentials;
}

class ReconnectingSocketTest : public ::testing::Test {
protected:
    // The peer has to listen before make() asks for its address.
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    // Close first, then let the peer notice and the remaining work settle, so no late callback
    // meets a half-destroyed fixture. A test that builds its own clients leaves socket null.
    void TearDown() override
    {
        if (socket)
            (void)socket->close();
        waitUntil([&] { return server.openClients() == 0; }, u"the peer to see the socket closed"_s);
        settleUntilQuiet();
    }
    // A client of the loopback peer with the session's token as bearer.
    void make(ReconnectingSocket::Settings settings = {})
    {
        ReconnectingSocket::Handlers handlers;
        // The history holds true for each connection and false for each drop, in order.
        handlers.onConnected = [this] { states.append(true); };
        handlers.onDropped = [this](bool) { states.append(false); };
        handlers.onFrame = [this](const ChannelFrame &frame) { frames.append(std::get<QString>(frame)); };
        handlers.onSessionExpired = [this]() -> QCoro::Task<> {
            ++expired;
            co_return;
        };
        socket = ReconnectingSocket::create(
            server.url(u"/ws"_s),
            [this]() -> QCoro::Task<SocketCredentials> {
                // Runs for every attempt, so an attempt after a renewal carries the new token
                // without any change to the client.
                const QString token = co_await session->getIdToken();
                co_return bearer(token);
            },
            [](const QUrl &url, const SocketCredentials &credentials) {
                return connectSocketChannel(url, credentials.token);
            },
            clock, std::move(settings), std::move(handlers));
    }
    // The authorization header of each handshake in order of arrival, refused ones included, which
    // makes retries and their tokens visible.
    [[nodiscard]] QByteArrayList bearers() const
    {
        QByteArrayList sent;
        for (const RecordedHandshake &handshake : server.handshakes())
            sent.append(handshake.headers.value("authorization"));
        return sent;
    }

    // Time moves only through advance(), while the network is real. Tests therefore step the clock
    // for timers and spin for anything the peer does.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
    FakeWebSocketServer server;
    // Declared after the clock, session and server, so the fixture lets go of the client before
    // them.
    std::shared_ptr<ReconnectingSocket> socket;
    QList<bool> states;
    QStringList frames;
    int expired = 0;
};

TEST_F(ReconnectingSocketTest, BacksOffOneTwoFiveFifteenThenThirtySeconds)
{
    make();
    fireAndForget(socket->open(), u"test"_s);
    ASSERT_TRUE(spinUntil([&] { return socket->isConnected(); }));
    EXPECT_EQ(bearers(), QByteArrayList{"Bearer tok-1"});
    server.close(); // drops the client and refuses new connections
    QList<qint64> waits;
    for (int i = 0; i < 7; ++i) {
        // The timer must exist before its wait is read, since the next line dereferences an
        // optional.
        ASSERT_TRUE(spinUntil([&] { return socket->reconnectPending(); })) << i;
        waits.append(*clock->msUntilNextTimer());
        // Advancing by exactly the recorded wait fires one attempt; the spin below then waits
        // until the closed port has refused it.
        clock->advance(waits.last());
        ASSERT_TRUE(spinUntil([&] { return !socket->hasChannel(); }));
    }
    // Five steps and then the last one repeats: seven failures give 1, 2, 5 and 15 seconds, then
    // 30 three times.
    EXPECT_EQ(waits, (QList<qint64>{1000, 2000, 5000, 15000, 30000, 30000, 30000}));

    // Back after a long time offline: the next attempt connects, and a later
    // drop starts the back-off from its first step again.
    ASSERT_TRUE(server.listen(server.port()));
    // The peer listens on its old port again because the client keeps the address it was created
    // with.
    clock->advance(*clock->msUntilNextTimer());
    ASSERT_TRUE(spinUntil([&] { return socket->isConnected(); }));
    EXPECT_EQ(states.count(true), 2);
    server.sendToAll(u"hello"_s);
    ASSERT_TRUE(spinUntil([&] { return !frames.isEmpty(); }));
    EXPECT_EQ(frames, QStringList{u"hello"_s});
    // Cuts the connections but keeps listening, unlike close() above.
    server.dropClients();
    ASSERT_TRUE(spinUntil([&] { return socket->reconnectPending(); }));
    // One second and not thirty: the successful connection put the back-off at its start.
    EXPECT_EQ(clock->msUntilNextTimer(), 1000);
}

TEST_F(ReconnectingSocketTest, OneDropIsOneReconnectHoweverManyReportsArrive)
{
    // A clock of its own, so the timer counts below include only the clients made in this test.
    auto clockOnly = std::make_shared<VirtualClock>();
    std::shared_ptr<ScriptedChannel> current;
    int opened = 0;
    int drops = 0;
    ReconnectingSocket::Handlers handlers;
    handlers.onDropped = [&](bool wasConnected) {
        EXPECT_TRUE(wasConnected);
        ++drops;
    };
    auto client = ReconnectingSocket::create(
        QUrl(u"ws://127.0.0.1:1/x"_s), []() -> QCoro::Task<SocketCredentials> { co_return SocketCredentials{}; },
        [&](const QUrl &, const SocketCredentials &) -> std::shared_ptr<SocketChannel> {
            ++opened;
            // Keeps the newest channel within reach; each reconnect replaces it. The address is
            // never dialled, because this factory ignores it.
            current = std::make_shared<ScriptedChannel>();
            return current;
        },
        clockOnly, {}, std::move(handlers));
    fireAndForget(client->open(), u"test"_s);
    // No network is involved, so running the pending turns is enough to connect.
    runPendingTurns();
    ASSERT_TRUE(client->isConnected());

    // The error, the close and a second error of the same channel.
    const ChannelListener listener = current->listener;
    // Called through a copy of the listener, so the reports still reach the client after the
    // channel's own listener has been cleared.
    listener.onError(u"reset"_s);
    listener.onDone();
    listener.onError(u"reset again"_s);
    // A fourth trigger for the same drop, this time from the caller's side.
    client->dropChannel();
    runPendingTurns();
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(clockOnly->pendingTimers(), 1);
    EXPECT_EQ(clockOnly->msUntilNextTimer(), 1000);
    clockOnly->advance(1000);
    runPendingTurns();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(clockOnly->pendingTimers(), 0);
    // Late reports of the old channel leave the new one alone.
    listener.onError(u"late"_s);
    // The client must tell its channels apart: a report from the first one must not take down the
    // second.
    listener.onDone();
    runPendingTurns();
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(drops, 1);

    // Many failed attempts in a row leave one channel and one timer.
    int failed = 0;
    // Shares the clock with the client above, which is connected and has no timer, so a count of
    // one belongs to this client. It also runs without any handlers set.
    auto failing = ReconnectingSocket::create(
        QUrl(u"ws://127.0.0.1:1/x"_s), []() -> QCoro::Task<SocketCredentials> { co_return SocketCredentials{}; },
        [&](const QUrl &, const SocketCredentials &) -> std::shared_ptr<SocketChannel> {
            ++failed;
            return std::make_shared<FailingChannel>();
        },
        clockOnly, {}, {});
    fireAndForget(failing->open(), u"test"_s);
    runPendingTurns();
    for (int i = 0; i < 50; ++i) {
        // Each failure arrives three ways: as an error, an end and a failed future. If each set a
        // timer, the count would grow with every round.
        ASSERT_EQ(clockOnly->pendingTimers(), 1);
        clockOnly->advance(*clockOnly->msUntilNextTimer());
        runPendingTurns();
    }
    // The first attempt plus one for each of the 50 rounds.
    EXPECT_EQ(failed, 51);
    EXPECT_FALSE(failing->hasChannel());
    (void)failing->close();
    (void)client->close();
    EXPECT_EQ(clockOnly->pendingTimers(), 0);
}

TEST_F(ReconnectingSocketTest, ARefusedHandshakeRenewsOnceThenTheSessionExpires)
{
    ReconnectingSocket::Settings settings;
    // The session is what lets the client renew after a refusal; the other tests leave it out.
    settings.session = session;
    make(settings);
    server.setHandshakeRule([](const RecordedHandshake &) { return HandshakeAnswer{401, std::nullopt}; });
    fireAndForget(socket->open(), u"test"_s);
    ASSERT_TRUE(spinUntil([&] { return expired == 1; }));
    // Gives a wrong third attempt time to show up before the counts are checked.
    settleUntilQuiet();
    EXPECT_EQ(session->renewals, 1);
    // tok-1 is refused, the session renews, and renewed-1 is sent without the clock moving. Its
    // refusal ends in onSessionExpired and not in another renewal.
    EXPECT_EQ(bearers(), (QByteArrayList{"Bearer tok-1", "Bearer renewed-1"})) << "retried at once";
    EXPECT_EQ(session->logouts, 0) << "what an expired session means is the user's";
    EXPECT_FALSE(socket->hasChannel());
    EXPECT_EQ(clock->pendingTimers(), 0) << "expired: no further attempt";

    // Taken after the renewal: connected, and a later refusal renews again.
    server.setHandshakeRule([](const RecordedHandshake &handshake) {
        // The client still holds renewed-1, so reopening is refused once more and renews to
        // renewed-2, which is accepted. This works only if expiry gives the client a fresh renewal
        // to spend.
        return handshake.headers.value("authorization") == "Bearer renewed-2" ? HandshakeAnswer{}
                                                                                : HandshakeAnswer{401, std::nullopt};
    });
    fireAndForget(socket->open(), u"test"_s);
    ASSERT_TRUE(spinUntil([&] { return socket->isConnected(); }));
    EXPECT_EQ(session->renewals, 2);
    EXPECT_EQ(expired, 1);
}

TEST_F(ReconnectingSocketTest, ASilentChannelIsDroppedAndClosingStopsEverything)
{
    ReconnectingSocket::Settings settings;
    settings.silenceMs = 10'000;
    make(settings);
    fireAndForget(socket->open(), u"test"_s);
    ASSERT_TRUE(spinUntil([&] { return socket->isConnected(); }));
    // Traced on the clock: keepAlive() at 9 s moves the deadline from 10 s to 19 s. At 18 s the
    // channel still stands, and the last second reaches the limit.
    clock->advance(9'000);
    socket->keepAlive();
    clock->advance(9'000);
    EXPECT_TRUE(socket->isConnected());
    clock->advance(1'000);
    ASSERT_TRUE(spinUntil([&] { return socket->reconnectPending(); }));
    EXPECT_FALSE(socket->hasChannel());
    EXPECT_EQ(states, (QList<bool>{true, false}));

    // Closes while a reconnect is waiting: the timer has to go at once, before any event runs.
    const Future<void> closed = socket->close();
    EXPECT_TRUE(socket->isClosed());
    EXPECT_EQ(clock->pendingTimers(), 0);
    settleUntilQuiet();
    // Still the first handshake only, so the cancelled reconnect never reached the peer.
    EXPECT_EQ(server.handshakes().size(), 1);
    EXPECT_TRUE(closed.isSettled());
}

} // namespace
