// The dashboard-change feed: its notices, our live-channel client against a
// loopback peer that speaks the live endpoint's protocol, and the
// organisation lookup.
#include "data/sitedata/socket/dashboardchangefeed.h"
#include "data/sitedata/socket/dashboardchangefeedprovider.h"
#include "data/sitedata/socket/livechannelmessage.h"

#include "auth/clientsteps.h"
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/kernel/async.h"
#include "core/network/appexception.h"
#include "core/network/clients/clientsteps.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/errors/stateerror.h"
#include "data/sites/apihttpprovider.h"
#include "domain/session/sessiontoken.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "websocket/fakewebsocketserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Turns a notice into text, with "none" for a refused one, so good and bad notices fit one table.
QString feedDecoded(const QByteArray &bytes)
{
    const auto event = GrafanaLiveChangeFeed::tryDecode(bytes);
    return event ? event->toString() : u"none"_s;
}

TEST(DashboardChangeEvent, DecodesOnlyWellFormedNotices)
{
    // The first two rows pass: the title may be missing, and version 4.9 is cut to 4. Each of the
    // others breaks one thing: an unknown action, no dashboardUid, a version in quotes, a time out
    // of range, a title that is no text, a byte that is not valid UTF-8, an array, and text that
    // is no JSON. The row with the bad byte is not a raw string because \xff would stay four plain
    // characters there.
    const QList<std::pair<QByteArray, QString>> cases{
        {R"({"action":"updated","dashboardUid":"X","version":3,"timestamp":1700000000000,"title":"T"})",
         u"DashboardChangeEvent(updated, X, v3)"_s},
        {R"({"action":"added","dashboardUid":"Y","version":4.9,"timestamp":0})", u"DashboardChangeEvent(added, Y, v4)"_s},
        {R"({"action":"moved","dashboardUid":"X","version":3,"timestamp":0})", u"none"_s},
        {R"({"action":"removed","version":3,"timestamp":0})", u"none"_s},
        {R"({"action":"removed","dashboardUid":"X","version":"3","timestamp":0})", u"none"_s},
        {R"({"action":"removed","dashboardUid":"X","version":3,"timestamp":9e15})", u"none"_s},
        {R"({"action":"removed","dashboardUid":"X","version":3,"timestamp":0,"title":7})", u"none"_s},
        {"{\"action\":\"removed\",\"dashboardUid\":\"X\xff\",\"version\":3,\"timestamp\":0}", u"none"_s},
        {R"(["updated"])", u"none"_s},
        {"not json", u"none"_s},
    };
    for (const auto &[bytes, expected] : cases)
        EXPECT_EQ(feedDecoded(bytes), expected) << bytes.toStdString();

    // A null title counts as a missing one and is no error, unlike the 7 above. The timestamp is
    // in milliseconds, so 0 is the start of 1970 in UTC.
    const auto plain = GrafanaLiveChangeFeed::tryDecode(R"({"action":"added","dashboardUid":"Y","version":1,"timestamp":0,"title":null})");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title, QString());
    EXPECT_EQ(plain->timestamp, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(toString(DashboardChangeAction::removed), u"DashboardChangeAction.removed"_s);
    // Called directly, the unknown action throws and names the word; through tryDecode the same
    // word only gives no event.
    try {
        (void)dashboardChangeActionFromWire(u"moved"_s);
        ADD_FAILURE();
    } catch (const DashboardChangeFormatError &e) {
        EXPECT_STREQ(e.what(), "unknown dashboard change action: moved");
    }
}

TEST(DashboardChangeFeed, AddressAndChannel)
{
    // The secure web address becomes a secure socket address on the same host, with the live path
    // added.
    EXPECT_EQ(grafanaLiveWsUrl(u"https://plant-7.sites.example.com"_s), u"wss://plant-7.sites.example.com/api/live/ws"_s);
    // The channel begins with the organisation id, so a wrong id would mean listening on another
    // channel.
    EXPECT_EQ(dashboardChangesChannel(1), u"1/plugin/fernlo-app/dashboard-changes"_s);
}

