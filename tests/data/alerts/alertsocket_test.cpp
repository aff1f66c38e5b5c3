// The alert socket: its address, its frame reader, and the socket against a
// loopback WebSocket peer that checks the bearer, with its back-off on the
// virtual clock.
#include "data/alerts/alertsocket.h"

#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/errors/stateerror.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/network/appexception.h"
#include "core/network/clients/clientsteps.h"
#include "domain/session/sessiontoken.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "websocket/fakewebsocketserver.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

TEST(AlertsWsUrl, FollowsTheBackendAddress)
{
    // The scheme follows the backend's, https to wss and http to ws. Both trailing slashes go
    // before the path is added, while a path prefix such as /v1 or an explicit port stays.
    EXPECT_EQ(alertsWsUrl(u"https://api.example.com/v1//"_s), u"wss://api.example.com/v1/ws/alerts"_s);
    EXPECT_EQ(alertsWsUrl(u"http://127.0.0.1:8443"_s), u"ws://127.0.0.1:8443/ws/alerts"_s);
}

QString eventText(const QString &frame)
{
    const std::optional<AlertSocketEvent> event = AlertSocketEvent::tryParse(ChannelFrame(frame));
    // toString() leaves the summary out, so it is appended here. An event without a summary
    // therefore ends in a blank, which the expected texts below include.
    return event ? event->toString() + u' ' + event->summary : u"none"_s;
}

TEST(AlertSocketEvent, ReadsFramesByTypeAndStatus)
{
    // An "alert" frame reads as created, while an "alert_status" frame counts only for
    // acknowledged and closed. Numeric ids become text, so 7 and 42 give "7:42". An empty, missing
    // or null id, an array as root and text that is not JSON each give no event, and none of them
    // may throw.
    const QList<std::pair<QString, QString>> cases{
        {uR"({"type":"alert","clientId":"north","alertId":"17","summary":"Pump trip"})"_s,
         u"AlertSocketEvent(created, north:17) Pump trip"_s},
        {uR"({"type":"alert","clientId":7,"alertId":42})"_s, u"AlertSocketEvent(created, 7:42) "_s},
        {uR"({"type":"alert_status","status":"acknowledged","clientId":"north","alertId":"17","actor":"x",
             "ackedBy":"ana","ackedAt":1})"_s,
         u"AlertSocketEvent(acknowledged, north:17) "_s},
        {uR"({"type":"alert_status","status":"closed","clientId":"north","alertId":"17"})"_s,
         u"AlertSocketEvent(closed, north:17) "_s},
        {uR"({"type":"alert_status","status":"resolved","clientId":"north","alertId":"17"})"_s, u"none"_s},
        {uR"({"type":"alert_status","clientId":"north","alertId":"17"})"_s, u"none"_s},
        {uR"({"type":"alert","clientId":"","alertId":"17"})"_s, u"none"_s},
        {uR"({"type":"alert","clientId":"north"})"_s, u"none"_s},
        {uR"({"type":"alert","clientId":null,"alertId":"1"})"_s, u"none"_s},
        {uR"({"type":"ping","clientId":"north","alertId":"1"})"_s, u"none"_s},
        {uR"([{"type":"alert","clientId":"n","alertId":"1"}])"_s, u"none"_s},
        {u"{not json"_s, u"none"_s},
        {u""_s, u"none"_s},
    };
    for (const auto &[frame, expected] : cases)
        EXPECT_EQ(eventText(frame), expected) << frame.toStdString();
    const auto event = AlertSocketEvent::tryParse(ChannelFrame(uR"({"type":"alert","clientId":"n","alertId":"1"})"_s));
    ASSERT_TRUE(event);
    // The tag joins client and alert id, so equal alert ids at two sites do not collide.
    EXPECT_EQ(event->tag(), u"n:1"_s);
}

