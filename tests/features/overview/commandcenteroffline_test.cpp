// The command center across a restart without a connection, through the real
// site data stack against a loopback backend: a first run online learns the
// site's overview and keeps its dashboard and answers; the next run starts
// offline and shows that overview from what this device keeps, under the
// offline banner. A device that never learnt the overview says it could not
// load it, not that the site has no dashboards.
#include "features/overview/state/commandcenterstate.h"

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
#include "data/sites/clientsprovider.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "http/fakehttpserver.h"
#include "settle/settle.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/viewmodel/screenstatus.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::answer;
using korvo::testing::RecordedRequest;

namespace {

// Under "Treatment" a turbidity stat; the list names a second dashboard too.
constexpr auto ccoDashboardJson = R"({"uid":"plant-overview","title":"Plant overview","panels":[
  {"id":100,"type":"row","title":"Treatment","gridPos":{"x":0,"y":0,"w":24,"h":1}},
  {"id":5,"type":"stat","title":"Filtered water turbidity","gridPos":{"x":0,"y":1,"w":8,"h":4},
   "datasource":{"uid":"historian","type":"mysql"},"targets":[{"refId":"A","rawSql":"SELECT 5"}],
   "fieldConfig":{"defaults":{"unit":"suffix:NTU","decimals":2,"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"orange","value":0.3},{"color":"red","value":0.5}]}},"overrides":[]}}]})";

class CommandCenterOffline : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.on("GET", u"/dashboards/north"_s, [](const RecordedRequest &) {
            return answer(200, R"({"overviewUid":"plant-overview","dashboards":[
                {"uid":"plant-overview","title":"Plant overview"},{"uid":"pumping","title":"Pumping"}]})");
        });
        server.on("GET", u"/grafana/north/api/dashboards/uid/plant-overview"_s, [](const RecordedRequest &) {
            return answer(200, QByteArray(R"({"dashboard":)") + ccoDashboardJson + "}");
        });
        server.on("POST", u"/grafana/north/ds/batch"_s, [this](const RecordedRequest &request) { return batch(request); });
        clock->installAsDefault();
    }
    void TearDown() override { stop(); }

    // One run of the app: its own container over the device's files.
    // `siteListRead` false: the site list cannot be read (a first start
    // offline, nothing kept), so no site is chosen.
    void start(const QString &preferences, QList<ConnectivityResult> connection, bool siteListRead = true)
    {
        network = std::make_shared<korvo::testing::FakeConnectivityService>(std::move(connection));
        const std::shared_ptr<const AppConfig> config =
            std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s);
        auto clockRef = clock;
        std::vector<Override> overrides{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(preferences))),
            overrideWithValue(authTokenControllerProvider,
                              std::shared_ptr<AuthTokenController>(
                                  std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s))),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
            overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
            overrideWithValue(timeRangeClockProvider,
                              std::function<QDateTime()>([clockRef] { return clockRef->nowUtc().toLocalTime(); })),
            overrideClock(clock),
        };
        if (siteListRead) {
            overrides.push_back(
                overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"North basin"_s, u"north"_s})));
        } else {
            overrides.push_back(overrideWith(clientsProvider, [](Ref) -> QCoro::Task<QList<Site>> {
                throw CacheException(u"Offline with no kept site list"_s);
                co_return QList<Site>{};
            }));
        }
        for (Override &step : korvo::testing::featureClientSteps())
            overrides.push_back(std::move(step));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        watch = container->listen(commandCenterStateProvider, [](const CommandCenterState &) {});
    }
    void stop()
    {
        watch = {};
        if (container)
            container->dispose();
        korvo::testing::settleUntilQuiet();
        container.reset();
        SqliteWorker::finishAll();
    }

    korvo::testing::ScriptedResponse batch(const RecordedRequest &request)
    {
        QJsonArray results;
        const QJsonArray requests = QJsonDocument::fromJson(request.body).object().value(u"requests"_s).toArray();
        for (const QJsonValue body : requests) {
            const QJsonObject query = body.toObject().value(u"queries"_s).toArray().at(0).toObject();
            const QString refId = query.value(u"refId"_s).toString();
            const QJsonObject frame{
                {u"schema"_s, QJsonObject{{u"refId"_s, refId},
                                          {u"fields"_s, QJsonArray{QJsonObject{{u"name"_s, u"time"_s}, {u"type"_s, u"time"_s}},
                                                                   QJsonObject{{u"name"_s, u"value"_s}, {u"type"_s, u"number"_s}}}}}},
                {u"data"_s, QJsonObject{{u"values"_s, QJsonArray{QJsonArray{double(clock->nowUtc().toMSecsSinceEpoch())},
                                                                 QJsonArray{0.12}}}}}};
            results.append(QJsonObject{
                {u"status"_s, 200},
                {u"response"_s, QJsonObject{{u"results"_s, QJsonObject{{refId, QJsonObject{{u"frames"_s, QJsonArray{frame}}}}}}}},
                {u"cacheKey"_s, u"key:"_s + query.value(u"rawSql"_s).toString()}});
        }
        return answer(200, QJsonDocument(QJsonObject{{u"results"_s, results}}).toJson(QJsonDocument::Compact));
    }

    CommandCenterState state() { return container->read(commandCenterStateProvider); }
    ScreenStatus pageStatus()
    {
        return screenStatusOf(state().page, &OverviewPage::isEmpty,
                              [](std::exception_ptr) { return u"Couldn't load the overview."_s; });
    }
    // Until the page has settled: shown with its readings, empty or failed.
    void settlePage()
    {
        korvo::testing::waitUntil([&] {
            const CommandCenterState now = state();
            if (now.page.hasError())
                return true;
            const OverviewPage *page = now.page.valueOrNull();
            return page && (page->isEmpty() || (page->snapshot && page->snapshot->settled == page->snapshot->total));
        }, u"the overview page"_s);
        korvo::testing::settleUntilQuiet();
    }

    korvo::testing::FakeHttpServer server;
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    QTemporaryDir dir;
    std::shared_ptr<korvo::testing::FakeConnectivityService> network;
    std::unique_ptr<ProviderContainer> container;
    Subscription watch;
};

