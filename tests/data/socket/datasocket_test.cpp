// The data socket: its address, its frame reader, and the socket against a
// loopback WebSocket peer with its reconnect timer on the virtual clock: the
// back-off, a silent peer, and a peer that refuses the session.
#include "data/sitedata/socket/datasocket.h"
#include "data/sitedata/socket/datasocketprovider.h"
#include "core/errors/stateerror.h"

#include "auth/fakeauthtokencontroller.h"
#include "auth/sessionfixture.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/network/appexception.h"
#include "core/network/clients/clientsteps.h"
#include "errors/recordingreporter.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "websocket/fakewebsocketserver.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSet>
#include <QWebSocket>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The address is built from the backend's own: https gives wss and http gives ws, port and path
// prefix stay, and the slashes at the end of the base are dropped however many there are. The slug
// must stay one path segment whatever it holds, so a slash, question mark or hash in it is
// percent-encoded.
TEST(DataWsUrl, FollowsTheBackendAddress)
{
    struct Case {
        QString base;
        QString slug;
        QString expected;
    };
    // The slug ".." needs its dots encoded too: left bare, it is a dot segment that URL resolution
    // may take as "go up one level", and the site would vanish from the path. The last case pins
    // the other side, punctuation that is legal in a segment and stays as it is.
    const QList<Case> cases{
        {u"https://api.example.com/v1/"_s, u"plant-7"_s, u"wss://api.example.com/v1/ws/data/plant-7"_s},
        {u"http://127.0.0.1:8000"_s, u"plant-7"_s, u"ws://127.0.0.1:8000/ws/data/plant-7"_s},
        {u"https://api.example.com//"_s, u"a b"_s, u"wss://api.example.com/ws/data/a%20b"_s},
        {u"https://api.example.com"_s, u"x/../y?z#"_s, u"wss://api.example.com/ws/data/x%2F..%2Fy%3Fz%23"_s},
        {u"https://api.example.com"_s, u".."_s, u"wss://api.example.com/ws/data/%2E%2E"_s},
        {u"https://api.example.com"_s, u"it's(ok)!~*"_s, u"wss://api.example.com/ws/data/it's(ok)!~*"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dataWsUrl(c.base, c.slug), c.expected) << c.base.toStdString() << " " << c.slug.toStdString();
}

// Reduces a frame to one text, so the table below can compare events of any kind and the ignored
// frames alike. A format error is not caught here and would fail the calling test.
QString dsEventText(const QString &frame)
{
    const std::optional<DataSocketEvent> event = DataSocketEvent::tryParse(ChannelFrame(frame));
    return event ? event->toString() : u"none"_s;
}

TEST(DataSocketEvent, ReadsFramesByType)
{
    // What the rows pin down: seq must be a JSON number and is cut to an integer, so 7.9 reads as
    // 7, while "7" as text or 1e300, beyond any integer type, drops the frame. A numeric key
    // becomes text, but an empty or absent one drops the frame, as does a response that is no
    // object. For invalidate, absent or null keys mean an empty list, and empty strings inside the
    // list are left out.
    const QList<std::pair<QString, QString>> cases{
        {uR"({"type":"data","key":"k1","seq":7,"response":{"results":{}}})"_s, u"DataEvent(k1, seq=7)"_s},
        {uR"({"type":"data","key":"k1","seq":7.9,"response":{}})"_s, u"DataEvent(k1, seq=7)"_s},
        {uR"({"type":"data","key":42,"seq":1,"response":{}})"_s, u"DataEvent(42, seq=1)"_s},
        {uR"({"type":"data","key":"k1","seq":"7","response":{}})"_s, u"none"_s},
        {uR"({"type":"data","key":"","seq":7,"response":{}})"_s, u"none"_s},
        {uR"({"type":"data","seq":7,"response":{}})"_s, u"none"_s},
        {uR"({"type":"data","key":"k","seq":7,"response":[]})"_s, u"none"_s},
        {uR"({"type":"data","key":"k","seq":1e300,"response":{}})"_s, u"none"_s},
        {uR"({"type":"invalidate"})"_s, u"InvalidateEvent([])"_s},
        {uR"({"type":"invalidate","keys":null})"_s, u"InvalidateEvent([])"_s},
        {uR"({"type":"invalidate","keys":["a","",3]})"_s, u"InvalidateEvent([a, 3])"_s},
        {uR"({"type":"ping"})"_s, u"PingEvent()"_s},
        {uR"({"type":"pong"})"_s, u"none"_s},
        {uR"({"keys":[]})"_s, u"none"_s},
        {uR"([{"type":"ping"}])"_s, u"none"_s},
        {u"not json"_s, u"none"_s},
    };
    for (const auto &[frame, expected] : cases)
        EXPECT_EQ(dsEventText(frame), expected) << frame.toStdString();
    // Binary frames are no JSON object.
    EXPECT_FALSE(DataSocketEvent::tryParse(ChannelFrame(QByteArray(R"({"type":"ping"})"))));
    // Keys of another type are a failure of the frame, not a silent nothing.
    EXPECT_THROW((void)DataSocketEvent::tryParse(ChannelFrame(uR"({"type":"invalidate","keys":"a"})"_s)),
                 DataSocketFormatError);
    const auto ping = DataSocketEvent::tryParse(ChannelFrame(uR"({"type":"ping"})"_s));
    ASSERT_TRUE(ping);
    // Events compare by value, so a ping that was read equals the shared constant.
    EXPECT_EQ(*ping, pingEvent);
}

TEST(DataSocketEvent, ADataEventKeepsTheResponseAsSent)
{
    // Member order and repeated names of the answer stay; of the frame's own
    // repeated members the last counts, as with any JSON object read into a map.
    const auto event = DataSocketEvent::tryParse(ChannelFrame(
        uR"({"type":"ping","key":"k1","type":"data","seq":3,"response":{"results":{"B":{"frames":[]},"A":{},"B":{"x":1.50}}}})"_s));
    // The frame names type twice, first ping and then data. Were the first to count, this would be
    // a PingEvent and the get_if below would give null.
    ASSERT_TRUE(event);
    const auto *data = std::get_if<DataEvent>(&event->kind);
    ASSERT_NE(data, nullptr) << event->toString().toStdString();
    // Both members named B survive in their order, which a round trip through a map would lose.
    // Number spelling is not kept: 1.50 comes back as 1.5.
    EXPECT_EQ(data->response, QByteArray(R"({"results":{"B":{"frames":[]},"A":{},"B":{"x":1.5}}})"));
    // The second frame has no repeated type, another member order and a line break between
    // members, yet gives an equal event: equality rests on what was read, not on the frame's text.
    EXPECT_EQ(*event, *DataSocketEvent::tryParse(ChannelFrame(uR"({"type":"data","key":"k1","seq":3,
        "response":{"results":{"B":{"frames":[]},"A":{},"B":{"x":1.50}}}})"_s)));
}

TEST(DataSocketEvent, WritesCommandsWithTypeFirst)
{
    // The whole byte string is compared, so member order and the absence of spaces count. A
    // QJsonObject keeps its members sorted by name and would put keys before type. The second key
    // shows that a quote inside a key is escaped.
    EXPECT_EQ(dataSocketCommand(u"watch"_s, {u"plant-7:ab"_s, u"q\"x"_s}),
              QByteArray(R"({"type":"watch","keys":["plant-7:ab","q\"x"]})"));
    EXPECT_EQ(dataSocketCommand(u"unwatch"_s, {u"k"_s}), QByteArray(R"({"type":"unwatch","keys":["k"]})"));
}

// A socket to a loopback peer, its timers on the virtual clock, its session
// renewed and signed out when the peer refuses it.
class DataSocketTest : public ::testing::Test {
protected:
    // The server has to listen first, because makeSocket writes the server's current address into
    // the socket.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        makeSocket();
    }
    // Replaces the socket and starts the two logs afresh. The token function reads the session
    // member at each call, but the settings take the pointer as it is now, so a test that swaps
    // the session must call this again afterwards. With the default interval of 0 an open socket
    // keeps no timer, and tests that expect no pending timer while connected rely on that.
    void makeSocket(qint64 pingIntervalMs = 0)
    {
        states.clear();
        events.clear();
        socket = TolvanDataSocket::create(
            server.url(u"/ws/data/plant-7"_s).toString(),
            [this]() -> QCoro::Task<QString> { return session->getIdToken(); }, clock, connectDataChannel,
            DataSocketSettings{pingIntervalMs, session});
        stateSub = socket->connectionState().listen([this](const bool &up) { states.append(up); });
        eventSub = socket->events().listen([this](const DataSocketEvent &event) { events.append(event.toString()); });
    }
    // The subscriptions go first, so the false that a disconnect emits no longer reaches the logs.
    // The disconnect runs unawaited; waiting for the peer to count no clients and then for quiet
    // keeps its remaining work from running into the destruction of the fixture.
    void TearDown() override
    {
        eventSub.close();
        stateSub.close();
        if (socket)
            fireAndForget(socket->disconnect(), u"test"_s);
        waitUntil([&] { return server.openClients() == 0; }, u"the peer to see the socket closed"_s);
        settleUntilQuiet();
    }
    // Starts connect and waits until the attempt has ended.
    void connectAndWait()
    {
        // Settled means ended either way: a failed attempt passes here too, so the tests check
        // states or handshakes afterwards. A fatal assertion in a helper also leaves just the
        // helper, not the test that called it.
        const Future<void> attempt = Future<void>::fromTask(socket->connect());
        ASSERT_TRUE(waitUntil([&] { return attempt.isSettled(); }, u"the connect attempt to end"_s));
        settleUntilQuiet();
    }
    // The count is the length of the whole log since makeSocket, not the number of new entries, so
    // a test passes rising numbers. A failed attempt logs a further false even when the last entry
    // is false already.
    bool waitForStates(int count)
    {
        return waitUntil([&] { return states.size() >= count; }, u"%1 connection state(s)"_s.arg(count));
    }
    // One entry for each handshake in order, so an index here is also an index into
    // server.handshakes().
    [[nodiscard]] QByteArrayList bearers() const
    {
        QByteArrayList sent;
        for (const RecordedHandshake &handshake : server.handshakes())
            sent.append(handshake.headers.value("authorization"));
        return sent;
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<FakeAuthTokenController> session = std::make_shared<FakeAuthTokenController>(u"tok-1"_s);
    FakeWebSocketServer server;
    std::shared_ptr<TolvanDataSocket> socket;
    QList<bool> states;
    QStringList events;
    // Declared after the logs and the socket, so both subscriptions are destroyed before them;
    // their callbacks write into the logs through this.
    LiveSubscription stateSub;
    LiveSubscription eventSub;
};

TEST_F(DataSocketTest, SendsTheBearerTokenOnlyInTheHandshake)
{
    connectAndWait();
    ASSERT_EQ(states, QList<bool>{true});
    ASSERT_EQ(server.handshakes().size(), 1);
    EXPECT_EQ(server.handshakes().at(0).path, u"/ws/data/plant-7"_s);
    EXPECT_EQ(server.handshakes().at(0).headers.value("authorization"), QByteArray("Bearer tok-1"));

    socket->sendWatch({u"plant-7:a1"_s, u"plant-7:b2"_s});
    socket->sendWatch({});
    socket->sendUnwatch({u"plant-7:a1"_s});
    // Frames arrive in order: an empty watch sent would be the second one.
    ASSERT_TRUE(waitUntil([&] { return server.received().size() >= 2; }, u"two frames at the peer"_s));
    // The wait above ends at two frames; settling gives a surplus third one time to arrive, so
    // that the exact comparison can catch it.
    settleUntilQuiet();
    EXPECT_EQ(server.received(), QStringList({uR"({"type":"watch","keys":["plant-7:a1","plant-7:b2"]})"_s,
                                              uR"({"type":"unwatch","keys":["plant-7:a1"]})"_s}));
}

TEST_F(DataSocketTest, AnEmptyTokenSendsNoHeader)
{
    session->signIn(QString());
    // This socket replaces the one from SetUp, while the fixture's subscriptions stay with the old
    // one. The states log therefore stays empty here, and the test looks at the handshake instead.
    socket = TolvanDataSocket::create(
        server.url(u"/ws/data/plant-7"_s).toString(), []() -> QCoro::Task<QString> { co_return QString(); }, clock);
    connectAndWait();
    ASSERT_EQ(server.handshakes().size(), 1);
    EXPECT_FALSE(server.handshakes().at(0).headers.contains("authorization"));
}

TEST_F(DataSocketTest, DeliversEventsAndSkipsMalformedFrames)
{
    // Lives for the whole test, so it records what the socket reports while it reads the frames
    // below.
    RecordingReporter reporter;
    connectAndWait();
    // The two bad frames go first: the three events after them show that reading goes on. They
    // differ in kind. Text that is no JSON is passed over without a report, while keys of the
    // wrong type raise a format error, which is reported once and does not close the channel.
    server.sendToAll(u"{not json"_s);
    server.sendToAll(uR"({"type":"invalidate","keys":{"a":1}})"_s);
    server.sendToAll(uR"({"type":"data","key":"k1","seq":3,"response":{"results":{}}})"_s);
    server.sendToAll(uR"({"type":"invalidate","keys":["k1"]})"_s);
    server.sendToAll(uR"({"type":"ping"})"_s);
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 3; }, u"three events"_s));
    settleUntilQuiet();
    EXPECT_EQ(events, QStringList({u"DataEvent(k1, seq=3)"_s, u"InvalidateEvent([k1])"_s, u"PingEvent()"_s}));
    EXPECT_TRUE(socket->isConnected());
    EXPECT_EQ(states, QList<bool>{true});
    EXPECT_EQ(reporter.contexts(), QStringList{u"data-socket"_s}); // the mistyped keys, reported
}