// A socket to a loopback peer that takes only "Bearer tok-1", its timers on
// the virtual clock.
class AlertSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // The rule looks at the accepted token anew for each handshake, so a test can change it
        // midway and have the peer refuse a token it took before.
        server.setHandshakeRule([this](const RecordedHandshake &handshake) {
            HandshakeAnswer answer;
            if (handshake.headers.value("authorization") != "Bearer " + accepted)
                answer.httpStatus = 401;
            return answer;
        });
        // The socket asks the session for a token through this callback instead of holding a fixed
        // one, so a renewal or a failure set on the fake takes effect at the next attempt.
        socket = TolvanAlertSocket::create(
            server.url(u"/ws/alerts"_s).toString(), [this]() -> QCoro::Task<QString> { return session->getIdToken(); },
            clock, connectSocketChannel, session);
        // Both subscriptions are made before any connect, so the recorded lists include the first
        // state change. Events are stored as toString() text, without their summary.
        eventSub = socket->events().listen([this](const AlertSocketEvent &event) { events << event.toString(); });
        stateSub = socket->connectionState().listen([this](const bool &up) { states << up; });
    }
    void TearDown() override
    {
        // The subscriptions close first, so the disconnect below does not add to the recorded
        // lists.
        eventSub.close();
        stateSub.close();
        // The disconnect is started but not awaited; the wait on the peer's open clients shows
        // that the close has really gone through before the members are destroyed.
        fireAndForget(socket->disconnect(), u"test"_s);
        waitUntil([&] { return server.openClients() == 0; }, u"the peer to see the socket closed"_s);
        settleUntilQuiet();
    }
    void connectAndWait()
    {
        // A refused connect settles as well, so returning from here does not mean connected; a
        // test has to check isConnected() itself.
        const Future<void> attempt = Future<void>::fromTask(socket->connect());
        ASSERT_TRUE(waitUntil([&] { return attempt.isSettled(); }, u"the connect attempt to end"_s));
        settleUntilQuiet();
    }
    // Lets the failed attempt's drop arrive and answers the next wait.
    qint64 nextWait()
    {
        // Both ways of failing give -1, which matches no expected pause, so the caller's
        // comparison reports the problem.
        if (!waitUntil([&] { return socket->reconnectPending(); }, u"a reconnect on the back-off"_s))
            return -1;
        settleUntilQuiet();
        // The virtual clock does not move by itself, so the time to the next timer is the full
        // back-off pause and not a remainder of it.
        return clock->msUntilNextTimer().value_or(-1);
    }

    QByteArray accepted = "tok-1";
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<FakeAuthTokenController> session = std::make_shared<FakeAuthTokenController>(u"tok-1"_s);
    FakeWebSocketServer server;
    std::shared_ptr<TolvanAlertSocket> socket;
    QStringList events;
    QList<bool> states;
    LiveSubscription eventSub;
    LiveSubscription stateSub;
};

TEST_F(AlertSocketTest, OpensWithTheBearerAndDeliversEventsSkippingMalformedFrames)
{
    connectAndWait();
    ASSERT_TRUE(socket->isConnected());
    ASSERT_EQ(server.handshakes().size(), 1);
    EXPECT_EQ(server.handshakes().at(0).path, u"/ws/alerts"_s);
    // Two kinds of bad frame come before the good one: text that is not JSON, and valid JSON
    // without an alertId.
    server.sendToAll(u"{broken"_s);
    server.sendToAll(uR"({"type":"alert","clientId":"north"})"_s);
    server.sendToAll(uR"({"type":"alert","clientId":"north","alertId":"5","summary":"Pump trip"})"_s);
    // Frames arrive in order: the malformed ones came before.
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }, u"an event"_s));
    settleUntilQuiet();
    // The summary was sent but is missing here because the fixture records toString() only.
    EXPECT_EQ(events, QStringList{u"AlertSocketEvent(created, north:5)"_s});
    EXPECT_TRUE(socket->isConnected()) << "a malformed frame keeps the channel";
    EXPECT_TRUE(server.received().isEmpty()) << "the app never writes on the socket";
}

