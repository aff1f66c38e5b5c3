// The overview snapshot through the real site data stack against a loopback
// backend on the virtual clock: the site's list names the overview, the
// dashboard and the panels' queries come from the fake proxy, one query
// fails; then the connection goes, the window slides, and the overview
// stays on the copies this device keeps until the connection comes back.
#include "dashboard_state/overview/overviewsnapshot.h"

#include "auth/clientsteps.h"
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/clientsteps.h"
#include "core/storage/sqliteworker.h"
#include "data/sites/activesiteprovider.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "ui/appearance/appearanceproviders.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::answer;
using korvo::testing::RecordedRequest;
using korvo::testing::spinUntil;

namespace {

// Flow 1 above the rows; under "Clearwell" the level 2 (percentage steps on
// 0..5 m) of tank CW-1; under "Filters" filter F-1's headloss 3 (its query
// fails) and runtime 4 (primary).
constexpr auto scDashboardJson = R"({"uid":"plant-overview","title":"Plant overview","panels":[
  {"id":1,"type":"stat","title":"Raw water flow","gridPos":{"x":0,"y":0,"w":6,"h":4},
   "datasource":{"uid":"ds-1","type":"mysql"},"targets":[{"refId":"A","rawSql":"SELECT 1"}],
   "fieldConfig":{"defaults":{"unit":"suffix:L/min","decimals":0,"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":9000}]}},"overrides":[]}},
  {"id":10,"type":"row","title":"Clearwell","gridPos":{"x":0,"y":4,"w":24,"h":1}},
  {"id":2,"type":"gauge","title":"Level","gridPos":{"x":0,"y":5,"w":6,"h":4},
   "datasource":{"uid":"ds-1","type":"mysql"},"targets":[{"refId":"A","rawSql":"SELECT 2"}],
   "options":{"equipment":{"id":"CW-1","type":"tank","name":"Clearwell 1"}},
   "fieldConfig":{"defaults":{"unit":"suffix:m","decimals":2,"min":0,"max":5,"thresholds":{"mode":"percentage","steps":[
     {"color":"green","value":null},{"color":"orange","value":80},{"color":"red","value":90}]}},"overrides":[]}},
  {"id":11,"type":"row","title":"Filters","gridPos":{"x":0,"y":9,"w":24,"h":1}},
  {"id":3,"type":"stat","title":"Headloss","gridPos":{"x":0,"y":10,"w":6,"h":4},
   "datasource":{"uid":"ds-1","type":"mysql"},"targets":[{"refId":"A","rawSql":"SELECT 3"}],
   "options":{"equipment":{"id":"F-1","type":"filter","name":"Filter 1"}},
   "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[{"color":"green","value":null}]}},"overrides":[]}},
  {"id":4,"type":"stat","title":"Runtime","gridPos":{"x":6,"y":10,"w":6,"h":4},
   "datasource":{"uid":"ds-1","type":"mysql"},"targets":[{"refId":"A","rawSql":"SELECT 4"}],
   "options":{"equipment":{"id":"F-1","role":"primary"}},
   "fieldConfig":{"defaults":{"unit":"h","thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"orange","value":48}]}},"overrides":[]}}]})";

// Wires the provider container to a loopback server, a virtual clock, a connectivity switch and
// storage in a temporary directory. The test drives it from outside by changing the network and
// the clock, and looks at it through snapshot() and waitFor().
class OverviewScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fatal, since the routes and the base URL put into the config below are of no use without
        // a listening server.
        ASSERT_TRUE(server.listen());
        // The overviewUid answered here leads to the dashboard route below, so the two must name
        // the same uid. The "north" in the paths is the slug of the site set as active further
        // down.
        server.on("GET", u"/dashboards/north"_s, [](const RecordedRequest &) {
            return answer(200, R"({"overviewUid":"plant-overview","dashboards":[{"uid":"plant-overview","title":"Plant overview"}]})");
        });
        server.on("GET", u"/grafana/north/api/dashboards/uid/plant-overview"_s, [](const RecordedRequest &) {
            return answer(200, QByteArray(R"({"dashboard":)") + scDashboardJson + "}");
        });
        // Panel queries arrive here in batches. The handler captures the fixture because batch()
        // stamps its answers with the fixture's clock.
        server.on("POST", u"/grafana/north/ds/batch"_s, [this](const RecordedRequest &request) { return batch(request); });
        clock->installAsDefault();
        const std::shared_ptr<const AppConfig> config =
            std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s);
        // A member cannot be captured by copy under its own name. The local shared pointer gives
        // the lambda below its own share of the clock.
        auto clockRef = clock;
        // The access token and the connectivity are fakes, while preferences and the cache
        // database are real files in the temporary directory. The network object is passed in as a
        // shared pointer, so a later network->change() reaches the service the providers use. The
        // time range and the clock override run on the same virtual clock, so advancing it moves
        // both.
        std::vector<Override> overrides{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s))),
            overrideWithValue(authTokenControllerProvider,
                              std::shared_ptr<AuthTokenController>(
                                  std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s))),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
            overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"North basin"_s, u"north"_s})),
            overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
            overrideWithValue(timeRangeClockProvider,
                              std::function<QDateTime()>([clockRef] { return clockRef->nowUtc().toLocalTime(); })),
            overrideClock(clock),
        };
        for (Override &step : korvo::testing::featureClientSteps())
            overrides.push_back(std::move(step));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // The callback does nothing; what matters is the subscription, which stays held in watch
        // from here to TearDown while the tests read the same provider.
        watch = container->listen(overviewSnapshotProvider, [](const std::optional<OverviewSnapshot> &) {});
    }
    void TearDown() override
    {
        // The order matters: first the subscription goes, then the container is disposed, then
        // work still under way settles while the container object exists, and then it is
        // destroyed. The null check covers a SetUp that stopped at its fatal assertion, since
        // TearDown runs even then.
        watch = {};
        if (container)
            container->dispose();
        korvo::testing::settleUntilQuiet();
        container.reset();
        // Comes before the fixture's members are destroyed, because the temporary directory
        // holding the database file is one of them.
        SqliteWorker::finishAll();
    }

    // Each query answers its panel's value at the window's end; "SELECT 3" fails.
    korvo::testing::ScriptedResponse batch(const RecordedRequest &request)
    {
        // One result is appended for each request, failures included, so results and requests keep
        // the same order.
        QJsonArray results;
        const QJsonArray requests = QJsonDocument::fromJson(request.body).object().value(u"requests"_s).toArray();
        for (const QJsonValue body : requests) {
            // Reads the first query alone, which is enough here because every data panel in the
            // dashboard has a single target.
            const QJsonObject query = body.toObject().value(u"queries"_s).toArray().at(0).toObject();
            const QString sql = query.value(u"rawSql"_s).toString();
            if (sql == u"SELECT 3"_s) {
                // The failure is a status inside the batch. The HTTP answer around it is still
                // 200, so the other panels of the same batch get their values.
                results.append(QJsonObject{{u"status"_s, 500}, {u"error"_s, u"headloss transmitter offline"_s}});
                continue;
            }
            // 7200 stays under the flow's red step at 9000. 4.6 of 0..5 m is 92 %, past the red
            // step at 90. The remaining 20 is the runtime in hours, under the orange step at 48.
            const double value = sql == u"SELECT 1"_s ? 7200 : sql == u"SELECT 2"_s ? 4.6 : 20;
            const QString refId = query.value(u"refId"_s).toString();
            // The values are stored by column, in the order of the schema's fields: first the
            // array of times, then the array of numbers, here with one row each.
            const QJsonObject frame{
                {u"schema"_s, QJsonObject{{u"refId"_s, refId},
                                          {u"fields"_s, QJsonArray{QJsonObject{{u"name"_s, u"time"_s}, {u"type"_s, u"time"_s}},
                                                                   QJsonObject{{u"name"_s, u"value"_s}, {u"type"_s, u"number"_s}}}}}},
                {u"data"_s, QJsonObject{{u"values"_s, QJsonArray{QJsonArray{double(clock->nowUtc().toMSecsSinceEpoch())},
                                                                 QJsonArray{value}}}}}};
            // The frames are filed under the refId of the query, and the cache key differs by SQL
            // text, so the panels do not share a key.
            results.append(QJsonObject{
                {u"status"_s, 200},
                {u"response"_s, QJsonObject{{u"results"_s, QJsonObject{{refId, QJsonObject{{u"frames"_s, QJsonArray{frame}}}}}}}},
                {u"cacheKey"_s, u"key:"_s + sql}});
        }
        return answer(200, QJsonDocument(QJsonObject{{u"results"_s, results}}).toJson(QJsonDocument::Compact));
    }

    std::optional<OverviewSnapshot> snapshot() { return container->read(overviewSnapshotProvider); }
    // A missing snapshot counts as not done yet, so the condition passed in can rely on having
    // one.
    bool waitFor(const std::function<bool(const OverviewSnapshot &)> &done)
    {
        return korvo::testing::waitUntil([&] {
            const std::optional<OverviewSnapshot> now = snapshot();
            return now && done(*now);
        }, u"the snapshot"_s);
    }
    // Composes the snapshot's own dashboard to find the composite, then judges it by the same
    // snapshot. An id that no composite carries also gives unknown.
    static HealthLevel compositeHealth(const OverviewSnapshot &s, const QString &equipmentId)
    {
        for (const CcGroup &group : *composeOverviewCached(s.dashboard)) {
            for (const CcSlot &slot : group.slotList) {
                const auto *composite = std::get_if<CcCompositeSlot>(&slot);
                if (composite && composite->equipment.id == equipmentId)
                    return compositeHealthOf(*composite, &s);
            }
        }
        return HealthLevel::unknown;
    }

    korvo::testing::FakeHttpServer server;
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    QTemporaryDir dir;
    std::shared_ptr<korvo::testing::FakeConnectivityService> network =
        std::make_shared<korvo::testing::FakeConnectivityService>();
    std::unique_ptr<ProviderContainer> container;
    Subscription watch;
};

