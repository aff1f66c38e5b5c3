// The dev backend's own-alert routes against the app's own clients over TLS:
// the alert socket (its bearer checked, the store's changes pushed only to
// users of the site), /me/alerts, the mutes and the paged history.
#include "demoalerts.h"
#include "liveroutes.h"
#include "myalertroutes.h"

#include "bearerinterceptor.h"
#include "devbackendtest.h"

#include "core/kernel/async.h"
#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertmutes.h"
#include "data/alerts/alertsocket.h"
#include "http/taskfailure.h"

#include <algorithm>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;
using korvo::testing::spinUntil;

namespace {

// Runs the own-alert routes over TLS while the tests change the alert store directly, then reads
// the outcome back through the app's socket, history and mute clients. The fixture builds the
// routes, listens and trusts the CA before a test opens a client, because clients need the port
// and the certificate. Store and routes share the test clock `time`, while the app sockets run on
// a separate virtual clock. Every alert is raised from the same spec, so events differ only in
// site, id and kind.
dev::DemoAlertSpec pumpSpec()
{
    // The third text comes back as the event's summary, so the strings expected from the sockets
    // end in it.
    return {u"Pump trip"_s, u"critical"_s, u"Pump P-101 tripped"_s, u"P-101"_s, u"plant-overview"_s, 4};
}

class DevBackendMyAlerts : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        live = std::make_unique<dev::LiveRoutes>(backend, *identity, time, time);
        routes = std::make_unique<dev::MyAlertRoutes>(backend, *identity, store, *live);
        listen();
        // The app's clients check the backend's certificate against this CA. A failed ASSERT here
        // makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        token = idTokenOf(demo.email);
        managerToken = idTokenOf(manager.email);
    }
    void TearDown() override
    {
        // The listeners write into lists local to the test body, which are gone by now, so they
        // are dropped before the event loop runs again below.
        subs.clear();
        // The disconnects are only started here; the wait below lets them finish.
        for (const auto &socket : sockets)
            fireAndForget(socket->disconnect(), u"test"_s);
        // The backend sees each socket go before it goes itself.
        korvo::testing::waitUntil([&] {
            return routes->socketClients() == 0
                   && std::none_of(sockets.begin(), sockets.end(), [](const auto &s) { return s->isConnected(); });
        }, u"the sockets to close"_s);
        DevBackendTest::TearDown();
    }
    std::shared_ptr<HttpClient> clientFor(const QByteArray &bearer)
    {
        return HttpClient::create(u"https://127.0.0.1:%1"_s.arg(port), {10'000, 10'000, 10'000},
                                  {std::make_shared<korvo::test::BearerInterceptor>(bearer)}, defaultTimerFactory());
    }
    // Returns while the connection is still being made, so callers wait for isConnected(). `into`
    // is held by reference and must outlive the subscription kept in `subs`.
    std::shared_ptr<TolvanAlertSocket> openSocket(const QByteArray &bearer, QStringList &into)
    {
        auto socket = TolvanAlertSocket::create(
            alertsWsUrl(u"https://127.0.0.1:%1/"_s.arg(port)),
            [bearer]() -> QCoro::Task<QString> { co_return QString::fromLatin1(bearer); }, timers);
        // Listening starts before connect(), so no early event is missed.
        subs.push_back(socket->events().listen([&into](const AlertSocketEvent &event) {
            into << event.toString() + u' ' + event.summary;
        }));
        fireAndForget(socket->connect(), u"test"_s);
        sockets.push_back(socket);
        return socket;
    }

    // Declared before `live` and `routes`, which use it: members are destroyed in reverse order,
    // so the routes go first and the store last.
    dev::DemoAlertStore store{time};
    std::unique_ptr<dev::LiveRoutes> live;
    std::unique_ptr<dev::MyAlertRoutes> routes;
    QByteArray token;
    QByteArray managerToken;
    // Nothing here advances this clock, so a reconnect scheduled on it stays pending instead of
    // firing. The refused socket can therefore be seen waiting.
    std::shared_ptr<korvo::testing::VirtualClock> timers = std::make_shared<korvo::testing::VirtualClock>();
    std::vector<std::shared_ptr<TolvanAlertSocket>> sockets;
    std::vector<LiveSubscription> subs;
};