TEST_F(DataSocketTest, ReconnectsAfterOneThenTwoSecondsWhenThePeerIsGone)
{
    connectAndWait();
    server.close(); // drops the client and refuses new connections
    ASSERT_TRUE(waitForStates(2));
    settleUntilQuiet();
    EXPECT_EQ(states, (QList<bool>{true, false}));
    // A single timer is pending, the first back-off step. The channel itself is already released,
    // which hasChannel below confirms.
    EXPECT_EQ(clock->pendingTimers(), 1);
    EXPECT_EQ(clock->msUntilNextTimer(), 1000);
    EXPECT_FALSE(socket->hasChannel());

    // Stops one millisecond short of the step, so that the next advance shows the attempt is due
    // at exactly 1000 ms.
    clock->advance(999);
    EXPECT_EQ(server.handshakes().size(), 1);
    clock->advance(1); // the attempt is refused
    // The third entry is a second false: the refused attempt reports its failure although the
    // socket was down already.
    ASSERT_TRUE(waitForStates(3));
    settleUntilQuiet();
    EXPECT_EQ(clock->pendingTimers(), 1);
    EXPECT_EQ(clock->msUntilNextTimer(), 2000);

    // The peer is back: the next attempt opens and resets the back-off.
    ASSERT_TRUE(server.listen(server.port()));
    // The server listens on its old port again because the socket's address was fixed when it was
    // created.
    clock->advance(2000);
    ASSERT_TRUE(waitForStates(4));
    EXPECT_EQ(states.last(), true);
    // The refused attempt never reached the peer as a handshake, so the count is the first connect
    // and this one.
    EXPECT_EQ(server.handshakes().size(), 2);
    EXPECT_EQ(clock->pendingTimers(), 0);
    server.dropClients();
    ASSERT_TRUE(waitForStates(5));
    settleUntilQuiet();
    // Back at 1000 ms. Without the reset on a successful open, this drop would take the step after
    // 2000.
    EXPECT_EQ(clock->msUntilNextTimer(), 1000);
    EXPECT_EQ(session->refreshCalls(), 0) << "a closed port or a drop is no refusal";
}