TEST_F(CommandCenterOffline, ARunStartedOfflineShowsTheOverviewTheBackendLastNamed)
{
    // Online: the backend names the overview; its dashboard and answers are kept.
    start(u"prefs.ini"_s, {ConnectivityResult::wifi});
    settlePage();
    ASSERT_EQ(pageStatus().phase, ScreenPhase::ready);
    ASSERT_TRUE(state().page.value().snapshot);
    EXPECT_EQ(state().page.value().snapshot->readings.size(), 1);
    stop();

    // The next run starts without a connection: the same overview, from the
    // copies kept here, under the offline banner.
    const qsizetype asked = server.requests().size();
    start(u"prefs.ini"_s, {ConnectivityResult::none});
    settlePage();
    const CommandCenterState offline = state();
    EXPECT_TRUE(offline.offline);
    ASSERT_EQ(offline.target, (OverviewTarget{u"north"_s, u"plant-overview"_s}));
    const ScreenStatus status = pageStatus();
    EXPECT_NE(status.phase, ScreenPhase::empty) << "a connection problem stated as a site with no dashboards";
    EXPECT_NE(status.phase, ScreenPhase::failed) << status.errorText.toStdString();
    ASSERT_TRUE(offline.page.valueOrNull());
    EXPECT_EQ(offline.page.value().uid, u"plant-overview"_s);
    ASSERT_TRUE(offline.page.value().snapshot);
    EXPECT_TRUE(offline.page.value().snapshot->isStale);
    ASSERT_EQ(offline.page.value().snapshot->readings.size(), 1);
    EXPECT_EQ(offline.page.value().snapshot->readings[0].reading.text, u"0.12 NTU"_s);
    EXPECT_EQ(server.requests().size(), asked) << "offline: nobody is asked";
    stop();

    // A device that never heard the backend name the overview (its own
    // preferences) keeps the dashboards but cannot tell which is the
    // overview: it could not load it, which is no fact about the site.
    start(u"other-prefs.ini"_s, {ConnectivityResult::none});
    settlePage();
    EXPECT_EQ(state().target, std::nullopt);
    const ScreenStatus unknown = pageStatus();
    EXPECT_EQ(unknown.phase, ScreenPhase::failed) << "not the empty page of a site without dashboards";
}

// A first start without a connection on a device that keeps nothing: the
// site list cannot be read, so no site is chosen. The overview could not be
// loaded; it never says the site has no dashboards, and nobody is asked.
TEST_F(CommandCenterOffline, AFirstStartOfflineWithoutTheSiteListFailsRatherThanShowingNoDashboards)
{
    start(u"prefs.ini"_s, {ConnectivityResult::none}, false);
    settlePage();
    EXPECT_TRUE(state().offline);
    EXPECT_EQ(state().target, std::nullopt);
    const ScreenStatus status = pageStatus();
    EXPECT_EQ(status.phase, ScreenPhase::failed) << "a connection problem stated as a site with no dashboards";
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
