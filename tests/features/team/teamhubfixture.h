#pragma once
// The team hub and partner screen in a window, over a fake backend on
// loopback that serves a realistic site team, its partners, the on-call
// board and summary; the clock is fixed and the router is a fake one.

#include "core/config/configproviders.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/clock.h"
#include "core/kernel/container.h"
#include "core/network/clients/httpclientproviders.h"
#include "data/sites/activesiteprovider.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/effectiveidentity.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "router/fakerouterenvironment.h"
#include "settle/settle.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

namespace korvo::test {

using namespace Qt::StringLiterals;

inline const QDateTime kHubNow(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);

// A water works team: a client admin, two managers, three operators (one
// disabled, one invited), a partner's engineer and a Brenwick Controls
// staff member; Ana is the viewer.
inline constexpr char kSiteTeamJson[] = R"([
  {"username": "ana", "email": "ana.ortiz@northbasin.example", "name": "Ana Ortiz", "role": "client_admin",
   "state": "active", "credential": "active", "last_seen": "2026-11-04T14:58:00Z"},
  {"username": "ben", "email": "ben.kruger@northbasin.example", "name": "Ben Kruger", "role": "manager",
   "state": "active", "last_seen": "2026-11-04T11:10:00Z"},
  {"username": "chloe", "email": "chloe.dubois@northbasin.example", "name": "Chloé Dubois", "role": "manager",
   "state": "reset_required", "last_seen": "2026-11-02T09:00:00Z"},
  {"username": "dev", "email": "dev.patel@northbasin.example", "name": "Dev Patel", "role": "operator",
   "state": "active", "last_seen": "2026-11-04T14:40:00Z"},
  {"username": "emma", "email": "emma.lind@northbasin.example", "role": "operator", "state": "invited",
   "invited_at": "2026-11-01T08:00:00Z"},
  {"username": "finn", "email": "finn.ode@northbasin.example", "name": "Finn Ode", "role": "operator",
   "state": "disabled", "enabled": false},
  {"username": "gus", "email": "gus.hale@hollis.example", "name": "Gus Hale", "role": "manager", "origin": "partner",
   "origin_label": "Hollis Water Services", "state": "active", "last_seen": "2026-11-03T16:30:00Z"},
  {"username": "ines", "email": "ines.berg@brenwick.example", "name": "Ines Berg", "role": "client_admin",
   "origin": "staff", "origin_label": "Brenwick Controls", "state": "active"}
])";

inline constexpr char kPartnersJson[] = R"([
  {"slug": "hollis", "name": "Hollis Water Services",
   "sites": [{"slug": "nb", "name": "North Basin Water Works"}, {"slug": "sw", "name": "South Works"}]}
])";

// Ben and Dev on call; Dev cannot be alerted; one policy of two steps.
inline constexpr char kHubBoardJson[] = R"({
  "clientId": "nb", "unknown": false, "asOf": 1793890800, "days": 14, "siteReachable": true,
  "people": [
    {"goalertUserId": "u-ben", "label": "Ben Kruger", "email": "ben.kruger@northbasin.example", "reachable": true,
     "onCall": true, "channels": ["sms", "push"]},
    {"goalertUserId": "u-dev", "label": "Dev Patel", "email": "dev.patel@northbasin.example", "reachable": false,
     "onCall": true, "channels": []}
  ],
  "schedules": [], "rotations": [],
  "chain": {"policies": [{"id": "p1", "name": "Plant", "fingerprint": "fp-1",
    "steps": [{"id": "s1", "delayMinutes": 0, "targets": []}, {"id": "s2", "delayMinutes": 15, "targets": []}]}]}
})";

inline constexpr char kHubSummaryJson[] = R"({
  "clientId": "nb", "unknown": false, "asOf": 1793890800, "onCallCount": 2, "siteReachable": true,
  "people": [
    {"email": "ben.kruger@northbasin.example", "onCall": true, "reachable": true, "channels": ["sms"]},
    {"email": "dev.patel@northbasin.example", "onCall": true, "reachable": false, "channels": []},
    {"email": "ana.ortiz@northbasin.example", "onCall": false, "reachable": true, "channels": ["voice"]}
  ]
})";