TEST_F(AlertSocketTest, ABearerThePeerRefusesBacksOffOneTwoFiveFifteenThirtyThirty)
{
    accepted = "another";
    connectAndWait();
    EXPECT_FALSE(socket->isConnected());
    QList<qint64> waits;
    // Each pass reads the pause and then advances by exactly that much, which fires the timer and
    // starts the next attempt. Six passes are needed to see the last step repeat instead of
    // growing.
    for (int attempt = 0; attempt < 6; ++attempt) {
        waits << nextWait();
        clock->advance(waits.last());
    }
    EXPECT_EQ(waits, (QList<qint64>{1000, 2000, 5000, 15000, 30000, 30000}));
    // The first refusal renews the token once and tries again at once; the
    // renewed one refused too, the back-off goes on without renewing again.
    EXPECT_TRUE(waitUntil([&] { return server.handshakes().size() == 8; }, u"the eighth handshake"_s));
    // The first connect alone makes two handshakes, one with the old token and one with the
    // renewed one. The six timed attempts bring the total to eight, still with a single renewal.
    EXPECT_EQ(session->refreshCalls(), 1);
    EXPECT_EQ(session->logoutCalls(), 0) << "the alert socket signs nobody out";
    const QByteArrayList sent = [&] {
        QByteArrayList out;
        for (const RecordedHandshake &handshake : server.handshakes())
            out << handshake.headers.value("authorization");
        return out;
    }();
    EXPECT_EQ(sent.first(), QByteArray("Bearer tok-1"));
    // Only the very first handshake used the original token; the other seven carry the renewed
    // one, since later attempts keep it.
    for (qsizetype i = 1; i < sent.size(); ++i)
        EXPECT_EQ(sent.at(i), QByteArray("Bearer renewed-1")) << i;

    // Accepted again: connected, and the next drop waits one second.
    accepted = "renewed-1";
    // The peer takes the renewed token from now on, but the socket learns of it only at its next
    // attempt, so the pending pause has to run out first.
    clock->advance(nextWait());
    ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }, u"the socket connected"_s));
    server.dropClients();
    // A successful connection sets the back-off to its start again: the pause after the drop is
    // 1,000 ms, not another 30,000.
    EXPECT_EQ(nextWait(), 1000);
}

// The backend refuses a token the app still thinks valid (revoked, or the
// backend's keys rotated): the socket renews it once and is back at once,
// instead of knocking with the same token every thirty seconds.
TEST_F(AlertSocketTest, ARefusedHandshakeRenewsTheTokenOnceAndConnectsAtOnce)
{
    // The session still hands out tok-1, so the first handshake is refused, and the queued tok-2
    // is what the renewal returns.
    accepted = "tok-2";
    session->queueRefreshTokens({u"tok-2"_s});
    const Future<void> attempt = Future<void>::fromTask(socket->connect());
    // The clock is not advanced before this point, so the connection cannot have come from a
    // back-off timer.
    ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }, u"the socket connected with the renewed token"_s));
    settleUntilQuiet();
    EXPECT_TRUE(attempt.isSettled());
    ASSERT_EQ(server.handshakes().size(), 2);
    EXPECT_EQ(server.handshakes().at(1).headers.value("authorization"), QByteArray("Bearer tok-2"));
    EXPECT_EQ(session->refreshCalls(), 1);
    // Listeners see one false and then one true; the renewal in between adds no state change of
    // its own.
    EXPECT_EQ(states, (QList<bool>{false, true}));
    server.sendToAll(uR"({"type":"alert","clientId":"north","alertId":"5"})"_s);
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }, u"an event on the renewed channel"_s));

    // Later the backend turns the new token away too (rotated again): one
    // renewal again, since a handshake went through in between.
    accepted = "tok-3";
    // The next token is queued before the drop, so it is ready when the attempt with tok-2 is
    // refused.
    session->queueRefreshTokens({u"tok-3"_s});
    server.dropClients();
    // A drop, unlike a refused handshake, goes through the back-off first; the renewal follows
    // within the attempt that this timer starts.
    clock->advance(nextWait());
    ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }, u"the socket back with the next token"_s));
    EXPECT_EQ(session->refreshCalls(), 2);
}