TEST(LiveChannelMessage, ReadsRepliesPushesAndPings)
{
    // One frame can hold several messages, one on each line. Of the seven lines here "not json"
    // and "[1]" are dropped and the others are still read, so the error reply comes out at index 3
    // and the disconnect at index 4. An empty object is a ping.
    const QList<LiveMessage> messages = readLiveMessages(
        "{}\n{\"id\":1,\"connect\":{\"client\":\"c\",\"ping\":25,\"pong\":true}}\n"
        "{\"push\":{\"channel\":\"1/x\",\"pub\":{\"data\":{\"a\":1}}}}\nnot json\n[1]\n"
        "{\"id\":2,\"error\":{\"code\":103,\"message\":\"permission denied\"}}\n"
        "{\"push\":{\"disconnect\":{\"code\":3001,\"reason\":\"shutdown\"}}}");
    ASSERT_EQ(messages.size(), 5);
    EXPECT_EQ(messages[0].kind, LiveMessage::Kind::ping);
    EXPECT_TRUE(messages[1].isConnectReply);
    EXPECT_EQ(messages[1].pingSeconds, 25);
    EXPECT_TRUE(messages[1].pong);
    EXPECT_EQ(messages[2].channel, u"1/x"_s);
    // The payload stays JSON bytes, the form in which tryDecode takes a notice.
    EXPECT_EQ(messages[2].data, QByteArray(R"({"a":1})"));
    EXPECT_TRUE(messages[3].failed);
    EXPECT_EQ(messages[3].errorCode, 103);
    EXPECT_EQ(messages[4].kind, LiveMessage::Kind::disconnect);
    EXPECT_EQ(liveSubscribeCommand(2, u"1/x"_s), QByteArray(R"({"id":2,"subscribe":{"channel":"1/x"}})"));
}

// A live endpoint that takes every connect and subscribe.
void feedAnswerCommands(QWebSocket &client, const QString &text)
{
    // A message that is neither connect nor subscribe, such as the client's pong "{}", gets no
    // reply.
    const QJsonObject command = QJsonDocument::fromJson(text.toUtf8()).object();
    // Each reply carries the id of its command, which is how it is matched to the request.
    const qint64 id = command.value(u"id"_s).toInteger();
    if (command.contains(u"connect"_s))
        client.sendTextMessage(uR"({"id":%1,"connect":{"client":"c1","ping":25,"pong":true}})"_s.arg(id));
    else if (command.contains(u"subscribe"_s))
        client.sendTextMessage(uR"({"id":%1,"subscribe":{}})"_s.arg(id));
}

// The data goes in as JSON text without quotes, while the channel is quoted. Both are filled in by
// one arg call, so a percent sign with a digit inside the data is not taken for a place to fill.
QString feedPublication(const QString &channel, const QString &data)
{
    return uR"({"push":{"channel":"%1","pub":{"data":%2}}})"_s.arg(channel, data);
}

// Runs the real feed and client over a loopback socket, but on a virtual clock. Socket traffic
// therefore needs spinning, while back-off waits pass only when a test advances the clock.
class ChangeFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.setHandler(feedAnswerCommands);
        // The headers come from a function that reads the token when it is called, so a test can
        // change the token and have refreshAuth() fetch it. The 2 is the organisation id seen in
        // the channel name.
        feed = GrafanaLiveChangeFeed::create(
            [this]() -> HandshakeHeaders { return {{"X-JWT-Assertion", token.toUtf8()}}; }, 2,
            server.url(u"/api/live/ws"_s).toString(),
            [this](const QUrl &address, LiveChannelSettings settings) {
                // The client gets the virtual clock, so its reconnect waits and time-outs show up
                // as pending timers that the tests can read.
                return LiveChannelClient::create(address, std::move(settings), clock);
            });
        // Listening begins before any test connects, so the first notice cannot slip past.
        sub = feed->changes().listen([this](const DashboardChangeEvent &event) { events.append(event.toString()); });
    }
    void TearDown() override
    {
        // The listener goes first, as it writes to a member of the fixture. The disconnect is not
        // awaited, so the next step waits for the peer to see the close, and the last lets
        // remaining work end while the members still exist.
        sub.close();
        fireAndForget(feed->disconnect(), u"test"_s);
        waitUntil([&] { return server.openClients() == 0; }, u"the peer to see the feed closed"_s);
        settleUntilQuiet();
    }
    // Connects and waits for success. A failed ASSERT here leaves only this helper, and the test
    // goes on. A test that expects connect() to fail must call it directly.
    void connectFeed()
    {
        const Future<void> done = Future<void>::fromTask(feed->connect());
        ASSERT_TRUE(spinUntil([&] { return done.isSettled(); }));
        ASSERT_TRUE(done.hasValue());
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    QString token = u"id-1"_s;
    FakeWebSocketServer server;
    std::shared_ptr<GrafanaLiveChangeFeed> feed;
    LiveSubscription sub;
    QStringList events;
};