inline FlClaims claimsAt(const QString &site, FlRole role)
{
    FlClaims claims;
    claims.roles = {{site, role}};
    return claims;
}

class TeamScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        serveTeam(200, kSiteTeamJson);
        server.on("GET", u"/partners"_s, korvo::testing::always(200, kPartnersJson));
        server.on("GET", u"/clients/nb/oncall/board"_s, korvo::testing::always(200, kHubBoardJson));
        server.on("GET", u"/clients/nb/oncall"_s, korvo::testing::always(200, kHubSummaryJson));
        state->snapshot = routing::test::signedIn();
        routing::RouterView::attachRouter(&qml.engine, &router);
        qml.settler = [] { (void)korvo::testing::settleUntilQuiet(); };
    }
    // What the test started ends with it: its reads and writes finish while
    // the window stands, then the screen and the container go and what that
    // ends runs out before the server and the next test.
    void TearDown() override
    {
        server.setHoldAnswers(false);
        server.releaseHeld();
        settle();
        qml.clear();
        settle();
        routing::RouterView::attachRouter(&qml.engine, nullptr);
        attachContainer(&qml.engine, nullptr);
        if (container)
            container->dispose();
        settle();
    }

    // The screens' clock; a test may let it follow a virtual clock.
    std::function<QDateTime()> hubNow = [] { return kHubNow; };

    void serveTeam(int status, const QByteArray &body)
    {
        server.on("GET", u"/clients/nb/team"_s, korvo::testing::always(status, body));
    }

    void makeContainer(std::optional<FlClaims> claims, std::optional<QString> site = u"nb"_s)
    {
        http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000}, {}, defaultTimerFactory());
        EffectiveIdentity me{u"ana.ortiz@northbasin.example"_s, u"Ana Ortiz"_s, u"ana"_s};
        std::vector<Override> overrides{
            overrideWithValue(tolvanHttpProvider, http),
            overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"North Basin Water Works"_s, u"nb"_s})),
            overrideWithValue(realClaimsProvider, claims),
            overrideWithValue(effectiveIdentityProvider, std::optional<EffectiveIdentity>(me)),
            overrideWithValue(freshnessClockProvider, std::function<QDateTime()>([this] { return hubNow(); })),
        };
        overrides.insert(overrides.end(), extraOverrides.begin(), extraOverrides.end());
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        container->read(currentClientIdProvider.notifier()).set(site);
        attachContainer(&qml.engine, container.get());
    }

    QQuickItem *showHub(int width, const QString &tab = u"people"_s, int height = 1000)
    {
        router.go(tab == u"people"_s ? u"/team"_s : tab == u"onCall"_s ? u"/team?tab=oncall"_s : u"/team?tab=escalation"_s);
        QQuickItem *screen = qml.show(QUrl(u"qrc:/qt/qml/Korvo/Team/ManageTeamScreen.qml"_s), QSize(width, height),
                                      {{u"tab"_s, tab}});
        settle();
        return screen;
    }
    // Until no read, write or queued turn is left.
    static void settle() { (void)korvo::testing::settleUntilQuiet(); }
    // Until `done` holds, then until what it set off (a focus moved on the
    // next turn, a read) has run out too.
    static bool settledUntil(const std::function<bool()> &done, const QString &what,
                             int boundMs = korvo::testing::settleBoundMs)
    {
        const bool held = korvo::testing::waitUntil(done, what, boundMs);
        settle();
        return held;
    }
    [[nodiscard]] int requestsTo(const QString &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    korvo::testing::FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<routing::test::FakeState> state = std::make_shared<routing::test::FakeState>();
    routing::AppRouter router{std::make_unique<routing::test::FakeRouterEnvironment>(state)};
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Put into the next container made besides the fixture's own.
    std::vector<Override> extraOverrides;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace korvo::test