TEST_F(DataSocketTest, ATokenFailureOnReconnectTakesTheNextStep)
{
    connectAndWait();
    // Set while the channel is open, which does not disturb it: the token is fetched again only
    // when a new attempt starts.
    session->failGetIdTokenWith(std::make_exception_ptr(AuthException(u"refresh failed"_s, AuthFailureReason::refreshFailed)));
    server.dropClients();
    ASSERT_TRUE(waitForStates(2));
    settleUntilQuiet();
    EXPECT_EQ(clock->msUntilNextTimer(), 1000);
    // Each failed fetch moves one step on: 1000 ms after the drop, 2000 after the first failure,
    // 5000 after the second. No network is involved, so settling is enough and no state needs to
    // be awaited.
    clock->advance(1000); // no token: counts as a failed attempt
    settleUntilQuiet();
    EXPECT_EQ(clock->pendingTimers(), 1);
    EXPECT_EQ(clock->msUntilNextTimer(), 2000);
    clock->advance(2000);
    settleUntilQuiet();
    EXPECT_EQ(clock->msUntilNextTimer(), 5000);

    // The token comes back: the next step connects.
    session->failGetIdTokenWith(nullptr);
    clock->advance(5000);
    ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }, u"the socket connected"_s));
    // The two attempts without a token never got as far as the peer, so this is the first connect
    // and the one that worked.
    EXPECT_EQ(server.handshakes().size(), 2);

    // Only disconnecting (a sign-out) stops it.
    fireAndForget(socket->disconnect(), u"test"_s);
    settleUntilQuiet();
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_FALSE(socket->hasChannel());
}

