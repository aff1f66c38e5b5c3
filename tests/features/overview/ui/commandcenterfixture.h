/*
 * Serves a whole command center screen to a test and takes it down again. SetUp starts the
 * loopback server, registers its answers and attaches the router. The first showScreen builds the
 * provider container, so overrides a test adds must be in place before it. From then on the QML
 * screen loads through the real clients, and the server's handlers read the fixture's flags,
 * failing tags and value overrides afresh at each request, so these may change while the screen is
 * up. The virtual clock is shared by the providers, the delay timers, the scripted run sheet and
 * the sample times in the answers.
 */
#pragma once
// The command center screen in a window, on the real site data stack
// against a loopback backend on the virtual clock: two sites ("north" with
// the dev backend's plant overview, "south" with a small one of its own),
// each panel's query answered from a table of plant values, queries made to
// fail at will, the connection taken away, and a router whose location the
// test reads. The commands card and its run sheet are scripted.

#include "auth/clientsteps.h"
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "qml/delaytimerson.h"
#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/clientsteps.h"
#include "core/storage/sqliteworker.h"
#include "data/alerts/activealertsprovider.h"
#include "core/network/appexception.h"
#include "data/alerts/alertsource.h"
#include "data/sites/activesiteprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessiontoken.h"
#include "features/overview/ui/commandcentermodel.h"
#include "features/site_ops/ui/siteopsmodals.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "router/fakerouterenvironment.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <QCoroTimer>

