// The demo sites' live connections on the dev backend, reached by the app's
// own data socket and dashboard-change feed over TLS: pushes for watched
// keys, the change notice of a touched dashboard, refused handshakes, and a
// restart that forgets the sign-in under an open app.
#include "demosite.h"
#include "liveroutes.h"
#include "siteroutes.h"

#include "core/kernel/async.h"
#include "core/network/appexception.h"
#include "core/network/authtokencontroller.h"
#include "core/network/devtrust.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/socket/dashboardchangefeed.h"
#include "data/sitedata/socket/datasocket.h"

#include "devbackendtest.h"

#include <QJsonArray>
#include <QWebSocket>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::spinUntil;

namespace {

// The app's session as far as the socket uses it: a token, a renewal (at
// the dev identity provider: an empty answer is a refusal), and a sign-out.
class DevSession final : public AuthTokenController {
public:
    // `renew` stands in for the refresh request: it returns a new ID token, or an empty array when
    // the provider refuses.
    DevSession(QByteArray idToken, std::function<QByteArray()> renew)
        : m_id(std::move(idToken)), m_renew(std::move(renew))
    {
    }
    QCoro::Task<QString> getIdToken() override
    {
        // The token is empty once forceLogout() has run, so a later attempt to connect with this
        // session fails here instead of sending an empty bearer. As this is a coroutine, the
        // exception reaches whoever awaits the task.
        if (m_id.isEmpty())
            throw AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
        co_return QString::fromLatin1(m_id);
    }
    QCoro::Task<QString> forceRefresh() override
    {
        // Counted before the provider is asked, so a refused renewal counts as well. After a
        // refusal m_id keeps the old token until someone signs the session out.
        ++renewals;
        const QByteArray renewed = m_renew();
        if (renewed.isEmpty())
            throw AuthException(u"Token refresh failed"_s, AuthFailureReason::refreshFailed);
        m_id = renewed;
        co_return QString::fromLatin1(m_id);
    }
    QCoro::Task<> forceLogout() override
    {
        ++signOuts;
        m_id.clear();
        co_return;
    }
    int renewals = 0;
    int signOuts = 0;

private:
    QByteArray m_id;
    std::function<QByteArray()> m_renew;
};

// Two clocks are at work and move separately: `time` drives the backend, including its push
// interval, while `timers` drives the delays of the app's sockets. Neither moves unless a test
// advances it.
class DevBackendLive : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        // The live routes come first because the site routes keep company with them through a
        // plain pointer. Both have to exist before listen() opens the port, and the folder's CA
        // has to be trusted before a test opens a TLS connection.
        live = std::make_unique<dev::LiveRoutes>(backend, *identity, time, time);
        routes = std::make_unique<dev::SiteRoutes>(backend, *identity, live.get());
        listen();
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        token = idTokenOf(demo.email);
    }
    void TearDown() override
    {
        // Listeners go before the sockets close. The dashboard test's listener writes to a list
        // local to the test body, which is already gone here.
        subs.clear();
        if (socket)
            fireAndForget(socket->disconnect(), u"test"_s);
        if (feed)
            fireAndForget(feed->disconnect(), u"test"_s);
        // The backend sees each socket go before it goes itself.
        korvo::testing::waitUntil([&] {
            // The disconnects above are started without being awaited, so this waits until both
            // ends agree: no data or live client at the backend, and no connection on the app's
            // side.
            return live->dataClients() == 0 && live->liveClients() == 0 && !(socket && socket->isConnected());
        }, u"the sockets to close"_s);
        DevBackendTest::TearDown();
    }
    korvo::test::DevAnswer withBearer(const QByteArray &method, const QString &path, const QByteArray &body = {})
    {
        return send(method, path, {{"Authorization", "Bearer " + token}}, body);
    }
    // The key of one answered query of the site.
    QString answeredKey(const QString &slug)
    {
        // The query covers the last hour: 3'600'000 ms before the backend's current time up to
        // that time. Both ends travel as decimal strings of milliseconds.
        const qint64 to = time.nowUtc().toMSecsSinceEpoch();
        const QJsonObject request{{u"from"_s, QString::number(to - 3'600'000)},
                                  {u"to"_s, QString::number(to)},
                                  {u"queries"_s, QJsonArray{QJsonObject{{u"refId"_s, u"A"_s},
                                                                        {u"rawSql"_s, u"SELECT value FROM t WHERE tag = 'filter.f1.dp'"_s},
                                                                        {u"format"_s, u"table"_s}}}}};
        const auto answer = withBearer("POST", u"/grafana/%1/ds/batch"_s.arg(slug),
                                       QJsonDocument(QJsonObject{{u"requests"_s, QJsonArray{request}}}).toJson());
        // One request was sent, so its result is at index 0. If the answer has no such entry, the
        // JSON lookups yield an empty string, which the caller's prefix check turns into a
        // failure.
        return answer.body[u"results"_s][0][u"cacheKey"_s].toString();
    }
    std::shared_ptr<TolvanDataSocket> openSocket(const QString &slug, const QByteArray &bearer,
                                                 std::shared_ptr<AuthTokenController> session = nullptr)
    {
        // This local hides the fixture's `token`. Without a session the getter hands out the same
        // bearer at every call.
        TolvanDataSocket::TokenGetter token = [bearer]() -> QCoro::Task<QString> { co_return QString::fromLatin1(bearer); };
        // With a session, `bearer` is unused and each call asks the session again, so a token
        // replaced by forceRefresh() is picked up by the next call.
        if (session)
            token = [session] { return session->getIdToken(); };
        auto made = TolvanDataSocket::create(u"wss://127.0.0.1:%1/ws/data/%2"_s.arg(port).arg(slug), std::move(token),
                                             timers, connectDataChannel,
                                             DataSocketSettings{dev::LiveRoutes::defaultPushIntervalMs, session});
        // Both listeners are attached before connect() starts, so the first state change is
        // recorded too. connect() is not awaited; callers spin on the outcome they expect.
        subs.push_back(made->connectionState().listen([this](const bool &up) { states.append(up); }));
        subs.push_back(made->events().listen([this](const DataSocketEvent &event) { events.append(event); }));
        fireAndForget(made->connect(), u"test"_s);
        return made;
    }

    std::unique_ptr<dev::LiveRoutes> live;
    std::unique_ptr<dev::SiteRoutes> routes;
    QByteArray token;
    std::shared_ptr<korvo::testing::VirtualClock> timers = std::make_shared<korvo::testing::VirtualClock>();
    std::shared_ptr<TolvanDataSocket> socket;
    std::shared_ptr<GrafanaLiveChangeFeed> feed;
    std::vector<LiveSubscription> subs;
    // Both lists gather the reports of every socket opened through openSocket() in a test, in
    // order of arrival, and are not emptied between sockets.
    QList<bool> states;
    QList<DataSocketEvent> events;
};