TEST_F(DevBackendMyAlerts, TheAlertSocketChecksTheBearerAndPushesChangesToTheSitesUsers)
{
    QStringList refused;
    const auto stranger = openSocket("not-a-token", refused);
    QStringList demoEvents;
    QStringList managerEvents;
    const auto demoSocket = openSocket(token, demoEvents);
    const auto managerSocket = openSocket(managerToken, managerEvents);
    // Both sockets must be up before the first raise, or an event could be missed and the counts
    // below fall short.
    ASSERT_TRUE(spinUntil([&] { return demoSocket->isConnected() && managerSocket->isConnected(); }));
    ASSERT_TRUE(spinUntil([&] { return stranger->reconnectPending(); }));
    EXPECT_FALSE(stranger->isConnected());
    // The refused socket is not counted as a client.
    EXPECT_EQ(routes->socketClients(), 2);

    // Four changes over two sites: the demo user holds both and gets 4 events, the manager holds
    // only north-basin and gets its raise and acknowledgement, 2 events.
    const dev::DemoAlert south = store.raise(u"south-works"_s, pumpSpec());
    const dev::DemoAlert north = store.raise(u"north-basin"_s, pumpSpec());
    ASSERT_TRUE(store.acknowledge(north.id, manager.email));
    ASSERT_TRUE(store.resolve(south.id));
    ASSERT_TRUE(spinUntil([&] { return demoEvents.size() >= 4 && managerEvents.size() >= 2; }));
    // A last alert at a site both hold: once it has reached both, whatever
    // was pushed before it has too (each socket keeps its order).
    const dev::DemoAlert last = store.raise(u"north-basin"_s, pumpSpec());
    const QString marker = u"AlertSocketEvent(created, north-basin:%1) Pump P-101 tripped"_s.arg(last.id);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return demoEvents.contains(marker) && managerEvents.contains(marker); },
                                          u"the last alert on both sockets"_s));
    // With the marker taken out, the lists hold only the four earlier changes, so an event pushed
    // to the wrong user would show.
    demoEvents.removeAll(marker);
    managerEvents.removeAll(marker);
    const QString n = QString::number(north.id);
    const QString s = QString::number(south.id);
    EXPECT_EQ(demoEvents, (QStringList{u"AlertSocketEvent(created, south-works:%1) Pump P-101 tripped"_s.arg(s),
                                       u"AlertSocketEvent(created, north-basin:%1) Pump P-101 tripped"_s.arg(n),
                                       u"AlertSocketEvent(acknowledged, north-basin:%1) Pump P-101 tripped"_s.arg(n),
                                       u"AlertSocketEvent(closed, south-works:%1) Pump P-101 tripped"_s.arg(s)}));
    EXPECT_EQ(managerEvents.size(), 2) << "only the sites the user holds a role at";
    EXPECT_TRUE(refused.isEmpty());
}

TEST_F(DevBackendMyAlerts, OpenAlertsMutesAndHistoryThroughTheAppsClients)
{
    const dev::DemoAlert first = store.raise(u"north-basin"_s, pumpSpec());
    // Moving the clock between changes gives each event its own time, which settles the order
    // checked by index below.
    time.advance(60'000);
    ASSERT_TRUE(store.acknowledge(first.id, manager.email));
    time.advance(60'000);
    ASSERT_TRUE(store.resolve(first.id));
    // Each round raises and resolves one alert, adding 240 events to the history but leaving
    // nothing open.
    for (int i = 0; i < 120; ++i) {
        time.advance(1000);
        const dev::DemoAlert more = store.raise(u"north-basin"_s, pumpSpec());
        time.advance(1000);
        ASSERT_TRUE(store.resolve(more.id));
    }
    const dev::DemoAlert standing = store.raise(u"north-basin"_s, pumpSpec());
    // Puts the standing alert's raise before the end of the history window, which is the current
    // time.
    time.advance(1000);

    const auto open = korvo::test::DevBackendTest::send("GET", u"/me/alerts"_s, {{"Authorization", "Bearer " + token}});
    ASSERT_EQ(open.status, 200);
    const QJsonArray alerts = open.body[u"alerts"_s].toArray();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0)[u"alertId"_s].toString(), QString::number(standing.id));
    EXPECT_EQ(korvo::test::DevBackendTest::send("GET", u"/me/alerts"_s, {}).status, 401);

    // 1 + 120 alerts fired and resolved, one acknowledged, one standing: 244 events.
    const auto backendClient = clientFor(token);
    TolvanAlertHistorySource history(backendClient, 10);
    const QDateTime now = time.nowUtc();
    // The window reaches back one day, while the clock has moved only 60 + 60 + 240 + 1 = 361
    // seconds since the first raise, so every event falls inside.
    const QList<AlertTimelineEvent> events = runTask(history.history(u"north-basin"_s, now.addSecs(-86400), now));
    ASSERT_EQ(events.size(), 244);
    EXPECT_EQ(events.at(0).kind, AlertTimelineKind::fired);
    EXPECT_EQ(events.at(1).kind, AlertTimelineKind::acknowledged);
    EXPECT_EQ(events.at(1).actor, std::optional(manager.email));
    // The store's resolve takes no user, and the app reads such an end as an automatic close.
    EXPECT_EQ(events.at(2).reason, std::optional(AlertResolveReason::autoClose));
    EXPECT_EQ(events.last().alertId, std::optional(QString::number(standing.id)));
    EXPECT_TRUE(korvo::testing::failureOf<HttpFailure>(history.history(u"elsewhere"_s, now.addSecs(-60), now)));

    TolvanAlertMuteSource mutes(backendClient);
    runTask(mutes.mute(AlertMuteScope::rule, u"Pump trip"_s, now.addSecs(3600)));
    // The slash checks that a key holding one comes back whole.
    runTask(mutes.mute(AlertMuteScope::equipment, u"P-101/a"_s, now.addSecs(60)));
    EXPECT_EQ(runTask(mutes.activeMutes()), (QSet<QString>{u"rule:Pump trip"_s, u"equipment:P-101/a"_s}));
    EXPECT_TRUE(runTask(TolvanAlertMuteSource(clientFor(managerToken)).activeMutes()).isEmpty()) << "mutes are per user";
    // 61 seconds outlast the 60-second equipment mute but not the rule mute of 3600 seconds.
    time.advance(61'000);
    EXPECT_EQ(runTask(mutes.activeMutes()), QSet<QString>{u"rule:Pump trip"_s}) << "an expired mute is gone";
    runTask(mutes.unmute(AlertMuteScope::rule, u"Pump trip"_s));
    EXPECT_TRUE(runTask(mutes.activeMutes()).isEmpty());
}

} // namespace