TEST_F(ChangeFeedTest, SubscribesAndDecodesNotices)
{
    connectFeed();
    ASSERT_EQ(server.handshakes().size(), 1);
    EXPECT_EQ(server.handshakes().at(0).path, u"/api/live/ws"_s);
    EXPECT_EQ(server.handshakes().at(0).headers.value("x-jwt-assertion"), QByteArray("id-1"));
    // The first message is the connect command and the second the subscribe, so the channel is
    // looked for at index 1.
    ASSERT_EQ(server.received().size(), 2);
    EXPECT_TRUE(server.received().at(1).contains(u"2/plugin/fernlo-app/dashboard-changes"_s));

    const QString channel = u"2/plugin/fernlo-app/dashboard-changes"_s;
    // Three messages that must give no event: an unknown action, broken JSON, and a well-formed
    // notice on another channel. The good notice follows them, so its arrival also shows that they
    // did not end the connection.
    server.sendToAll(feedPublication(channel, uR"({"action":"moved","dashboardUid":"X","version":1,"timestamp":0})"_s));
    server.sendToAll(u"{broken"_s);
    server.sendToAll(feedPublication(u"9/other"_s, uR"({"action":"added","dashboardUid":"Z","version":1,"timestamp":0})"_s));
    server.sendToAll(feedPublication(channel, uR"({"action":"updated","dashboardUid":"X","version":5,"timestamp":0})"_s));
    server.sendToAll(u"{}"_s); // a server ping: answered with a pong
    // Three messages in all: connect, subscribe and the pong to the ping just sent.
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty() && server.received().size() >= 3; },
                          u"the event and the pong"_s));
    // Leaves time for a wrong extra event to arrive before the list is compared as a whole.
    settleUntilQuiet();
    EXPECT_EQ(events, QStringList{u"DashboardChangeEvent(updated, X, v5)"_s});
    EXPECT_EQ(server.received().at(2), u"{}"_s);

    // connect on a connected feed does nothing.
    connectFeed();
    EXPECT_EQ(server.handshakes().size(), 1);
}

TEST_F(ChangeFeedTest, ANewTokenServesTheNextConnection)
{
    connectFeed();
    token = u"id-2"_s;
    // Puts the new headers on the existing client; changing the token alone would not reach it.
    feed->refreshAuth();
    EXPECT_EQ(feed->client()->headers().at(0).second, QByteArray("id-2"));
    // The open connection is kept; the client's own reconnect uses the new token.
    server.dropClients();
    // The clock may move only once the client has noticed the drop and set its wait; advancing
    // earlier would pass before the timer exists.
    ASSERT_TRUE(spinUntil([&] { return clock->pendingTimers() > 0 && !feed->client()->isConnected(); }));
    // The first wait after a lost connection is 500 ms.
    clock->advance(500);
    // Each connection sends connect and subscribe, so four messages mean that the second one has
    // subscribed too, and index 3 is its subscribe command.
    ASSERT_TRUE(spinUntil([&] { return feed->client()->isConnected() && server.received().size() >= 4; }));
    EXPECT_EQ(server.handshakes().at(1).headers.value("x-jwt-assertion"), QByteArray("id-2"));
    EXPECT_TRUE(server.received().at(3).contains(u"subscribe"_s)); // subscribed again
}