TEST_F(OverviewScenario, APanelFailsWhileTheOthersReadThenOfflineOnTheKeptCopiesPastAWindowSlide)
{
    // Online: three panels read, the headloss query fails on its own.
    ASSERT_TRUE(waitFor([](const OverviewSnapshot &s) { return s.settled == s.total && s.readings.size() == 3; }))
        << "the overview never settled";
    std::optional<OverviewSnapshot> s = snapshot();
    EXPECT_FALSE(s->isStale);
    EXPECT_EQ(s->total, 4);
    // The failed headloss counts as settled but not as reporting, hence 3 of 4.
    EXPECT_EQ(s->reporting, 3);
    EXPECT_EQ(s->failedPanels, QList<int>{3});
    EXPECT_EQ(s->readingOf(1)->text, u"7200 L/min"_s);
    EXPECT_EQ(s->readingOf(2)->health, HealthLevel::alarm) << "4.6 m is 92 % of the 0..5 m tank";
    // The red step at 90 % of 0..5 m is 4.5 m. The limit text below shows it with the panel's two
    // decimals, as "4.50 m".
    EXPECT_EQ(breachInfoFor(*s->readingOf(2)), (BreachInfo{4.5, true}));
    EXPECT_EQ(s->readingOf(2)->comparedLimitText(4.5), u"4.50 m"_s);
    // Flow and runtime. The level is in alarm and the headloss has no reading.
    EXPECT_EQ(s->plantHealth.healthy, 2);
    EXPECT_EQ(compositeHealth(*s, u"CW-1"_s), HealthLevel::alarm);
    EXPECT_EQ(compositeHealth(*s, u"F-1"_s), HealthLevel::unknown) << "filter 1's headloss could not be read";
    const QList<CcGroup> groups = *composeOverviewCached(s->dashboard);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[2].title, u"Filters"_s);
    // Headloss and runtime both name F-1, so the two panels share one composite slot.
    EXPECT_EQ(groups[2].slotList.size(), 1);
    // The time of the online data, which the offline and the later online snapshots are compared
    // with.
    const QDateTime fetched = s->staleTimestamp;

    // The connection goes: the overview stays, from the copies kept here.
    network->change({ConnectivityResult::none});
    // Also ends when the snapshot disappears, so that the assertion below reports it at once
    // instead of after the 15 seconds. Stale readings stay in the list but no longer count as
    // reporting.
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<OverviewSnapshot> now = snapshot();
        return !now || (now->isStale && now->settled == now->total && now->reporting == 0);
    }, 15'000));
    s = snapshot();
    ASSERT_TRUE(s) << "offline, the overview vanished";
    EXPECT_EQ(s->readings.size(), 3);
    // Counted once the offline state has been reached, so requests made before that do not disturb
    // the comparison after the slide.
    const qsizetype requestsOffline = server.requests().size();

    // An hour offline, the window slides on: still the kept answers, stale.
    for (int minute = 0; minute < 60; ++minute) {
        // Sixty steps of 60'000 ms make the hour. Settling after each step lets the effects of one
        // slide finish before the next minute begins.
        clock->advance(60'000);
        container->read(timeRangeProvider.notifier()).slideIfDue();
        korvo::testing::settleUntilQuiet();
    }
    ASSERT_TRUE(waitFor([](const OverviewSnapshot &s) { return s.settled == s.total; }));
    s = snapshot();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isStale);
    // The kept copies may be as old as the online data or older, but going offline must not make
    // them look newer.
    EXPECT_LE(s->staleTimestamp, fetched);
    EXPECT_EQ(s->reporting, 0);
    EXPECT_EQ(s->readings.size(), 3);
    EXPECT_EQ(s->readingOf(2)->health, HealthLevel::alarm);
    // The headloss query has had no successful answer, so there is no copy to show and it stays
    // failed, which also keeps F-1 at unknown.
    EXPECT_EQ(s->failedPanels, QList<int>{3});
    EXPECT_EQ(compositeHealth(*s, u"F-1"_s), HealthLevel::unknown);
    EXPECT_EQ(server.requests().size(), requestsOffline) << "offline: nobody is asked";

    // Back online an hour later: fresh readings for the slid window.
    network->change({ConnectivityResult::wifi});
    // Waiting for settled == total would not do, because the stale snapshot already meets it.
    ASSERT_TRUE(waitFor([](const OverviewSnapshot &s) { return !s.isStale && s.reporting == 3; }))
        << "the overview stayed on the kept copies";
    s = snapshot();
    // The virtual clock has moved on an hour since the first fetch, so new data must carry a
    // strictly later time.
    EXPECT_GT(s->staleTimestamp, fetched);
    EXPECT_EQ(s->failedPanels, QList<int>{3});
    EXPECT_EQ(s->plantHealth.healthy, 2);
}

} // namespace