TEST_F(DevBackendLive, TheDataSocketPushesWatchedKeys)
{
    const QString key = answeredKey(u"north-basin"_s);
    ASSERT_TRUE(key.startsWith(u"north-basin:"_s));
    socket = openSocket(u"north-basin"_s, token);
    // The two ends learn of the connection at different moments, so the test waits for both before
    // it sends a watch.
    ASSERT_TRUE(spinUntil([&] { return socket->isConnected() && live->dataClients() == 1; }));
    socket->sendWatch({key, u"south-works:0123"_s});
    // Another site's key is not taken.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return live->watchedKeys() == 1; }, u"the watch"_s));

    // One full interval on the backend's clock makes a push due without any real waiting.
    time.advance(dev::LiveRoutes::defaultPushIntervalMs);
    ASSERT_TRUE(spinUntil([&] { return !events.isEmpty(); }));
    const auto *data = std::get_if<DataEvent>(&events.first().kind);
    ASSERT_NE(data, nullptr) << events.first().toString().toStdString();
    EXPECT_EQ(data->key, key);
    // The first push for a watched key carries sequence number 1.
    EXPECT_EQ(data->seq, 1);
    // The pushed response goes through the app's own frame parser; the single query behind the key
    // yields a single frame.
    const QList<DataFrame> frames = parseGrafanaFrames(data->response);
    ASSERT_EQ(frames.size(), 1);

    // Unwatched: a keep-alive instead.
    socket->sendUnwatch({key});
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return live->watchedKeys() == 0; }, u"the unwatch"_s));
    time.advance(dev::LiveRoutes::defaultPushIntervalMs);
    // The data event from before stays at index 0, so the keep-alive is the second entry.
    ASSERT_TRUE(spinUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events.at(1), pingEvent);
}