// Unlike a failed fetch during a reconnect, one during an explicit connect goes to the caller as
// an error and starts no back-off.
TEST_F(DataSocketTest, ATokenFailureOnConnectFailsIt)
{
    session->failGetIdTokenWith(std::make_exception_ptr(AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated)));
    const Future<void> attempt = Future<void>::fromTask(socket->connect());
    ASSERT_TRUE(waitUntil([&] { return attempt.isSettled(); }, u"the connect attempt to end"_s));
    EXPECT_TRUE(attempt.hasError());
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_TRUE(server.handshakes().isEmpty());
}

TEST_F(DataSocketTest, DisconnectEmitsFalseOnceAndStopsReconnecting)
{
    connectAndWait();
    // Two disconnects back to back, the second before anything has settled: together they may emit
    // a single false.
    fireAndForget(socket->disconnect(), u"test"_s);
    fireAndForget(socket->disconnect(), u"test"_s);
    settleUntilQuiet();
    EXPECT_EQ(states, (QList<bool>{true, false}));
    EXPECT_EQ(clock->pendingTimers(), 0);
    // Sending on a closed socket must be harmless and must not open a channel. The count of two at
    // the end covers the connect above and the first of the two below.
    socket->sendWatch({u"k"_s});
    // connect on an open socket does nothing.
    connectAndWait();
    connectAndWait();
    EXPECT_EQ(server.handshakes().size(), 2);
}