// Offline at start with a token to renew: the first connect cannot get it.
// It goes on the back-off like any failed attempt, so the socket is back
// once the network is, without a resume or a new connect.
TEST_F(AlertSocketTest, AFirstConnectWithoutATokenGoesOnTheBackOff)
{
    // The fake keeps failing with "unreachable" until it is cleared, so each attempt ends before a
    // handshake is sent.
    session->failGetIdTokenWith(
        std::make_exception_ptr(AuthException(u"refresh failed"_s, AuthFailureReason::unreachable)));
    const Future<void> attempt = Future<void>::fromTask(socket->connect());
    ASSERT_TRUE(waitUntil([&] { return attempt.isSettled(); }, u"the first connect to end"_s));
    EXPECT_TRUE(attempt.hasError()) << "the caller hears of the failure";
    // The caller got its error, and the socket has scheduled a reconnect all the same.
    EXPECT_EQ(nextWait(), 1000);
    clock->advance(1000);
    EXPECT_EQ(nextWait(), 2000) << "still offline: the next step";
    EXPECT_EQ(states, (QList<bool>{false, false}));

    // A null exception pointer lifts the failure, and the 2,000 ms pause already pending leads to
    // the attempt that succeeds.
    session->failGetIdTokenWith(nullptr);
    clock->advance(2000);
    ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }, u"the socket connected once online"_s));
    // Three attempts were made but only the last had a token, so the peer saw a single handshake.
    EXPECT_EQ(server.handshakes().size(), 1);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST_F(AlertSocketTest, RepeatedConnectOpensOneChannelAndOneTimer)
{
    // The second connect() starts before the first has been waited for, so it has to join the
    // attempt under way instead of opening its own channel.
    const Future<void> first = Future<void>::fromTask(socket->connect());
    const Future<void> second = Future<void>::fromTask(socket->connect());
    ASSERT_TRUE(waitUntil([&] { return first.isSettled() && second.isSettled(); }, u"both connects to end"_s));
    // A third call, now on an open socket, has to leave the channel as it is.
    connectAndWait();
    ASSERT_TRUE(waitUntil([&] { return server.openClients() > 0; }, u"the peer to hold the channel"_s));
    EXPECT_EQ(server.handshakes().size(), 1);
    EXPECT_EQ(server.openClients(), 1);

    // A drop, then connect() while the reconnect waits: it goes at once, and
    // the waiting timer is gone.
    server.dropClients();
    // nextWait() returns once the reconnect is pending, so the connect() calls below really meet a
    // waiting timer.
    EXPECT_EQ(nextWait(), 1000);
    connectAndWait();
    connectAndWait();
    EXPECT_TRUE(socket->isConnected());
    EXPECT_EQ(clock->pendingTimers(), 0);
    // Sixty seconds exceed the longest back-off step of thirty, so a forgotten timer would fire
    // here and show up as a third handshake.
    clock->advance(60'000);
    settleUntilQuiet();
    EXPECT_EQ(server.handshakes().size(), 2);
    EXPECT_EQ(server.openClients(), 1);

    // Disconnect cancels a pending reconnect.
    server.dropClients();
    // The second drop again starts at one second, as the connect in between succeeded.
    EXPECT_EQ(nextWait(), 1000);
    runTask(socket->disconnect());
    // No timer may be left after a disconnect, or the socket would come back although it was told
    // to stop.
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_TRUE(socket->isStopped());
}

TEST_F(AlertSocketTest, ATokenFailureOnReconnectRetriesUnlessSignedOut)
{
    connectAndWait();
    session->failGetIdTokenWith(
        std::make_exception_ptr(AuthException(u"refresh failed"_s, AuthFailureReason::unreachable)));
    server.dropClients();
    // The drop itself schedules the first pause; the missing token is noticed only when that
    // attempt runs.
    EXPECT_EQ(nextWait(), 1000);
    clock->advance(1000);
    EXPECT_EQ(nextWait(), 2000) << "no token: the next step of the back-off";

    // Signed out meanwhile: no further attempt until the next connect.
    session->failGetIdTokenWith(
        std::make_exception_ptr(AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated)));
    // The reason inside the exception decides: unreachable moved on to the next pause,
    // unauthenticated ends the attempts.
    clock->advance(2000);
    // nextWait() would be wrong here, since it waits for a reconnect that must not come.
    settleUntilQuiet();
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_TRUE(socket->isStopped());
    EXPECT_EQ(server.handshakes().size(), 1);
}

TEST(AlertSocketProvider, NeedsASessionAndFollowsTheBackend)
{
    auto session = std::make_shared<FakeAuthTokenController>(u"tok"_s);
    std::optional<QString> token;
    // The override reads the local variable by reference, but the container is not told when that
    // variable changes.
    ProviderContainer container(
        {overrideWith(sessionIdTokenProvider, [&token](Ref &) { return token; }),
         overrideWithValue(appConfigProvider, std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                                  u"https://api.example.com/"_s, u"p"_s, u"t"_s, u"s"_s))),
         overrideWithValue(authTokenControllerProvider, std::shared_ptr<AuthTokenController>(session))});
    // The message is checked along with the type, which is why this is a try block with an
    // explicit failure and not EXPECT_THROW.
    try {
        (void)container.read(alertSocketProvider);
        ADD_FAILURE() << "a socket without a session";
    } catch (const StateError &error) {
        EXPECT_STREQ(error.what(), "Not authenticated — the alert socket needs a session");
    }
    token = u"tok"_s;
    // Without this invalidation the container could go on using the empty token it has already
    // read.
    container.invalidate(sessionIdTokenProvider);
    runPendingTurns();
    // The cast reaches address(), which shows that the configured backend was used and that its
    // trailing slash did not double.
    const auto socket = std::dynamic_pointer_cast<TolvanAlertSocket>(container.read(alertSocketProvider));
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->address(), u"wss://api.example.com/ws/alerts"_s);
}

} // namespace