TEST_F(DevBackendLive, RefusesSocketsWithoutAccess)
{
    socket = openSocket(u"north-basin"_s, "not-a-token");
    ASSERT_TRUE(spinUntil([&] { return states.contains(false); }));
    EXPECT_EQ(live->dataClients(), 0);
    const QByteArray managerToken = idTokenOf(manager.email); // a role at north-basin only
    auto other = openSocket(u"south-works"_s, managerToken);
    // `states` still holds the first socket's false, hence two. `timers` stands still in this
    // test, so a delayed reconnect does not come due meanwhile.
    ASSERT_TRUE(spinUntil([&] { return states.count(false) >= 2; }));
    EXPECT_EQ(live->dataClients(), 0);
    // TearDown() closes just the socket held in the fixture, so this local one has to be
    // disconnected here.
    fireAndForget(other->disconnect(), u"test"_s);

    // Refused at the upgrade itself: 401 for an unknown token, 403 for a site
    // without a role.
    const auto upgradeError = [this](const QString &slug, const QByteArray &bearer) {
        // The data socket reports no more than up or down, so a plain WebSocket is used to read
        // the HTTP status from its error text.
        QWebSocket client;
        QNetworkRequest request(QUrl(u"wss://127.0.0.1:%1/ws/data/%2"_s.arg(port).arg(slug)));
        request.setRawHeader("Authorization", "Bearer " + bearer);
        QString error;
        QObject::connect(&client, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), &client, [&] {
            // Keeps the first error, so a later one cannot replace the text that names the status.
            if (error.isEmpty())
                error = client.errorString();
        });
        client.open(request);
        EXPECT_TRUE(spinUntil([&] { return !error.isEmpty(); }));
        return error;
    };
    EXPECT_TRUE(upgradeError(u"north-basin"_s, "not-a-token").contains(u"status code: 401"_s));
    // The manager's token is valid, so the refusal is about the site and not about the sign-in.
    EXPECT_TRUE(upgradeError(u"south-works"_s, managerToken).contains(u"status code: 403"_s));
}