TEST_F(ChangeFeedTest, AfterALongOutageItReconnectsOnItsOwnBackOffAndSubscribesAgain)
{
    connectFeed();
    server.close();
    // Each failed attempt leaves one timer: the wait before the next one
    // (an attempt in flight holds the 10 s connect time-out instead).
    const auto waiting = [&] {
        // Tells the two timers apart by their length, which works only while no back-off wait
        // equals the time-out. The waits go from 8000 to 16000 and so step over it.
        return clock->pendingTimers() == 1 && clock->msUntilNextTimer() != LiveChannelSettings{}.timeoutMs &&
               !feed->client()->isConnected();
    };
    QList<qint64> waits;
    // The wait doubles from 500 ms: the sixth is 16000, and the seventh would be 32000 but is held
    // at 20000. The eighth shows that it stays there.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(spinUntil(waiting)) << i;
        waits.append(*clock->msUntilNextTimer());
        // Advancing by exactly the time left fires the next attempt and no later timer.
        clock->advance(waits.last());
        // Lets the attempt meet the closed port and fail, so that the next wait can be set.
        settleUntilQuiet();
    }
    EXPECT_EQ(waits, (QList<qint64>{500, 1000, 2000, 4000, 8000, 16000, 20000, 20000}));

    ASSERT_TRUE(spinUntil(waiting));
    // Opened on the same port, since the client keeps its address, and only while the client is
    // waiting, so the next attempt is the one that finds it.
    ASSERT_TRUE(server.listen(server.port()));
    clock->advance(*clock->msUntilNextTimer());
    ASSERT_TRUE(spinUntil([&] { return feed->client()->isConnected() && server.received().size() >= 4; }));
    EXPECT_TRUE(server.received().at(3).contains(u"2/plugin/fernlo-app/dashboard-changes"_s));
    const QString channel = u"2/plugin/fernlo-app/dashboard-changes"_s;
    // Sent over the new connection but seen by the listener from SetUp: events go on without
    // listening again.
    server.sendToAll(feedPublication(channel, uR"({"action":"updated","dashboardUid":"X","version":6,"timestamp":0})"_s));
    ASSERT_TRUE(spinUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{u"DashboardChangeEvent(updated, X, v6)"_s});
}