namespace korvo::cctest {

using namespace Qt::StringLiterals;

// South works: one group of two values and a chart.
inline constexpr auto southOverviewJson = R"({"uid":"south-overview","title":"South works","panels":[
  {"id":50,"type":"row","title":"Sludge","gridPos":{"x":0,"y":0,"w":24,"h":1}},
  {"id":51,"type":"stat","title":"Sludge blanket","gridPos":{"x":0,"y":1,"w":6,"h":4},
   "targets":[{"refId":"A","rawSql":"SELECT value FROM latest WHERE tag = 'south.blanket'"}],
   "fieldConfig":{"defaults":{"unit":"suffix:m","thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":3}]}},"overrides":[]}},
  {"id":52,"type":"stat","title":"Thickener torque","gridPos":{"x":6,"y":1,"w":6,"h":4},
   "targets":[{"refId":"A","rawSql":"SELECT value FROM latest WHERE tag = 'south.torque'"}],
   "fieldConfig":{"defaults":{"unit":"percent","thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":80}]}},"overrides":[]}}]})";

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a void function. If the
// file can't be opened the test is marked failed and the result is empty, which leaves the answer
// built around it without a valid dashboard.
inline QByteArray devOverviewJson()
{
    QFile file(QStringLiteral(KORVO_DEVSITE_DIR "/plant-overview.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The alert source behind the acknowledgement: records each request, then
// acknowledges the alert in the fixture's list, fails, or waits for `release`.
struct ScriptedAlertSource final : AlertSource {
    // Borrowed from the fixture, which sets it when it creates the source. It must point to a list
    // before activeAlerts or acknowledge runs, as neither checks it.
    QList<Alert> *alerts = nullptr;
    QStringList acknowledged;
    bool fail = false;
    bool hold = false;
    // Runs on Qt's real timers, not on the virtual clock, so advancing that clock does not release
    // a held call.
    QTimer release;

    // Without single shot, the zero interval set by letGo would keep firing on every pass of the
    // event loop.
    ScriptedAlertSource() { release.setSingleShot(true); }
    QCoro::Task<QList<Alert>> activeAlerts() override { co_return QList<Alert>(*alerts); }
    QCoro::Task<> acknowledge(QString fingerprint) override
    {
        // Recorded before the hold and the failure, so a test sees the request while it is still
        // pending and also when it fails.
        acknowledged << fingerprint;
        if (hold) {
            // The timer has to be running before the await. The interval, 1,000,000 ms or nearly
            // 17 minutes, only keeps it from firing by itself; letGo restarts it at 0, which works
            // only once the call has got here, because this start would replace an earlier one.
            release.start(1'000'000);
            co_await qCoro(&release).waitForTimeout();
        }
        // Read after the hold, so a test can decide on failure while the request is waiting. The
        // throw comes before the loop and leaves the list unchanged.
        if (fail)
            throw NetworkException(u"Could not reach the on-call service"_s);
        // Changes the fixture's own list, so the next load of the active alerts shows the result.
        // Every alert with the fingerprint is marked; an unknown one changes nothing and still
        // succeeds.
        for (Alert &a : *alerts) {
            if (a.fingerprint == fingerprint) {
                a.acknowledged = true;
                a.ackBy = u"Kim"_s;
                a.ackAt = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
            }
        }
    }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }
    // Lets a held acknowledgement go on.
    void letGo() { release.start(0); }
};

// The members are built in declaration order, and some need an earlier one: the delay timers take
// the clock, and the router's environment takes the state.
class CommandCenterFixture : public ::testing::Test {
protected:
    // Animations end at once unless a test wants to see them run.
    explicit CommandCenterFixture(bool reduceMotion = true)
        : qml({.appFonts = true, .reduceMotion = reduceMotion})
    {
        // Settling lets every load and what follows it happen, then a frame
        // so that the layouts are polished.
        qml.settler = [this] {
            korvo::testing::settleUntilQuiet();
            qml.drawn(1);
            // Settles again because the drawn frame can itself set off new work.
            korvo::testing::settleUntilQuiet();
        };
    }

    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, yet TearDown still runs, so
        // TearDown has to cope with a container that was never made.
        ASSERT_TRUE(server.listen());
        server.setFallback(korvo::testing::always(404, R"({"detail":"not found"})"));
        server.on("GET", u"/dashboards/north"_s, [this](const korvo::testing::RecordedRequest &) {
            // An answer of 200 with a null uid is the case of a site without an overview, as
            // distinct from an overview that fails to load.
            if (!northHasOverview)
                return korvo::testing::answer(200, R"({"overviewUid":null,"dashboards":[]})");
            return korvo::testing::answer(
                200, R"({"overviewUid":"plant-overview","dashboards":[{"uid":"plant-overview","title":"Plant overview"}]})");
        });
        server.on("GET", u"/dashboards/south"_s, [](const korvo::testing::RecordedRequest &) {
            return korvo::testing::answer(
                200, R"({"overviewUid":"south-overview","dashboards":[{"uid":"south-overview","title":"South works"}]})");
        });
        server.on("GET", u"/grafana/north/api/dashboards/uid/plant-overview"_s, [this](const korvo::testing::RecordedRequest &) {
            // The dashboard list still names the overview when this is set, so the failure comes
            // at the second step, fetching the dashboard itself.
            if (failOverview)
                return korvo::testing::answer(404, R"({"message":"Dashboard not found"})");
            return korvo::testing::answer(200, "{\"dashboard\":" + devOverviewJson() + "}");
        });
        server.on("GET", u"/grafana/south/api/dashboards/uid/south-overview"_s, [](const korvo::testing::RecordedRequest &) {
            return korvo::testing::answer(200, QByteArray("{\"dashboard\":") + southOverviewJson + "}");
        });
        server.on("POST", u"/grafana/north/ds/batch"_s, [this](const korvo::testing::RecordedRequest &r) { return batch(r); });
        server.on("POST", u"/grafana/south/ds/batch"_s, [this](const korvo::testing::RecordedRequest &r) { return batch(r); });
        clock->installAsDefault();
        state->snapshot = korvo::routing::test::signedIn();
        RouterViewAttach();
    }
    void TearDown() override
    {
        // The order matters. The items go first, while the router and container they use are still
        // attached; then both are detached from the engine. Disposing and settling lets pending
        // work finish before the container is destroyed, and the SQLite work ends before the
        // temporary directory is removed along with the members.
        qml.clear();
        korvo::routing::RouterView::attachRouter(&qml.engine, nullptr);
        korvo::attachContainer(&qml.engine, nullptr);
        if (container)
            container->dispose();
        korvo::testing::settleUntilQuiet();
        container.reset();
        SqliteWorker::finishAll();
    }

    void RouterViewAttach() { korvo::routing::RouterView::attachRouter(&qml.engine, &router); }

    // Needs a listening server, since the config takes its base URL. The site, alerts and
    // appearance overrides capture the fixture and read its members when their provider is
    // computed; values such as the claims are fixed here.
    void makeContainer()
    {
        const std::shared_ptr<const AppConfig> config =
            std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s);
        // Captured by value below, so the callable shares ownership of the clock and does not
        // depend on the fixture.
        auto clockRef = clock;
        FlClaims claims;
        claims.roles = {{u"north"_s, FlRole::manager}, {u"south"_s, FlRole::manager}};
        std::vector<Override> overrides{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s))),
            overrideWithValue(authTokenControllerProvider,
                              std::shared_ptr<AuthTokenController>(
                                  std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s))),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
            overrideWith(activeSiteProvider, [this](Ref) { return site; }),
            overrideWith(activeAlertsProvider, [this](Ref) -> QCoro::Task<QList<Alert>> {
                // Counts every computation of the provider, which lets a test tell a reload from a
                // list that merely stayed the same.
                ++alertLoads;
                co_return QList<Alert>(alerts); // a copy: co_return would move the member out
            }),
            overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(alertSource)),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"kim@plant.example"_s)),
            overrideWithValue(sessionSubjectProvider, std::optional<QString>(u"sub-kim"_s)),
            overrideWith(resolvedAppearanceProvider, [this](Ref) { return appearance; }),
            overrideWithValue(flClaimsProvider, std::optional<FlClaims>(claims)),
            overrideWithValue(siteOpsModalsProvider, scriptedModals()),
            overrideWithValue(timeRangeClockProvider,
                              std::function<QDateTime()>([clockRef] { return clockRef->nowUtc().toLocalTime(); })),
            overrideClock(clock),
        };
        for (Override &step : korvo::testing::featureClientSteps())
            overrides.push_back(std::move(step));
        // Copied, not moved, so the test's list stays intact.
        for (const Override &given : extraOverrides)
            overrides.push_back(given);
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        korvo::attachContainer(&qml.engine, container.get());
    }

    std::shared_ptr<const SiteOpsModals> scriptedModals()
    {
        auto modals = std::make_shared<SiteOpsModals>();
        // Pointers into the fixture, so the sheet sees a hold time set after the container was
        // built, and its records land where the test reads them.
        QStringList *sheets = &runSheets;
        const qint64 *hold = &sheetHoldMs;
        std::shared_ptr<korvo::testing::VirtualClock> time = clock;
        // A coroutine lambda keeps its captures in the closure, not in the coroutine frame, so the
        // modals object must outlive a sheet that is still open. A run "r1" with slug "flush" is
        // recorded as "r1 flush", before any wait; with a hold of 0 the sheet closes at once.
        modals->runSheet = [sheets, hold, time](QQuickItem *, QString runId, QString slug, std::optional<QString>,
                                                QList<CommandStep>) -> QCoro::Task<> {
            *sheets << runId + u' ' + slug;
            // Open this long on the virtual clock.
            if (*hold > 0)
                co_await time->sleep(*hold);
        };
        return modals;
    }

    // Shows the screen at `width` with the route's "commandRun".
    QQuickItem *showScreen(int width, const QString &commandRun = {}, int height = 1400)
    {
        // Built once and kept, so showing the screen again at another width uses the same
        // providers, and overrides added in between have no effect.
        if (!container)
            makeContainer();
        return qml.show(QUrl(u"qrc:/qt/qml/Korvo/Overview/CommandCenterScreen.qml"_s), QSize(width, height),
                        {{u"commandRun"_s, commandRun}});
    }
    [[nodiscard]] CommandCenterModel *model() const
    {
        // Null until a screen is shown, and again if the shown item holds no such model.
        return qml.shown() ? qml.shown()->findChild<CommandCenterModel *>() : nullptr;
    }
    // The page (or the board) shows: data, also while it loads again.
    [[nodiscard]] bool composed() const
    {
        // Dereferences the model unchecked, so a screen must be showing; waitForPage tests model()
        // first for this reason.
        const ScreenPhase phase = model()->status().phase;
        return phase == ScreenPhase::ready || phase == ScreenPhase::refreshing;
    }
    // `ms` only bounds a test that went wrong: never less than the settling bound.
    bool waitUntil(const std::function<bool()> &done, int ms = korvo::testing::settleBoundMs)
    {
        // A shorter bound is raised to the settling bound, a longer one is kept.
        return korvo::testing::waitUntil(done, {}, std::max(ms, korvo::testing::settleBoundMs));
    }
    // The composition shows and every panel of the overview has settled.
    bool waitForPage()
    {
        return waitUntil([&] {
            // Reads through the container, so showScreen or makeContainer must have run. The
            // condition below goes from left to right: the model before its phase, the snapshot
            // before its counts. A panel whose query failed has to count as settled for this to
            // end.
            const std::optional<OverviewSnapshot> s = container->read(overviewSnapshotProvider);
            return model() && composed() && s && s->settled == s->total;
        });
    }

    // Plant values by tag; a failing tag answers an error.
    korvo::testing::ScriptedResponse batch(const korvo::testing::RecordedRequest &request)
    {
        // Each request in the batch gets one result, in the same order. A tag that is in neither
        // this table nor the overrides reads 1.
        static const QHash<QString, double> values{
            {u"intake.flow"_s, 410},         {u"intake.level"_s, 62},       {u"intake.p1.state"_s, 1},
            {u"intake.p1.speed"_s, 78},      {u"filtered.turbidity"_s, 0.12}, {u"dosing.chlorine"_s, 0.8},
            {u"filter.f1.dp"_s, 0.12},       {u"filter.f2.dp"_s, 0.14},     {u"filter.f3.dp"_s, 0.11},
            {u"filter.f4.dp"_s, 0.15},       {u"reservoir.level"_s, 71},    {u"distribution.pressure"_s, 4.2},
            {u"distribution.flow"_s, 395},   {u"south.blanket"_s, 1.4},     {u"south.torque"_s, 35},
        };
        // Takes every quoted run of lower-case letters, digits, underscores and dots as a tag:
        // "WHERE tag = 'south.blanket'" gives south.blanket. A tag with a capital or a hyphen
        // would not be found.
        static const QRegularExpression tagPattern(u"'([a-z0-9_.]+)'"_s);
        QJsonArray results;
        const QJsonArray requests = QJsonDocument::fromJson(request.body).object().value(u"requests"_s).toArray();
        // Taken once per batch, so that all its panels share one time axis.
        const double now = double(clock->nowUtc().toMSecsSinceEpoch());
        for (const QJsonValue body : requests) {
            // Only the first query of each request is answered.
            const QJsonObject query = body.toObject().value(u"queries"_s).toArray().at(0).toObject();
            const QString sql = query.value(u"rawSql"_s).toString();
            const QString refId = query.value(u"refId"_s).toString();
            QStringList tags;
            for (auto it = tagPattern.globalMatch(sql); it.hasNext();)
                tags << it.next().captured(1);
            bool failed = false;
            // One failing tag fails the whole panel, even if its other tags have values.
            for (const QString &tag : tags)
                failed = failed || failingTags.contains(tag);
            if (failed) {
                // The error belongs to this one result; the batch itself still answers 200, so the
                // other panels keep their data.
                results.append(QJsonObject{{u"status"_s, 500}, {u"error"_s, u"transmitter offline"_s}});
                continue;
            }
            QJsonArray fields{QJsonObject{{u"name"_s, u"time"_s}, {u"type"_s, u"time"_s}}};
            QJsonArray times;
            // Twelve times five minutes apart, oldest first: from 55 minutes before now up to now.
            for (int i = 11; i >= 0; --i)
                times.append(now - i * 300'000.0);
            QJsonArray columns{times};
            for (const QString &tag : tags) {
                fields.append(QJsonObject{{u"name"_s, tag}, {u"type"_s, u"number"_s}});
                QJsonArray column;
                const double value = valueOverrides.value(tag, values.value(tag, 1));
                // The factor runs from 0.98 to 1.02 in a fixed pattern, so a chart has a shape and
                // each run gives the same one. For 410 the first three points are 401.8, 410 and
                // 418.2.
                for (int i = 0; i < 12; ++i)
                    column.append(value * (1 + 0.01 * ((i * 7) % 5 - 2)));
                // The newest point is the plain value, so a panel that shows the latest reading
                // matches the table.
                column[11] = value;
                columns.append(column);
            }
            // Fields and columns pair up by position: time first, then one column for each tag in
            // the order the query names them.
            const QJsonObject frame{{u"schema"_s, QJsonObject{{u"refId"_s, refId}, {u"fields"_s, fields}}},
                                    {u"data"_s, QJsonObject{{u"values"_s, columns}}}};
            // The frames sit under the query's own refId, and the cache key follows from the SQL,
            // so equal queries get equal keys.
            results.append(QJsonObject{
                {u"status"_s, 200},
                {u"response"_s, QJsonObject{{u"results"_s, QJsonObject{{refId, QJsonObject{{u"frames"_s, QJsonArray{frame}}}}}}}},
                {u"cacheKey"_s, u"key:"_s + sql}});
        }
        return korvo::testing::answer(200, QJsonDocument(QJsonObject{{u"results"_s, results}}).toJson(QJsonDocument::Compact));
    }

    korvo::testing::FakeHttpServer server;
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    // Tooltips and held presses on the same clock.
    korvo::testing::DelayTimersOn delays{*clock};
    // Holds the preferences and the SQLite cache, so no test sees what another one stored.
    QTemporaryDir dir;
    std::shared_ptr<korvo::testing::FakeConnectivityService> network =
        std::make_shared<korvo::testing::FakeConnectivityService>();
    std::shared_ptr<korvo::routing::test::FakeState> state = std::make_shared<korvo::routing::test::FakeState>();
    korvo::routing::AppRouter router{std::make_unique<korvo::routing::test::FakeRouterEnvironment>(state)};
    korvo::testing::QmlFixture qml;
    // Null until makeContainer runs.
    std::unique_ptr<ProviderContainer> container;
    // The test's own services, added last.
    std::vector<Override> extraOverrides;
    std::optional<Site> site = Site{u"North basin"_s, u"north"_s};
    // Shared by the active alerts provider, which copies it, and the alert source, which changes
    // it in place.
    QList<Alert> alerts;
    int alertLoads = 0;
    // The lambda runs at once, so the source has its list before any test code can call it.
    std::shared_ptr<ScriptedAlertSource> alertSource = [this] {
        auto source = std::make_shared<ScriptedAlertSource>();
        source->alerts = &alerts;
        return source;
    }();
    QSet<QString> failingTags;
    QHash<QString, double> valueOverrides;
    ds::AppearanceMode appearance = ds::AppearanceMode::dark;
    bool northHasOverview = true;
    bool failOverview = false;
    QStringList runSheets;
    qint64 sheetHoldMs = 0;
};

} // namespace korvo::cctest