TEST_F(DataSocketTest, AChannelSilentForTwoPingIntervalsIsDropped)
{
    // Two intervals of 5000 ms make a silence limit of 10,000 ms.
    makeSocket(5'000);
    connectAndWait();
    ASSERT_EQ(states, QList<bool>{true});
    // Any frame, even one that means nothing, restarts the watch.
    for (const QString &frame : {uR"({"type":"ping"})"_s, uR"({"type":"data","key":"k","seq":1,"response":{}})"_s,
                                 u"not json"_s}) {
        // Leaves 1 ms of the limit. The frame then restarts the full 10,000, so after three rounds
        // 29,997 ms have passed without a drop.
        clock->advance(9'999);
        server.sendToAll(frame);
        // The frame crosses a real loopback connection while the virtual clock stands still. The
        // clock may move on only once the socket has read it: with 1 ms left, the next advance of
        // 9,999 would otherwise run into the old deadline and drop the channel.
        ASSERT_TRUE(waitUntil([&] { return clock->msUntilNextTimer() == 10'000; },
                              u"the frame to restart the silence watch"_s));
        settleUntilQuiet();
    }
    EXPECT_TRUE(socket->isConnected());
    EXPECT_EQ(states, QList<bool>{true});

    // No frame this time: 9,999 ms keep the channel, and the one millisecond after it reaches the
    // limit.
    clock->advance(9'999);
    settleUntilQuiet();
    EXPECT_TRUE(socket->isConnected());
    clock->advance(1);
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(states.last(), false);
    EXPECT_FALSE(socket->hasChannel()) << "the silent channel is aborted";
    ASSERT_TRUE(waitUntil([&] { return server.openClients() == 0; }, u"the peer to see the channel gone"_s));
    EXPECT_EQ(clock->msUntilNextTimer(), 1000) << "and the back-off reconnects";
    clock->advance(1000);
    ASSERT_TRUE(waitForStates(3));
    EXPECT_EQ(states.last(), true);
    // The first connect and the reconnect. A silent peer is treated as a drop and not as a
    // refusal, so the session is not renewed.
    EXPECT_EQ(server.handshakes().size(), 2);
    EXPECT_EQ(session->refreshCalls(), 0);

    fireAndForget(socket->disconnect(), u"test"_s);
    settleUntilQuiet();
    EXPECT_EQ(clock->pendingTimers(), 0) << "no watch on a closed socket";
}

// A refusal is answered by one renewal and an immediate retry with the new token. If that is
// refused as well, the session is signed out and no back-off is left running.
TEST_F(DataSocketTest, ARefusedHandshakeRenewsOnceThenSignsOut)
{
    struct Form {
        const char *name;
        HandshakeAnswer answer;
    };
    // The first two forms refuse the upgrade itself. The third completes it with 101 and then
    // closes with the policy violation code, so the socket has to recognise a refusal after the
    // channel was open.
    const Form forms[] = {
        {"upgrade answered 401", {401, std::nullopt}},
        {"upgrade answered 403", {403, std::nullopt}},
        {"closed at once, policy violated", {101, QWebSocketProtocol::CloseCodePolicyViolated}},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        server.close();
        ASSERT_TRUE(server.listen());
        server.setHandshakeRule([&](const RecordedHandshake &) { return form.answer; });
        // A fresh session starts its call counters at zero for each form. It has to exist before
        // makeSocket, which hands the pointer to the socket.
        session = std::make_shared<FakeAuthTokenController>(u"tok-1"_s);
        makeSocket();
        // The server keeps its handshakes across close and listen. With two for each form, the
        // second form starts at index 2 and the third at index 4.
        const qsizetype earlier = server.handshakes().size();
        fireAndForget(socket->connect(), u"test"_s);
        ASSERT_TRUE(waitUntil([&] { return session->logoutCalls() == 1; }, u"the sign-out"_s));
        settleUntilQuiet();
        EXPECT_EQ(session->refreshCalls(), 1);
        EXPECT_EQ(bearers().mid(earlier), (QByteArrayList{"Bearer tok-1", "Bearer renewed-1"})) << "retried at once";
        EXPECT_FALSE(socket->hasChannel());
        // One false for each refused attempt. The entries are counted rather than the list
        // compared, because the third form completes its upgrade before the close and the other
        // two do not.
        EXPECT_EQ(states.count(false), 2);
        EXPECT_EQ(states.last(), false);
        EXPECT_EQ(clock->pendingTimers(), 0) << "signed out: no further attempt";
    }
}

TEST_F(DataSocketTest, WhatTheRenewalGivesDecidesWhatFollowsARefusal)
{
    // The backend knows only the renewed token.
    server.setHandshakeRule([](const RecordedHandshake &handshake) {
        return handshake.headers.value("authorization") == "Bearer renewed-1" ? HandshakeAnswer{}
                                                                                : HandshakeAnswer{401, std::nullopt};
    });
    connectAndWait();
    // The attempt that connect started can end with the refusal, before the retry with the renewed
    // token is through, hence a second wait for the connection itself.
    ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }, u"the socket connected"_s));
    EXPECT_EQ(bearers(), (QByteArrayList{"Bearer tok-1", "Bearer renewed-1"}));
    EXPECT_EQ(states, (QList<bool>{false, true}));
    EXPECT_EQ(session->logoutCalls(), 0);
    // An ordinary drop later takes the back-off, without a renewal.
    server.dropClients();
    ASSERT_TRUE(waitForStates(3));
    settleUntilQuiet();
    EXPECT_EQ(clock->msUntilNextTimer(), 1000);
    EXPECT_EQ(session->refreshCalls(), 1);

    // The identity provider cannot be reached: the session stays, the
    // back-off goes on, and the next refusal renews again.
    server.setHandshakeRule([](const RecordedHandshake &) { return HandshakeAnswer{401, std::nullopt}; });
    // From here each handshake is refused, the renewed token included, and the renewal fails
    // because the provider cannot be reached. That says nothing about the session, so it must not
    // end in a sign-out.
    session->failRefreshWith(unreachableRenewal());
    clock->advance(1000);
    // Both conditions are needed: the renewal is counted when it is called, but the back-off timer
    // appears only after it has failed.
    ASSERT_TRUE(waitUntil([&] { return session->refreshCalls() == 2 && clock->pendingTimers() == 1; },
                          u"the second renewal and the back-off"_s));
    settleUntilQuiet();
    // The second step, since the attempt at 1000 ms failed. The sequence goes on through a failed
    // renewal and does not start over.
    EXPECT_EQ(clock->msUntilNextTimer(), 2000);
    EXPECT_EQ(session->logoutCalls(), 0);
    EXPECT_TRUE(session->signedIn());

    // It answers again and refuses the renewal: signed out without another handshake.
    session->failRefreshWith(refusedRenewal());
    const auto before = server.handshakes().size();
    clock->advance(2000);
    ASSERT_TRUE(waitUntil([&] { return session->logoutCalls() == 1; }, u"the sign-out"_s));
    settleUntilQuiet();
    EXPECT_EQ(session->refreshCalls(), 3);
    // Just the refused reconnect: the failed renewal gave no token to retry with. In the refusal
    // test above, where the renewal succeeds, there are two handshakes instead.
    EXPECT_EQ(server.handshakes().size(), before + 1);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

// The app's own session behind the socket: a backend that forgot every
// sign-in (restarted) refuses the reconnect; one renewal later the session
// is signed out with the reason the sign-in screen shows.
TEST(DataSocketSession, ABackendThatForgotTheSignInEndsTheSessionWithItsReason)
{
    SessionFixture f;
    // Declared right after the fixture, so it is destroyed after the server, the socket and the
    // session pointer but before the fixture, whose clock is then still there for whatever has to
    // finish.
    SettleOnExit settleOnExit; // what the session and the socket leave ends with the test
    int renewals = 0;
    // The renewal itself succeeds, but its token is never added to known, so the backend refuses
    // the retry too.
    f.service->onRefresh = [&](const QString &) { return f.expiringIn(3600, u"renewed-%1"_s.arg(++renewals)); };
    f.startSignedIn(3600);
    auto held = f.container->listen(authTokenControllerProvider, [](const std::shared_ptr<AuthTokenController> &) {});
    const std::shared_ptr<AuthTokenController> session = f.container->read(authTokenControllerProvider);
    // Holds whole header values, "Bearer " included, because the handshake rule looks up the
    // header as it arrives.
    QSet<QByteArray> known{"Bearer " + asAuthenticated(f.state())->idToken.toLatin1()};
    FakeWebSocketServer server;
    ASSERT_TRUE(server.listen());
    server.setHandshakeRule([&](const RecordedHandshake &handshake) {
        return known.contains(handshake.headers.value("authorization")) ? HandshakeAnswer{}
                                                                         : HandshakeAnswer{401, std::nullopt};
    });
    // The aliasing constructor with an empty owner gives a pointer to the fixture's clock that
    // does not own it and will not delete it. This holds because the fixture is declared first and
    // outlives the socket.
    const std::shared_ptr<TimerFactory> timers(std::shared_ptr<TimerFactory>(), &f.clock);
    auto socket = TolvanDataSocket::create(
        server.url(u"/ws/data/plant-7"_s).toString(), [session] { return session->getIdToken(); }, timers,
        connectDataChannel, DataSocketSettings{5'000, session});
    fireAndForget(socket->connect(), u"test"_s);
    ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }, u"the socket connected"_s));

    known.clear(); // the backend restarts
    server.dropClients();
    // Waits for the scheduled reconnect and not just for the drop: if the clock moved before the
    // timer existed, the 1000 ms would pass without an attempt.
    ASSERT_TRUE(waitUntil([&] { return !socket->isConnected() && socket->reconnectPending(); },
                          u"the drop and a reconnect on the back-off"_s));
    f.clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return !isAuthenticated(f.state()); }, u"the session to end"_s));
    settleUntilQuiet();
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{false, AuthFailureReason::expired}));
    // One renewal and no more: the refusal of the renewed token ends the session instead of asking
    // for another.
    EXPECT_EQ(f.service->refreshCalls, 1);
    EXPECT_EQ(server.handshakes().size(), 3) << "the first, the reconnect, the renewed retry";
    EXPECT_EQ(f.stored(), std::nullopt);
    EXPECT_FALSE(socket->reconnectPending());
    fireAndForget(socket->disconnect(), u"test"_s);
    waitUntil([&] { return server.openClients() == 0; }, u"the peer to see the socket closed"_s);
    settleUntilQuiet();
}