TEST_F(ChangeFeedTest, DisconnectClosesTheClient)
{
    connectFeed();
    // Not awaited; the close is seen from the server's side instead.
    fireAndForget(feed->disconnect(), u"test"_s);
    ASSERT_TRUE(spinUntil([&] { return server.openClients() == 0; }));
    EXPECT_EQ(feed->client(), nullptr);
    // A wanted disconnect leaves no timer behind, so no reconnect follows, unlike after a dropped
    // connection.
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST_F(ChangeFeedTest, ARefusedConnectFailsIt)
{
    // Replaces the usual replies before the feed connects; the error carries the command's id, so
    // it answers the connect itself.
    server.setHandler([](QWebSocket &client, const QString &text) {
        const qint64 id = QJsonDocument::fromJson(text.toUtf8()).object().value(u"id"_s).toInteger();
        client.sendTextMessage(uR"({"id":%1,"error":{"code":101,"message":"unauthorized"}})"_s.arg(id));
    });
    // Not through connectFeed(), which asserts that connecting succeeds.
    const Future<void> done = Future<void>::fromTask(feed->connect());
    ASSERT_TRUE(spinUntil([&] { return done.isSettled(); }));
    EXPECT_TRUE(done.hasError());
}

// The organisation lookup through the site's proxied client.
class OrgIdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // The fake server's address is the configured base, so the site's client sends its
        // requests there.
        const std::shared_ptr<const AppConfig> config =
            std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s);
        std::vector<Override> overrides{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s))),
            overrideWithValue(authTokenControllerProvider,
                              std::shared_ptr<AuthTokenController>(std::make_shared<FakeAuthTokenController>(u"t"_s))),
        };
        for (Override &step : featureClientSteps())
            overrides.push_back(std::move(step));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    // Runs one lookup and gives the id as text, the error message followed by its path, or
    // "pending" if nothing came back, so that a test can compare plain strings.
    QString lookup(const QByteArray &body)
    {
        // The server sees the path with the site's proxy prefix, while errors name just /api/org,
        // the path the lookup asked for.
        server.enqueue("GET", u"/grafana/plant-7/api/org"_s, ScriptedResponse{200, {}, body});
        const Future<qint64> id = Future<qint64>::fromTask(_fetchGrafanaOrgId(container->read(siteApiHttpProvider(u"plant-7"_s))));
        if (!spinUntil([&] { return id.isSettled(); }))
            return u"pending"_s;
        try {
            return QString::number(id.value());
        } catch (const ApiException &e) {
            return e.message() + u" @"_s + e.path().value_or(QString());
        }
    }

    QTemporaryDir dir;
    FakeHttpServer server;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(OrgIdTest, TheProviderChecksTheSiteThenTheSessionThenLooksUpTheOrganisation)
{
    // Empty at first and read by reference in the override below, so the session can appear in the
    // middle of the test.
    std::optional<QString> token;
    auto clock = std::make_shared<VirtualClock>();
    // A container of its own, because the session token, the site client and the clock must be
    // overridden here as well.
    std::vector<Override> overrides{
        overrideWithValue(appConfigProvider,
                          std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s))),
        overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(u"prefs2.ini"_s))),
        overrideWithValue(authTokenControllerProvider,
                          std::shared_ptr<AuthTokenController>(std::make_shared<FakeAuthTokenController>(u"t"_s))),
        overrideWith(sessionIdTokenProvider, [&token](Ref &) { return token; }),
        overrideWith(apiHttpProvider, [](Ref &ref) { return ref.watch(siteApiHttpProvider(u"plant-7"_s)); }),
        overrideClock(clock),
    };
    for (Override &step : featureClientSteps())
        overrides.push_back(std::move(step));
    ProviderContainer c(std::move(overrides));
    // Builds the feed provider under the present site and token and gives its channel and address,
    // or the message of the error. The subscription lasts for one call and keeps the provider
    // listened to until the future settles.
    const auto outcome = [&]() -> QString {
        Subscription keep = c.listen(dashboardChangeFeedProvider, [](const auto &) {});
        const Future<std::shared_ptr<DashboardChangeFeed>> feed = c.read(dashboardChangeFeedProvider.future());
        if (!spinUntil([&] { return feed.isSettled(); }))
            return u"pending"_s;
        try {
            // Channel and address are read from the concrete feed type, hence the cast.
            const auto made = std::dynamic_pointer_cast<GrafanaLiveChangeFeed>(feed.value());
            return made->channel() + u" @"_s + made->endpoint();
        } catch (const StateError &e) {
            return QString::fromUtf8(e.what());
        } catch (const ApiException &e) {
            return e.message();
        }
    };
    // The token is missing too at this point, so this message shows that the site is checked
    // before the session.
    EXPECT_EQ(outcome(), u"No site selected — live updates need an active site"_s);
    // The slug cannot be a DNS label because of its dot and slash, yet the missing session is
    // reported first.
    c.read(currentClientIdProvider.notifier()).set(u"Plant.7/x"_s);
    runPendingTurns();
    EXPECT_EQ(outcome(), u"Not authenticated — live updates need a session"_s);
    token = u"t"_s;
    // Setting the variable is not enough: the provider keeps its old value until it is
    // invalidated.
    c.invalidate(sessionIdTokenProvider);
    runPendingTurns();
    // A slug that is no DNS label gets no address, so the token goes nowhere.
    EXPECT_EQ(outcome(), u"No live endpoint for this site"_s);
    c.read(currentClientIdProvider.notifier()).set(u"plant-7"_s);
    runPendingTurns();
    // The lookup is the last step, reached now that the site, the session and the address pass.
    // Its id 2.0 gives the leading 2 of the channel.
    server.enqueue("GET", u"/grafana/plant-7/api/org"_s, ScriptedResponse{200, {}, R"({"id":2.0})"});
    const QString made = outcome();
    // Only the site's label at the start and the path at the end are checked; the domain between
    // them is left open.
    EXPECT_TRUE(made.startsWith(u"2/plugin/fernlo-app/dashboard-changes @wss://plant-7."_s)) << made.toStdString();
    EXPECT_TRUE(made.endsWith(u"/api/live/ws"_s)) << made.toStdString();
}

TEST_F(OrgIdTest, NeedsANumericId)
{
    // JSON does not tell 2.0 from 2, so a whole number written with a fraction is accepted.
    EXPECT_EQ(lookup(R"({"id":2.0,"name":"Main"})"), u"2"_s);
    // A number in quotes is refused, not converted, and an array, having no id at all, fails with
    // the same message.
    EXPECT_EQ(lookup(R"({"id":"1"})"), uR"(GET /api/org did not return a numeric "id" @/api/org)"_s);
    EXPECT_EQ(lookup(R"([])"), uR"(GET /api/org did not return a numeric "id" @/api/org)"_s);
}

} // namespace