TEST_F(DevBackendLive, ARestartThatForgotTheSignInRenewsOnceThenSignsOut)
{
    // The sign-in was made before the restart: another key signed its token
    // and the new identity provider knows none of its refresh tokens.
    dev::IdentityServer before(dev::IdentityServer::Settings{.host = u"127.0.0.1"_s}, tls, time);
    ASSERT_TRUE(before.start(0));
    dev::addDemoPeople(before, demo, manager);
    const QString refresh = before.pool().issueRefreshToken(demo.email);
    // The same refresh token is used at both providers: `before` turns it into the ID token the
    // session starts with, while `identity` does not know it and gives an empty answer. The old
    // token is refused, forceRefresh() counts one renewal and throws, and forceLogout() then
    // clears the token, which gives renewals 1 and signOuts 1.
    auto session = std::make_shared<DevSession>(renewedIdToken(before, refresh),
                                                [this, refresh] { return renewedIdToken(*identity, refresh); });
    socket = openSocket(u"north-basin"_s, {}, session);
    ASSERT_TRUE(spinUntil([&] { return session->signOuts == 1; }));
    // Past any reconnect delay: no further attempt.
    korvo::testing::settleUntilQuiet();
    // One hour on the sockets' clock. Settling first lets pending work arm its timers, and
    // settling again lets whatever the jump set off show itself before the counts are checked.
    timers->advance(60 * 60'000);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(session->renewals, 1);
    EXPECT_FALSE(socket->isConnected());
    EXPECT_FALSE(socket->reconnectPending()) << "signed out: no further attempt";
    EXPECT_EQ(live->dataClients(), 0);

    // Signed in again at the running backend: the socket is taken.
    auto again = std::make_shared<DevSession>(idTokenOf(demo.email), [] { return QByteArray(); });
    // The old socket's listeners are dropped first, so its closing does not mix with the new
    // socket's records.
    subs.clear();
    fireAndForget(socket->disconnect(), u"test"_s);
    socket = openSocket(u"north-basin"_s, {}, again);
    ASSERT_TRUE(spinUntil([&] { return socket->isConnected() && live->dataClients() == 1; }));
    EXPECT_EQ(again->renewals, 0);
    time.advance(dev::LiveRoutes::defaultPushIntervalMs);
    ASSERT_TRUE(spinUntil([&] { return !events.isEmpty(); }));
    // Nothing is watched on this socket, so the interval brings a keep-alive and no data.
    EXPECT_EQ(events.last(), pingEvent);
}

TEST_F(DevBackendLive, ATouchedDashboardIsAnnounced)
{
    const auto org = withBearer("GET", u"/grafana/north-basin/api/org"_s);
    ASSERT_EQ(org.status, 200);
    EXPECT_EQ(org.body[u"id"_s].toInt(), 1);

    // This handshake carries the token in its own header instead of as a bearer. The feed gets the
    // organisation id the backend has just reported, and the factory ties its channel to the
    // virtual `timers`.
    feed = GrafanaLiveChangeFeed::create(
        [this]() -> HandshakeHeaders { return {{"X-JWT-Assertion", token}}; }, org.body[u"id"_s].toInt(),
        u"wss://127.0.0.1:%1/grafana/north-basin/api/live/ws"_s.arg(port),
        [this](const QUrl &address, LiveChannelSettings settings) {
            return LiveChannelClient::create(address, std::move(settings), timers);
        });
    QStringList changes;
    subs.push_back(feed->changes().listen([&](const DashboardChangeEvent &event) { changes.append(event.toString()); }));
    // Wrapping the task in a Future lets the test poll it: settled covers success and failure
    // alike, so hasValue() is checked separately.
    const Future<void> connected = Future<void>::fromTask(feed->connect());
    ASSERT_TRUE(spinUntil([&] { return connected.isSettled(); }));
    ASSERT_TRUE(connected.hasValue());
    EXPECT_EQ(live->liveClients(), 1);

    const auto touched = withBearer("POST", u"/dev/dashboards/north-basin/%1/touch"_s.arg(QLatin1String(dev::demoOverviewUid)));
    ASSERT_EQ(touched.status, 200);
    // The touch answer, the announced event and the dashboard read afterwards must all name
    // version 13.
    EXPECT_EQ(touched.body[u"version"_s].toInt(), 13);
    ASSERT_TRUE(spinUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes, QStringList{u"DashboardChangeEvent(updated, plant-overview, v13)"_s});
    const auto dashboard = withBearer("GET", u"/grafana/north-basin/api/dashboards/uid/plant-overview"_s);
    EXPECT_EQ(dashboard.body[u"dashboard"_s][u"version"_s].toInt(), 13);

    // Without a role at the site: refused.
    const QByteArray managerToken = idTokenOf(manager.email);
    // Calls send() directly because withBearer() would attach the demo user's token.
    EXPECT_EQ(send("POST", u"/dev/dashboards/south-works/plant-overview/touch"_s, {{"Authorization", "Bearer " + managerToken}}).status, 403);
}

TEST_F(DevBackendLive, RefusesALiveHandshakeWithoutAValidToken)
{
    feed = GrafanaLiveChangeFeed::create([]() -> HandshakeHeaders { return {{"X-JWT-Assertion", "forged"}}; }, 1,
                                         u"wss://127.0.0.1:%1/grafana/north-basin/api/live/ws"_s.arg(port),
                                         [this](const QUrl &address, LiveChannelSettings settings) {
                                             return LiveChannelClient::create(address, std::move(settings), timers);
                                         });
    const Future<void> connected = Future<void>::fromTask(feed->connect());
    ASSERT_TRUE(spinUntil([&] { return connected.isSettled(); }));
    // A refusal reaches the app as a failed connect(), not as one that stays pending, and the
    // backend counts no client for it.
    EXPECT_TRUE(connected.hasError());
    EXPECT_EQ(live->liveClients(), 0);
}

} // namespace