// A channel whose handshake fails, reporting a failure and then its end, as
// Qt does; counts the channels alive.
struct SoakChannel final : DataChannel {
    // The promise has failed before anyone asks for it, so ready returns a future that is already
    // settled.
    explicit SoakChannel(int &alive)
        : alive(alive)
    {
        ++alive;
        promise.setError(std::make_exception_ptr(std::runtime_error("refused")));
    }
    ~SoakChannel() override { --alive; }
    void send(const QString &) override {}
    // Holds one listener at a time. Closing the subscription empties it, and ready reads that as
    // nobody listening.
    LiveSubscription listen(ChannelListener l) override
    {
        listener = std::move(l);
        return LiveSubscription([this] { listener = {}; });
    }
    // Each callback is copied out of the listener before it is called, because it may close the
    // subscription, which replaces the listener and would destroy the function while it runs.
    // onDone is read after onError has returned, so a socket that unsubscribed on the error gets
    // no end.
    Future<void> ready() override
    {
        // Qt: the error, then the end, then the handshake's outcome.
        if (auto onError = listener.onError)
            onError(u"refused"_s);
        if (auto onDone = listener.onDone)
            onDone();
        return promise.future();
    }
    Future<void> close() override { return Future<void>::ready(); }
    int &alive;
    ChannelListener listener;
    Promise<void> promise;
};

