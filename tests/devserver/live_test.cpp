// The demo sites' live connections on the dev backend, reached by the app's
// own data socket and dashboard-change feed over TLS: pushes for watched
// keys, the change notice of a touched dashboard, and refused handshakes.
#include "demosite.h"
#include "liveroutes.h"
#include "siteroutes.h"

#include "core/kernel/async.h"
#include "core/network/devtrust.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/socket/dashboardchangefeed.h"
#include "data/sitedata/socket/datasocket.h"

#include "devbackendtest.h"

#include <QJsonArray>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::spinFor;
using korvo::testing::spinUntil;

namespace {

class DevBackendLive : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        live = std::make_unique<dev::LiveRoutes>(backend, *identity, time, time);
        routes = std::make_unique<dev::SiteRoutes>(backend, *identity, live.get());
        listen();
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        token = idTokenOf(demo.email);
    }
    void TearDown() override
    {
        subs.clear();
        if (socket)
            fireAndForget(socket->disconnect(), u"test"_s);
        if (feed)
            fireAndForget(feed->disconnect(), u"test"_s);
        spinFor(30);
    }
    korvo::test::DevAnswer withBearer(const QByteArray &method, const QString &path, const QByteArray &body = {})
    {
        return send(method, path, {{"Authorization", "Bearer " + token}}, body);
    }
    // The key of one answered query of the site.
    QString answeredKey(const QString &slug)
    {
        const qint64 to = time.nowUtc().toMSecsSinceEpoch();
        const QJsonObject request{{u"from"_s, QString::number(to - 3'600'000)},
                                  {u"to"_s, QString::number(to)},
                                  {u"queries"_s, QJsonArray{QJsonObject{{u"refId"_s, u"A"_s},
                                                                        {u"rawSql"_s, u"SELECT value FROM t WHERE tag = 'filter.f1.dp'"_s},
                                                                        {u"format"_s, u"table"_s}}}}};
        const auto answer = withBearer("POST", u"/grafana/%1/ds/batch"_s.arg(slug),
                                       QJsonDocument(QJsonObject{{u"requests"_s, QJsonArray{request}}}).toJson());
        return answer.body[u"results"_s][0][u"cacheKey"_s].toString();
    }
    std::shared_ptr<TolvanDataSocket> openSocket(const QString &slug, const QByteArray &bearer)
    {
        auto made = TolvanDataSocket::create(
            u"wss://127.0.0.1:%1/ws/data/%2"_s.arg(port).arg(slug),
            [bearer]() -> QCoro::Task<QString> { co_return QString::fromLatin1(bearer); }, timers);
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
    QList<bool> states;
    QList<DataSocketEvent> events;
};

TEST_F(DevBackendLive, TheDataSocketPushesWatchedKeys)
{
    const QString key = answeredKey(u"north-basin"_s);
    ASSERT_TRUE(key.startsWith(u"north-basin:"_s));
    socket = openSocket(u"north-basin"_s, token);
    ASSERT_TRUE(spinUntil([&] { return socket->isConnected() && live->dataClients() == 1; }));
    socket->sendWatch({key, u"south-works:0123"_s});
    spinFor(50);

    time.advance(dev::LiveRoutes::defaultPushIntervalMs);
    ASSERT_TRUE(spinUntil([&] { return !events.isEmpty(); }));
    const auto *data = std::get_if<DataEvent>(&events.first().kind);
    ASSERT_NE(data, nullptr) << events.first().toString().toStdString();
    EXPECT_EQ(data->key, key);
    EXPECT_EQ(data->seq, 1);
    const QList<DataFrame> frames = parseGrafanaFrames(data->response);
    ASSERT_EQ(frames.size(), 1);

    // Unwatched: a keep-alive instead.
    socket->sendUnwatch({key});
    spinFor(50);
    time.advance(dev::LiveRoutes::defaultPushIntervalMs);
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
    ASSERT_TRUE(spinUntil([&] { return states.count(false) >= 2; }));
    EXPECT_EQ(live->dataClients(), 0);
    fireAndForget(other->disconnect(), u"test"_s);
}

TEST_F(DevBackendLive, ATouchedDashboardIsAnnounced)
{
    const auto org = withBearer("GET", u"/grafana/north-basin/api/org"_s);
    ASSERT_EQ(org.status, 200);
    EXPECT_EQ(org.body[u"id"_s].toInt(), 1);

    feed = GrafanaLiveChangeFeed::create(
        [this]() -> HandshakeHeaders { return {{"X-JWT-Assertion", token}}; }, org.body[u"id"_s].toInt(),
        u"wss://127.0.0.1:%1/grafana/north-basin/api/live/ws"_s.arg(port),
        [this](const QUrl &address, LiveChannelSettings settings) {
            return LiveChannelClient::create(address, std::move(settings), timers);
        });
    QStringList changes;
    subs.push_back(feed->changes().listen([&](const DashboardChangeEvent &event) { changes.append(event.toString()); }));
    const Future<void> connected = Future<void>::fromTask(feed->connect());
    ASSERT_TRUE(spinUntil([&] { return connected.isSettled(); }));
    ASSERT_TRUE(connected.hasValue());
    EXPECT_EQ(live->liveClients(), 1);

    const auto touched = withBearer("POST", u"/dev/dashboards/north-basin/%1/touch"_s.arg(QLatin1String(dev::demoOverviewUid)));
    ASSERT_EQ(touched.status, 200);
    EXPECT_EQ(touched.body[u"version"_s].toInt(), 13);
    ASSERT_TRUE(spinUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes, QStringList{u"DashboardChangeEvent(updated, plant-overview, v13)"_s});
    const auto dashboard = withBearer("GET", u"/grafana/north-basin/api/dashboards/uid/plant-overview"_s);
    EXPECT_EQ(dashboard.body[u"dashboard"_s][u"version"_s].toInt(), 13);

    // Without a role at the site: refused.
    const QByteArray managerToken = idTokenOf(manager.email);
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
    EXPECT_TRUE(connected.hasError());
    EXPECT_EQ(live->liveClients(), 0);
}

} // namespace