// One failure reaches the socket three ways: as an error, as an end and as a failed handshake. It
// must count as one drop and schedule one reconnect, or timers and channels would pile up over the
// rounds.
TEST(DataSocketSoak, ManyDropsLeaveOneChannelAndOneTimer)
{
    auto clock = std::make_shared<VirtualClock>();
    int alive = 0;
    int opened = 0;
    // The factory replaces the network, so the address is never contacted, and opened counts the
    // attempts.
    auto socket = TolvanDataSocket::create(
        u"ws://127.0.0.1:1/ws/data/x"_s, []() -> QCoro::Task<QString> { co_return u"t"_s; }, clock,
        [&](const QUrl &, const QString &) -> std::shared_ptr<DataChannel> {
            ++opened;
            return std::make_shared<SoakChannel>(alive);
        });
    int drops = 0;
    LiveSubscription sub = socket->connectionState().listen([&](const bool &up) { drops += up ? 0 : 1; });
    fireAndForget(socket->connect(), u"test"_s);
    runPendingTurns();
    for (int i = 0; i < 10'000; ++i) {
        EXPECT_LE(alive, 1);
        // Fatal, because the next line reads the time of the next timer and needs one to exist.
        ASSERT_EQ(clock->pendingTimers(), 1);
        // Advancing by whatever is pending follows the back-off up its steps without this loop
        // knowing them.
        const qint64 wait = *clock->msUntilNextTimer();
        // A connect while waiting also opens one attempt at most.
        if (i % 100 == 0)
            fireAndForget(socket->connect(), u"test"_s);
        // No turns run between the extra connect and this advance, so in every hundredth round the
        // explicit attempt and the due timer meet. The checks at the top of the next round show
        // that no second channel or timer came of it.
        clock->advance(wait);
        runPendingTurns();
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(clock->pendingTimers(), 1);
    // The back-off levels off at 30 seconds however many attempts have failed.
    EXPECT_EQ(clock->msUntilNextTimer(), 30'000);
    // Exactly one false for each channel opened, although each channel reported its failure three
    // ways.
    EXPECT_EQ(drops, opened);
    fireAndForget(socket->disconnect(), u"test"_s);
    runPendingTurns();
    EXPECT_EQ(clock->pendingTimers(), 0);
}

// A channel whose handshake never ends.
struct SilentChannel final : DataChannel {
    void send(const QString &) override {}
    LiveSubscription listen(ChannelListener) override { return {}; }
    Future<void> ready() override { return promise.future(); }
    Future<void> close() override { return Future<void>::ready(); }
    Promise<void> promise;
};

TEST(DataSocketHandshake, ASilentPeerCountsAsAFailedAttempt)
{
    auto clock = std::make_shared<VirtualClock>();
    int opened = 0;
    auto socket = TolvanDataSocket::create(
        u"ws://127.0.0.1:1/ws/data/x"_s, []() -> QCoro::Task<QString> { co_return u"t"_s; }, clock,
        [&](const QUrl &, const QString &) -> std::shared_ptr<DataChannel> {
            ++opened;
            return std::make_shared<SilentChannel>();
        });
    fireAndForget(socket->connect(), u"test"_s);
    runPendingTurns();
    // While the handshake is open, the next timer due is its time limit.
    EXPECT_EQ(clock->msUntilNextTimer(), TolvanDataSocket::handshakeTimeoutMs);
    clock->advance(TolvanDataSocket::handshakeTimeoutMs);
    runPendingTurns();
    EXPECT_FALSE(socket->hasChannel());
    // The one timer left is the back-off at its first step; the time limit of the abandoned
    // handshake is gone.
    EXPECT_EQ(clock->pendingTimers(), 1);
    EXPECT_EQ(clock->msUntilNextTimer(), 1000);
    clock->advance(1000);
    runPendingTurns();
    EXPECT_EQ(opened, 2);
    // The second attempt is in the middle of its handshake here, so this disconnect has to cancel
    // the time limit and not a back-off.
    fireAndForget(socket->disconnect(), u"test"_s);
    runPendingTurns();
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST(DataSocketHandshake, DisconnectWhileTheTokenIsFetchedOpensNothing)
{
    auto clock = std::make_shared<VirtualClock>();
    // Holds the token back until the test sets it, which keeps connect suspended between asking
    // for the token and opening the channel.
    Promise<QString> gate;
    int opened = 0;
    auto socket = TolvanDataSocket::create(
        u"ws://127.0.0.1:1/ws/data/x"_s,
        [&gate]() -> QCoro::Task<QString> {
            const Future<QString> token = gate.future();
            co_return co_await token;
        },
        clock,
        [&](const QUrl &, const QString &) -> std::shared_ptr<DataChannel> {
            ++opened;
            return std::make_shared<SilentChannel>();
        });
    fireAndForget(socket->connect(), u"test"_s);
    runPendingTurns();
    // There is no channel to close yet. The disconnect has to be remembered, so that connect gives
    // up when the token arrives afterwards.
    fireAndForget(socket->disconnect(), u"test"_s);
    runPendingTurns();
    gate.setValue(u"t"_s);
    // Two rounds of turns, so that work queued while the first one runs also gets its chance to
    // open a channel before the checks.
    runPendingTurns();
    runPendingTurns();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_FALSE(socket->hasChannel());
}

// The provider: the session and the site decide, in that order.
class DataSocketProviderTest : public ::testing::Test {
protected:
    // The server listens first because the configured address contains its port. The address ends
    // in a slash, which the socket's address must not double.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        const std::shared_ptr<const AppConfig> config = std::make_shared<FixedConfig>(
            u"http://127.0.0.1:%1/"_s.arg(server.port()), u"p"_s, u"t"_s, u"s"_s);
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(authTokenControllerProvider, std::shared_ptr<AuthTokenController>(session)),
            overrideWith(sessionIdTokenProvider, [this](Ref &) { return token; }),
            overrideClock(clock),
        });
    }
    // Dropping the container disposes the provider's socket, so it has to come before the wait for
    // the peer to see the connection closed.
    void TearDown() override
    {
        container.reset();
        waitUntil([&] { return server.openClients() == 0; }, u"the peer to see the socket closed"_s);
        settleUntilQuiet();
    }
    // Gives the message of the StateError that building the provider raised, or "none" when it was
    // built. Any other exception passes through and fails the test.
    QString failure()
    {
        try {
            (void)container->read(dataSocketProvider);
        } catch (const StateError &e) {
            return QString::fromUtf8(e.what());
        }
        return u"none"_s;
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<FakeAuthTokenController> session = std::make_shared<FakeAuthTokenController>(u"tok-9"_s);
    // Empty means signed out as far as the provider is concerned. The override reads this member
    // when it is evaluated, so a change takes effect only after sessionIdTokenProvider is
    // invalidated.
    std::optional<QString> token;
    FakeWebSocketServer server;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(DataSocketProviderTest, NeedsASessionThenASite)
{
    // Neither a token nor a site is set at this point, so the message shows which of the two is
    // checked first.
    EXPECT_EQ(failure(), u"Not authenticated — the data socket needs a session"_s);
    token = u"tok-9"_s;
    container->invalidate(sessionIdTokenProvider);
    runPendingTurns();
    EXPECT_EQ(failure(), u"No site selected — live data needs an active site"_s);

    container->read(currentClientIdProvider.notifier()).set(u"plant-7"_s);
    runPendingTurns();
    // The cast gives access to address and isConnected. The pointer also keeps the socket alive
    // past its disposal, so its closing can be observed below.
    const auto socket = std::dynamic_pointer_cast<TolvanDataSocket>(container->read(dataSocketProvider));
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->address(), u"ws://127.0.0.1:%1/ws/data/plant-7"_s.arg(server.port()));
    const Future<void> attempt = Future<void>::fromTask(socket->connect());
    ASSERT_TRUE(waitUntil([&] { return attempt.isSettled() && socket->isConnected(); }, u"the socket connected"_s));
    EXPECT_EQ(server.handshakes().at(0).headers.value("authorization"), QByteArray("Bearer tok-9"));

    // Signing out disposes the socket, which disconnects it.
    token.reset();
    container->invalidate(sessionIdTokenProvider);
    runPendingTurns();
    EXPECT_EQ(failure(), u"Not authenticated — the data socket needs a session"_s);
    ASSERT_TRUE(waitUntil([&] { return !socket->isConnected() && server.openClients() == 0; },
                          u"the socket closed at the peer"_s));
    // A close by disposal must not look like a lost connection: no reconnect is waiting.
    EXPECT_EQ(clock->pendingTimers(), 0);
}

} // namespace
