// The panel data provider over a fake site data source on the virtual clock:
// its three sources, the failing-panel and delivery signals, the trace it
// leaves, cancellation and the manual retry; and the trace summary.
#include "auth/clientsteps.h"
#include "auth/sitedataoverrides.h"
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/network/clients/clientsteps.h"
#include "core/storage/sqliteworker.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/nextturn.h"
#include "data/signals/failingpanels.h"
#include "data/signals/paneldeliverysignal.h"
#include "data/sitedata/live/liveproviders.h"
#include "data/sitedata/pipeline/korvoquerydata.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/pipeline/querypins.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sitedata/trace/paneltrace.h"
#include "data/sitedata/trace/panelviewportregistry.h"
#include "data/sitedata/variables/variablestate.h"
#include "core/errors/stateerror.h"
#include "data/timewindow/timerangenotifier.h"
#include "data/timewindow/windowedloads.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <deque>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Builds a frame with a single number field "v". The refId is what ties it to the target that
// asked for it, and the optional config goes to the field, not to the frame.
DataFrame pdNumberFrame(const QString &refId, QList<double> values, std::optional<FieldConfigDefaults> config = {})
{
    FieldValues cells;
    for (const double value : values)
        cells.appendNumber(value);
    return DataFrame({Field(u"v"_s, FieldType::number, std::move(cells), std::move(config))}, std::nullopt, refId);
}

// The title follows from the id, so panel 3 is "Panel 3", which is what the trace tests compare
// with. The datasource stays unset unless the caller sets one.
Panel pdPanel(int id, const QString &type, QList<Target> targets = {})
{
    Panel panel;
    panel.id = id;
    panel.type = type;
    panel.title = u"Panel %1"_s.arg(id);
    panel.targets = std::move(targets);
    return panel;
}

// Records every query. Answers with the next queued failure, else (unless
// held) one frame per target whose value is 7, with a cache key per SQL.
// Held queries wait until released or cancelled.
class PanelFakeSource final : public DataSourceProvider {
public:
    // What one query was asked with. The window and the values are kept so that a test can tell a
    // rerun for a new range or variable from a repeat of the old query.
    struct Call {
        DataSourceRef datasource;
        QList<Target> targets;
        TimeRange window;
        TemplateValues values;
    };
    Future<Dashboard> getDashboard(const QString &) override
    {
        // The fixture gives the dashboard through dashboardProvider, so a load that reaches this
        // method fails instead of quietly returning an empty dashboard.
        return Future<Dashboard>::failed(std::make_exception_ptr(std::runtime_error("not used")));
    }
    Future<QueryResult> query(const DataSourceRef &datasource, const TemplateValues &values, const QList<Target> &targets,
                              const TimeRange &window, const QList<TemplateVariable> &,
                              std::optional<QueryCancel> cancel) override
    {
        // Recorded before any answer is chosen, so failed and held queries count in calls too.
        calls.push_back(Call{datasource, targets, window, values});
        // A queued failure comes before hold and is used up by one query, whichever asks first.
        // With several panels or members loading, the order in which they ask decides which of
        // them fails.
        if (!failures.empty()) {
            auto failure = failures.front();
            failures.pop_front();
            return Future<QueryResult>::failed(failure);
        }
        QueryResult result;
        for (const Target &target : targets)
            result.frames.append(pdNumberFrame(target.refId, {7}));
        // Consolidated queries go to "north-tsdb" and get no cache key. For the others the key is
        // made from the raw SQL of the first target alone, so neither the range nor the variable
        // values change it.
        if (!targets.isEmpty() && datasource.uid != u"north-tsdb"_s)
            result.cacheKey = u"key:"_s + targets.first().rawSql;
        if (!hold)
            return Future<QueryResult>::ready(result);
        // The copy in held, the copy in the cancel callback and the future returned below all
        // belong to one promise, so either a release or a cancellation settles the caller's
        // future.
        Promise<QueryResult> promise;
        held.push_back({promise, result});
        // The cancel callback settles the promise but leaves its entry in held, so a later
        // release() also reaches queries that were already cancelled. The registration is kept in
        // the source, not in this call.
        if (cancel) {
            registrations.push_back(cancel->onCancel(
                [promise]() mutable { promise.setError(std::make_exception_ptr(QueryCancelledException())); }));
        }
        return promise.future();
    }
    void release()
    {
        for (auto &[promise, result] : held)
            promise.setValue(result);
        held.clear();
    }
    // Tells the two kinds of query apart by datasource uid: anything not sent to "north-tsdb" is a
    // panel's own query, including that of a panel without a datasource. consolidatedCalls() is
    // the remainder.
    [[nodiscard]] int ownCalls() const
    {
        return static_cast<int>(std::count_if(calls.cbegin(), calls.cend(),
                                              [](const Call &c) { return c.datasource.uid != u"north-tsdb"_s; }));
    }
    [[nodiscard]] int consolidatedCalls() const { return static_cast<int>(calls.size()) - ownCalls(); }

    std::vector<Call> calls;
    std::deque<std::exception_ptr> failures;
    // Read when a query arrives. Setting it back to false does not answer the queries already
    // held; that takes release().
    bool hold = false;
    std::vector<std::pair<Promise<QueryResult>, QueryResult>> held;
    std::vector<QueryCancel::Registration> registrations;
};

// [stat 1, row 2 [3, 4], row 5 (empty), gauge 6, stat 7 bound to a query
// the spec lacks, stat 8 bound to the windowed query, stat 9 reading the
// variable "line"].
Dashboard pdDashboard()
{
    Dashboard dashboard;
    dashboard.uid = u"pumps"_s;
    // The uid must differ from "north-tsdb", or ownCalls() would count these panels as
    // consolidated queries.
    const DataSourceRef own{u"ds-own"_s, u"mysql"_s};
    Panel stat = pdPanel(1, u"stat"_s, {Target{u"A"_s, u"SELECT 1"_s, std::nullopt, std::nullopt}});
    stat.datasource = own;
    Panel row = pdPanel(2, u"row"_s);
    row.panels = QList<Panel>{pdPanel(3, u"stat"_s, {Target{u"A"_s, u"SELECT 3"_s, std::nullopt, std::nullopt}}),
                              pdPanel(4, u"gauge"_s)};
    // Its panels are left unset, which is a different case from row 2: the row must vanish from
    // the renderable panels without adding any.
    Panel empty = pdPanel(5, u"row"_s);
    Panel gauge = pdPanel(6, u"gauge"_s, {Target{u"A"_s, u"SELECT 6"_s, std::nullopt, std::nullopt}});
    Panel unknown = pdPanel(7, u"stat"_s, {Target{u"A"_s, u"SELECT 7"_s, std::nullopt, std::nullopt}});
    unknown.datasource = own;
    // The binding names a query the spec does not have, while the panel still carries a target of
    // its own. That target is what it can fall back to.
    unknown.korvo = KorvoBinding{u"gone"_s, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    // Has no targets, so its data can come only from the consolidated "trend" query.
    Panel bound = pdPanel(8, u"stat"_s);
    bound.korvo = KorvoBinding{u"trend"_s, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    // The one panel whose SQL reads $line, so a change of that variable must rerun this panel and
    // leave the others alone.
    Panel byLine = pdPanel(9, u"stat"_s, {Target{u"A"_s, u"SELECT 9 WHERE line = $line"_s, std::nullopt, std::nullopt}});
    byLine.datasource = own;
    dashboard.panels = {stat, row, empty, gauge, unknown, bound, byLine};
    TemplateVariable line;
    line.name = u"line"_s;
    line.type = u"custom"_s;
    line.query = u"1,2"_s;
    line.current = u"1"_s;
    dashboard.templating = {line};
    // "trend" filters by time and "tags" does not. They therefore belong to two consolidated
    // members, the windowed one and the other, which are keyed and run separately.
    dashboard.korvo = KorvoSpec{{
        KorvoQuery{u"trend"_s, u"SELECT $__timeGroup(ts, '1m') AS time, avg(v) FROM flow WHERE $__timeFilter(ts)"_s,
                   u"time_series"_s},
        KorvoQuery{u"tags"_s, u"SELECT name FROM tags"_s, u"table"_s},
    }};
    return dashboard;
}

class PanelDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The closure below holds its own reference to the clock, so the time range's clock does
        // not depend on the fixture member.
        auto clockRef = clock;
        std::vector<Override> overrides{
            overrideClock(clock),
            overrideWithValue(timeRangeClockProvider,
                              std::function<QDateTime()>([clockRef] { return clockRef->nowUtc().toLocalTime(); })),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
            overrideWithValue(siteDataSourceProvider(u"north"_s), std::shared_ptr<DataSourceProvider>(source)),
            overrideWithValue(dashboardProvider(SiteDashboardKey{u"north"_s, u"pumps"_s}),
                              CachedData<Dashboard>{pdDashboard(), clock->nowUtc()}),
        };
        // Taken from SetUp and not from a constructor, because the virtual call must reach the
        // derived fixture. The overrides have to be complete before the container is built from
        // them.
        for (Override &extra : extraOverrides())
            overrides.push_back(std::move(extra));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // Counts each change of the failing set. A test can then show that a panel was never
        // marked, even for a moment, which reading the set at the end could not.
        failingSub = container->listen(failingPanelsProvider, [this](const QSet<PanelKey> &) { ++failingChanges; });
    }
    virtual std::vector<Override> extraOverrides() { return {}; }
    void TearDown() override
    {
        // The subscriptions go before the container they came from, and the container before the
        // wait for the SQLite worker, so no provider is left to start new cache work.
        subs.clear();
        failingSub = Subscription();
        container.reset();
        // The cache's thread may still be opening its file: let it end
        // before the folder goes.
        SqliteWorker::finishAll();
    }
    static PanelKey key(int panelId) { return PanelKey{u"pumps"_s, panelId, u"north"_s}; }
    // The subscription in subs is what keeps the panel's provider in use. Erasing the entry is how
    // a test lets the last watcher go.
    void watch(int panelId)
    {
        subs[panelId] = container->listen(panelDataProvider(key(panelId)), [](const AsyncValue<PanelData> &) {});
    }
    AsyncValue<PanelData> value(int panelId) { return container->read(panelDataProvider(key(panelId))); }
    void settle() { korvo::testing::settleUntilQuiet(); }
    QSet<PanelKey> failing() { return container->read(failingPanelsProvider); }
    int delivered() { return container->read(panelDeliverySignalProvider); }
    std::shared_ptr<PanelTraceStore> traces() { return container->read(panelTraceStoreProvider); }

    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    // Declared before the container, so the folder with the cache file is removed after it.
    QTemporaryDir dir;
    std::shared_ptr<korvo::testing::FakeConnectivityService> network =
        std::make_shared<korvo::testing::FakeConnectivityService>();
    std::shared_ptr<PanelFakeSource> source = std::make_shared<PanelFakeSource>();
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    std::unique_ptr<ProviderContainer> container;
    std::map<int, Subscription> subs;
    Subscription failingSub;
    int failingChanges = 0;
};

} // namespace

TEST(RenderablePanels, RowsGiveWayToTheirPanelsOneLevelDeep)
{
    Dashboard dashboard = pdDashboard();
    Panel nested = pdPanel(10, u"row"_s);
    nested.panels = QList<Panel>{pdPanel(11, u"stat"_s)};
    // Puts a row inside row 2. Only one level is opened, so the result lists row 10 itself and
    // never its panel 11.
    dashboard.panels[1].panels->append(nested);
    QList<int> ids;
    for (const Panel &panel : renderablePanels(dashboard))
        ids << panel.id;
    EXPECT_EQ(ids, (QList<int>{1, 3, 4, 10, 6, 7, 8, 9})) << "a row nested in a row stays as it is";

    // A refused panel, top-level or folded into a row, has no data to load.
    dashboard.panels[0].refused = RefusedElement{QJsonValue(3), QString(), u"must be an object"_s};
    // This is panel 3, the first one folded into row 2. With panel 1 refused as well, the earlier
    // list 1, 3, 4, 10, 6, 7, 8, 9 loses 1 and 3 and keeps its order.
    dashboard.panels[1].panels->first().refused = RefusedElement{QJsonObject(), u"gridPos"_s, u"must be an object"_s};
    ids.clear();
    for (const Panel &panel : renderablePanels(dashboard))
        ids << panel.id;
    EXPECT_EQ(ids, (QList<int>{4, 10, 6, 7, 8, 9}));
}

TEST_F(PanelDataTest, AnUnknownPanelFailsWithAStateErrorThatIsNotRetried)
{
    watch(99);
    settle();
    const AsyncValue<PanelData> state = value(99);
    ASSERT_TRUE(state.hasError());
    try {
        std::rethrow_exception(state.error());
        FAIL();
    } catch (const StateError &e) {
        EXPECT_STREQ(e.what(), "panel 99 not found in pumps");
    }
    EXPECT_EQ(failing(), QSet<PanelKey>{key(99)});
    const std::optional<PanelTrace> trace = traces()->traceFor(u"pumps"_s, 99);
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->state, ReportPanelState::error);
    EXPECT_EQ(trace->error, u"panel 99 not found in pumps"_s);
    // The failure is traced under the requested id, but there is no panel to take a title from.
    EXPECT_EQ(trace->title, QString());
    // A minute of virtual time lets a delayed retry come due. The error must stay final, and the
    // source must not be asked even once.
    clock->advance(60'000);
    settle();
    EXPECT_TRUE(source->calls.empty());
    EXPECT_EQ(traces()->size(), 1) << "no retry, no second trace";
}

TEST_F(PanelDataTest, OwnQueryServesTheFramesRegistersTheKeyAndTracesTheRun)
{
    // Panel 3 is folded into row 2 and names no datasource, so this also covers finding a panel
    // inside a row and querying without a ref.
    watch(3);
    settle();
    ASSERT_TRUE(value(3).hasValue());
    const PanelData data = value(3).value();
    ASSERT_EQ(data.data.size(), 1);
    EXPECT_FALSE(data.isStale);
    ASSERT_EQ(source->calls.size(), 1u);
    EXPECT_EQ(source->calls[0].targets.first().rawSql, u"SELECT 3"_s);
    // The key that came with the answer is bound to the panel. This binding is what later leads
    // from a pushed key back to the panel.
    EXPECT_EQ(container->read(panelKeyRegistryProvider)->cacheKeyFor(key(3)), u"key:SELECT 3"_s);
    EXPECT_EQ(delivered(), 1);
    // A successful run closes its windowed load; an open one would hold back the live edge of the
    // time range.
    EXPECT_TRUE(container->read(windowedLoadsProvider)->allSettled());
    const std::optional<PanelTrace> trace = traces()->traceFor(u"pumps"_s, 3);
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->state, ReportPanelState::ok);
    EXPECT_EQ(trace->title, u"Panel 3"_s);
    EXPECT_EQ(trace->siteSlug, u"north"_s) << "dashboards of two sites may share a uid";
    // One frame with one cell, the value 7 the fake source gives to every target.
    EXPECT_EQ(trace->pointCount, 1);
    EXPECT_EQ(trace->lastValue, 7);
    EXPECT_FALSE(trace->lastText) << "the counting summary writes no texts";
    EXPECT_FALSE(trace->servedFromCache);
    const TimeRange window = container->read(timeRangeProvider);
    EXPECT_EQ(trace->toMs, window.to.toMSecsSinceEpoch());
}

namespace {

// Start-up replaces the counting summary; the trace carries what it writes.
class PanelDataSummariserTest : public PanelDataTest {
protected:
    // Wraps the counting summary instead of replacing it, so lastValue still comes from the frames
    // while the text, unit and threshold state are added on top. The lambda uses the fixture,
    // which outlives the container.
    std::vector<Override> extraOverrides() override
    {
        return {overrideWithValue(panelFrameSummariserProvider,
                                  PanelFrameSummariser([this](const QList<DataFrame> &frames, const Panel &panel) {
                                      summarisedPanels.append(panel.id);
                                      PanelFrameSummary summary = countPanelFrames(frames, panel);
                                      summary.lastText = u"7 units"_s;
                                      summary.unit = u"units"_s;
                                      summary.thresholdState = ReportThresholdState::warning;
                                      return summary;
                                  }))};
    }
    QList<int> summarisedPanels;
};

} // namespace

TEST_F(PanelDataSummariserTest, TheTraceCarriesTheInstalledSummary)
{
    watch(3);
    settle();
    ASSERT_TRUE(value(3).hasValue());
    // The summariser ran once, for the panel that loaded, and not for the rest of the dashboard.
    EXPECT_EQ(summarisedPanels, QList<int>{3});
    const std::optional<PanelTrace> trace = traces()->traceFor(u"pumps"_s, 3);
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->state, ReportPanelState::ok);
    EXPECT_EQ(trace->lastValue, 7);
    EXPECT_EQ(trace->lastText, u"7 units"_s);
    EXPECT_EQ(trace->unit, u"units"_s);
    EXPECT_EQ(trace->thresholdState, ReportThresholdState::warning);
}

// The panel must not fail because its binding names a missing query. It first loads the
// consolidated member that is not bound to the window, finds nothing for "gone" there, and then
// runs its own target.
TEST_F(PanelDataTest, ABoundPanelWithAnUnknownQueryUsesItsOwnTargetsWhileTheOtherMemberRuns)
{
    watch(7);
    settle();
    ASSERT_TRUE(value(7).hasValue());
    EXPECT_EQ(source->ownCalls(), 1);
    EXPECT_EQ(source->calls.back().targets.first().rawSql, u"SELECT 7"_s);
    ASSERT_EQ(source->consolidatedCalls(), 1) << "the non-windowed member is still run";
    // The consolidated query is the first call and the panel's own is the last, so the fallback
    // comes after the member has been asked.
    EXPECT_EQ(source->calls.front().targets.first().refId, u"tags"_s);
    EXPECT_TRUE(container->exists(korvoQueryDataProvider(KorvoQueryKey{u"north"_s, u"pumps"_s, false})));

    // A panel bound to a query of the spec slices the consolidated result.
    watch(8);
    // Panel 8 adds no query of its own: its frame is taken by refId from the windowed member, and
    // the count of own calls stays at 1.
    settle();
    ASSERT_TRUE(value(8).hasValue());
    EXPECT_EQ(value(8).value().data.value(0).refId(), u"trend"_s);
    EXPECT_EQ(source->ownCalls(), 1);
}

TEST_F(PanelDataTest, PushedFramesAreServedWithoutARequestAndBumpTheDeliverySignal)
{
    watch(1);
    settle();
    ASSERT_EQ(source->calls.size(), 1u);
    ASSERT_EQ(delivered(), 1);
    // The key has to match the one the first run registered for panel 1. A push under another key
    // would not be found for this panel.
    container->read(dataPushCacheProvider)->store(u"key:SELECT 1"_s, {pdNumberFrame(u"A"_s, {42})}, 5);
    // The test rebuilds the panel by hand. The rebuild looks up the panel's recorded key and finds
    // the pushed frames, so it never reaches the source.
    container->invalidate(panelDataProvider(key(1)));
    settle();
    ASSERT_TRUE(value(1).hasValue());
    const PanelData data = value(1).value();
    EXPECT_FALSE(data.isStale);
    EXPECT_EQ(data.data.value(0).fields().value(0).values().number(0), 42);
    // The data carries the time of the push, not the time of the rebuild that served it.
    EXPECT_EQ(data.fetchedAt, container->read(dataPushCacheProvider)->entry(u"key:SELECT 1"_s)->pushedAt);
    EXPECT_EQ(source->calls.size(), 1u);
    // One delivery for the first answer and one for the push.
    EXPECT_EQ(delivered(), 2);
    EXPECT_EQ(traces()->traceFor(u"pumps"_s, 1)->lastValue, 42);

    // Serving the same push again (a rebuild) delivers nothing new; a newer
    // push does.
    container->invalidate(panelDataProvider(key(1)));
    settle();
    // The signal counts new data, not rebuilds: seq 5 was already delivered, while seq 6 below
    // raises the count to 3.
    EXPECT_EQ(delivered(), 2);
    container->read(dataPushCacheProvider)->store(u"key:SELECT 1"_s, {pdNumberFrame(u"A"_s, {43})}, 6);
    container->invalidate(panelDataProvider(key(1)));
    settle();
    EXPECT_EQ(delivered(), 3);
    EXPECT_EQ(source->calls.size(), 1u);
}

// A push stands in for the query that recorded its key, and for nothing else:
// a new range, a new variable value, a refresh or "Try again" ask the service.
TEST_F(PanelDataTest, APushAnswersOnlyTheQueryItCameFor)
{
    const QString key1 = u"key:SELECT 1"_s;
    const QString key9 = u"key:SELECT 9 WHERE line = $line"_s;
    // Stores the seq as the value of both panels' frames and rebuilds both. A panel that shows 2
    // was answered by push 2, and one that shows 7 was answered by the source.
    const auto push = [this, key1, key9](qint64 seq) {
        for (const QString &cacheKey : {key1, key9})
            container->read(dataPushCacheProvider)->store(cacheKey, {pdNumberFrame(u"A"_s, {double(seq)})}, seq);
        container->invalidate(panelDataProvider(key(1)));
        container->invalidate(panelDataProvider(key(9)));
        settle();
    };
    watch(1);
    watch(9);
    settle();
    ASSERT_EQ(source->calls.size(), 2u);
    push(1);
    ASSERT_EQ(source->calls.size(), 2u) << "the pushes answer both panels";

    // Another range: both panels query the new window.
    container->read(timeRangeProvider.notifier()).setRelative(std::chrono::days(7));
    // The raw SQL is unchanged, so the fake source gives the same cache key for the new range and
    // the old push still sits under it. The key alone cannot tell that this push belongs to the
    // old query.
    settle();
    ASSERT_EQ(source->calls.size(), 4u);
    // Seven days of 86,400,000 ms make 604,800,000 ms. Both new calls must ask for the whole new
    // window.
    EXPECT_EQ(source->calls[2].window.durationMs(), 7 * 86'400'000LL);
    EXPECT_EQ(source->calls[3].window.durationMs(), 7 * 86'400'000LL);
    EXPECT_EQ(value(1).value().data.value(0).fields().value(0).values().number(0), 7) << "the answer, not the push";
    push(2);
    EXPECT_EQ(source->calls.size(), 4u) << "a push for the new query answers it again";

    // Another variable value: only the panel that reads it queries, once.
    container->read(variableStateProvider(SiteDashboardKey{u"north"_s, u"pumps"_s}).notifier())
        .setVariable(u"line"_s, u"2"_s);
    // The SQL sent keeps $line as text and the value travels beside it, so the cache key stays the
    // same here too, although the query is a new one.
    settle();
    ASSERT_EQ(source->calls.size(), 5u);
    EXPECT_EQ(source->calls.back().targets.value(0).rawSql, u"SELECT 9 WHERE line = $line"_s);
    EXPECT_EQ(source->calls.back().values.value(u"line"_s), u"2"_s);

    // "Try again" queries although a push is there.
    push(3);
    // Push 3 has just answered both panels, so a plain rebuild of panel 1 would be served from the
    // push cache. The retry must get past it to the source.
    const std::shared_ptr<QueryPins> pins = container->read(queryPinsProvider);
    retryPanelData([this](const detail::ProviderBase &provider) { container->invalidate(provider); }, *pins,
                   *container->read(panelKeyRegistryProvider), u"north"_s, u"pumps"_s, 1);
    settle();
    // Taken after the retry has been answered. An unchanged count after push 4 shows that the
    // retry skipped the pushes once and did not turn them off for the panel.
    const int own = source->ownCalls();
    EXPECT_EQ(source->calls.back().targets.value(0).rawSql, u"SELECT 1"_s);
    EXPECT_FALSE(value(1).value().isStale);
    // After that answer, pushes stand in again.
    push(4);
    EXPECT_EQ(source->ownCalls(), own);
    EXPECT_EQ(value(1).value().data.value(0).fields().value(0).values().number(0), 4);
}

// Pushed frames older than the window's refresh, or from before the feed
// went down, are served as stale, with their own time.
TEST_F(PanelDataTest, OldPushesAreServedStale)
{
    watch(1);
    settle();
    const std::shared_ptr<DataPushCache> pushes = container->read(dataPushCacheProvider);
    pushes->store(u"key:SELECT 1"_s, {pdNumberFrame(u"A"_s, {42})}, 1);
    // Kept before the clock moves, to compare with the time the stale data reports later.
    const QDateTime pushedAt = pushes->entry(u"key:SELECT 1"_s)->pushedAt;
    container->invalidate(panelDataProvider(key(1)));
    settle();
    ASSERT_FALSE(value(1).value().isStale);

    // 24 h window: its refresh is 86.4 s.
    clock->advance(86'000);
    // The push is now 86.0 s old, just under the 86.4 s limit, so it still counts as live.
    container->invalidate(panelDataProvider(key(1)));
    settle();
    EXPECT_FALSE(value(1).value().isStale);
    // The age becomes 86 + 1 = 87 s, past the 86.4 s. The frames are still shown, but marked
    // stale, and no query is sent to replace them.
    clock->advance(1'000);
    container->invalidate(panelDataProvider(key(1)));
    settle();
    EXPECT_TRUE(value(1).value().isStale);
    EXPECT_EQ(value(1).value().fetchedAt, pushedAt);

    // A fresh push while the feed is up is live; once the feed went down, it
    // is not.
    pushes->store(u"key:SELECT 1"_s, {pdNumberFrame(u"A"_s, {43})}, 2);
    container->invalidate(panelDataProvider(key(1)));
    settle();
    EXPECT_FALSE(value(1).value().isStale);
    const int deliveries = delivered();
    // The feed must go down after the push was stored. At one second the push is far younger than
    // 86.4 s, so only the loss of the feed can make it stale.
    clock->advance(1'000);
    pushes->feedDown(clock->nowUtc().toLocalTime());
    container->invalidate(panelDataProvider(key(1)));
    settle();
    EXPECT_TRUE(value(1).value().isStale);
    // The same push served again as stale is no new delivery.
    EXPECT_EQ(delivered(), deliveries);
    EXPECT_EQ(source->calls.size(), 1u);
}

TEST_F(PanelDataTest, AStaleValueFromTheOfflineCacheDoesNotBump)
{
    watch(1);
    // Cache work runs on the SQLite worker's thread, so one settle may come too early. The loop
    // settles until the value is there.
    ASSERT_TRUE(korvo::testing::spinUntil([&] {
        settle();
        return value(1).hasValue();
    }));
    EXPECT_EQ(delivered(), 1);
    network->change({ConnectivityResult::none});
    // Nothing is invalidated here: the loss of the connection alone makes the panel run again. The
    // wait also asks for the end of loading, since an older value can still be present while a run
    // is open.
    ASSERT_TRUE(korvo::testing::spinUntil([&] {
        settle();
        const AsyncValue<PanelData> current = value(1);
        // The pointer leads into current, so that copy has to stay in a named variable until the
        // checks are done.
        const PanelData *data = current.valueOrNull();
        return data && data->isStale && !current.isLoading();
    }));
    EXPECT_EQ(delivered(), 1);
    // Offline, the panel reads its stored answer and does not try the source.
    EXPECT_EQ(source->calls.size(), 1u);
    EXPECT_TRUE(traces()->traceFor(u"pumps"_s, 1)->servedFromCache);
}

TEST_F(PanelDataTest, ARunCancelledByAWindowChangeLeavesNoFailureAndNoTrace)
{
    // Holds the first query open, so the change of window meets a run that is still waiting.
    source->hold = true;
    watch(1);
    settle();
    ASSERT_EQ(source->calls.size(), 1u);
    container->read(timeRangeProvider.notifier()).setRelative(12h);
    settle();
    ASSERT_EQ(source->calls.size(), 2u) << "the new window asks again";
    // The cancelled run ends with an exception like any failure, but it was given up and did not
    // fail: the failing set must not have changed at all.
    EXPECT_EQ(failingChanges, 0);
    EXPECT_EQ(traces()->size(), 0);
    // Answers the second query. The first is still in the held list, but its promise already ended
    // with the cancellation.
    source->release();
    settle();
    ASSERT_TRUE(value(1).hasValue());
    // A retry of the cancelled run would have made a third call.
    EXPECT_EQ(source->calls.size(), 2u) << "a cancellation is not retried";
    EXPECT_EQ(failingChanges, 0);
    EXPECT_EQ(traces()->size(), 1);
}

TEST_F(PanelDataTest, AFailingPanelStaysMarkedUntilItsNextSuccessOrItsDisposal)
{
    // One failure for one query: the rerun further down finds the queue empty and succeeds, which
    // is what clears the mark.
    source->failures.push_back(std::make_exception_ptr(QueryRejectedException(400)));
    watch(1);
    settle();
    ASSERT_TRUE(value(1).hasError());
    EXPECT_EQ(failing(), QSet<PanelKey>{key(1)});
    EXPECT_EQ(traces()->traceFor(u"pumps"_s, 1)->state, ReportPanelState::error);
    EXPECT_EQ(traces()->traceFor(u"pumps"_s, 1)->title, u"Panel 1"_s);
    // The load stays open after the error until a later run succeeds or the panel is disposed.
    // Both ways of closing it matter, because the live edge waits for open loads.
    EXPECT_FALSE(container->read(windowedLoadsProvider)->allSettled()) << "a failed run keeps its load";

    container->invalidate(panelDataProvider(key(1)));
    settle();
    ASSERT_TRUE(value(1).hasValue());
    EXPECT_TRUE(failing().isEmpty());

    // Fails the panel a second time, so that its disposal, and not a success, has to clear the
    // mark.
    source->failures.push_back(std::make_exception_ptr(QueryRejectedException(400)));
    container->invalidate(panelDataProvider(key(1)));
    settle();
    EXPECT_EQ(failing(), QSet<PanelKey>{key(1)});
    // Drops the last watcher. The provider is disposed and takes the mark and the open load with
    // it, so a closed panel cannot hold either for good.
    subs.erase(1);
    settle();
    EXPECT_TRUE(failing().isEmpty()) << "disposal clears it on a later turn";
    EXPECT_TRUE(container->read(windowedLoadsProvider)->allSettled());
}

TEST_F(PanelDataTest, ARerunKeepsThePanelsKeyAndTheLastWatcherGoingForgetsIt)
{
    const std::shared_ptr<PanelKeyRegistry> registry = container->read(panelKeyRegistryProvider);
    watch(1);
    watch(3);
    settle();
    ASSERT_EQ(registry->liveKeys(), (QSet<QString>{u"key:SELECT 1"_s, u"key:SELECT 3"_s}));

    // With the new queries held, neither panel has a key from its new run yet. If a rerun gave up
    // the old binding first, the registry would be empty at the check below.
    source->hold = true;
    container->read(timeRangeProvider.notifier()).setRelative(12h);
    settle();
    ASSERT_EQ(source->calls.size(), 4u) << "both panels run again for the new window";
    EXPECT_EQ(registry->liveKeys(), (QSet<QString>{u"key:SELECT 1"_s, u"key:SELECT 3"_s}))
        << "a panel between two runs keeps its key";
    // hold goes off before the release, so that any further query is answered at once and does not
    // wait for a second release.
    source->hold = false;
    source->release();
    settle();
    ASSERT_TRUE(value(3).hasValue());

    // Only the disposal of the provider unbinds the panel, unlike the rerun above. Panel 1 is
    // still watched and keeps its key.
    subs.erase(3);
    settle();
    EXPECT_FALSE(container->exists(panelDataProvider(key(3))));
    EXPECT_EQ(registry->liveKeys(), QSet<QString>{u"key:SELECT 1"_s});
    EXPECT_EQ(registry->allPanels(), QList<PanelKey>{key(1)});
    EXPECT_FALSE(registry->cacheKeyFor(key(3)));

    watch(3);
    settle();
    EXPECT_EQ(registry->cacheKeyFor(key(3)), u"key:SELECT 3"_s) << "a panel shown again is bound again";
}

TEST_F(PanelDataTest, AFailedOwnQueryHoldsTheLiveEdgeButNotTheSlide)
{
    source->failures.push_back(std::make_exception_ptr(QueryRejectedException(400)));
    watch(1);
    settle();
    ASSERT_TRUE(value(1).hasError());
    ASSERT_FALSE(container->read(windowedLoadsProvider)->allSettled());
    TimeRangeNotifier &range = container->read(timeRangeProvider.notifier());
    // The end of the window before time moves, the base for both checks below.
    const QDateTime before = container->read(timeRangeProvider).to;

    clock->advance(10 * 60'000);
    // Moving the live edge requires all windowed loads to be settled. The failed query's load is
    // still open, so neither the window nor the number of calls changes.
    range.advanceLiveEdge();
    settle();
    EXPECT_EQ(container->read(timeRangeProvider).to, before) << "the failed load still counts as open";
    EXPECT_EQ(source->calls.size(), 1u);

    // The slide does not wait for open loads. Otherwise one failing panel would hold the window in
    // place for good.
    range.slideIfDue();
    settle();
    const TimeRange slid = container->read(timeRangeProvider);
    // Ten minutes are 600,000 ms, so the window's end moves by exactly the time that has passed.
    EXPECT_EQ(slid.to, before.addMSecs(10 * 60'000));
    ASSERT_EQ(source->calls.size(), 2u) << "the panel runs again for the slid window";
    EXPECT_EQ(source->calls.back().window.to, slid.to);
    // The queue held a single failure, so the run for the slid window succeeds. It clears the mark
    // and closes the load that held the edge.
    ASSERT_TRUE(value(1).hasValue());
    EXPECT_TRUE(failing().isEmpty());
    EXPECT_TRUE(container->read(windowedLoadsProvider)->allSettled());
}

TEST_F(PanelDataTest, RetryClearsThePinsAndRunsBothMembersAndThePanelAgain)
{
    // A timeout that carries 60 s leaves a pin for the panel, and a run must wait while the pin is
    // pending. The panel is watched before the two members, so its query takes this failure.
    source->failures.push_back(std::make_exception_ptr(QueryTimeoutException(u"upstream_timeout"_s, 60s)));
    watch(1);
    // Both members are watched here because invalidating one that nobody watches would not make it
    // query again, and the count of consolidated calls below needs both.
    auto windowed = container->listen(korvoQueryDataProvider(KorvoQueryKey{u"north"_s, u"pumps"_s, true}),
                                      [](const AsyncValue<KorvoQueryResult> &) {});
    auto other = container->listen(korvoQueryDataProvider(KorvoQueryKey{u"north"_s, u"pumps"_s, false}),
                                   [](const AsyncValue<KorvoQueryResult> &) {});
    settle();
    ASSERT_TRUE(value(1).hasError());
    const std::shared_ptr<QueryPins> pins = container->read(queryPinsProvider);
    EXPECT_TRUE(pins->pendingForPanel(u"north"_s, u"pumps"_s, 1));
    // Set by hand, since this member did not fail. The retry has to clear the pins of the
    // consolidated queries as well as that of the panel.
    pins->pin(ConsolidatedQueryKey{u"north"_s, u"pumps"_s, false}, container->read(timeRangeProvider), 60s);
    const int own = source->ownCalls();
    const int consolidated = source->consolidatedCalls();

    retryPanelData([this](const detail::ProviderBase &provider) { container->invalidate(provider); }, *pins,
                   *container->read(panelKeyRegistryProvider),
                   u"north"_s, u"pumps"_s, 1);
    // The pin is gone before any turn has run. The clock has not moved since it was set, so it was
    // cleared and did not expire.
    EXPECT_FALSE(pins->pendingForPanel(u"north"_s, u"pumps"_s, 1));
    settle();
    EXPECT_EQ(source->ownCalls(), own + 1) << "the panel ran again at once, without waiting for the pin";
    // One run for the windowed member and one for the other.
    EXPECT_EQ(source->consolidatedCalls(), consolidated + 2);
    EXPECT_TRUE(value(1).hasValue());
}

TEST(CountPanelFrames, CountsValuesAndTheFirstFieldsRangeWithoutTexts)
{
    Panel panel = pdPanel(1, u"stat"_s);
    FieldConfig panelConfig;
    // The unit and the thresholds are set although the counting summary reads neither: 12.5 is
    // over the red step at 10, and still no threshold state may come out.
    panelConfig.defaults.unit = u"kW"_s;
    panelConfig.defaults.thresholds =
        ThresholdsConfig{ThresholdsMode::absolute, {ThresholdStep{u"green"_s, std::nullopt}, ThresholdStep{u"red"_s, 10.0}}};
    panel.fieldConfig = panelConfig;

    FieldValues times(true);
    times.appendNumber(1000);
    times.appendNumber(2000);
    times.appendNumber(3000);
    // Four cells: two plain numbers, a NaN, and a string that looks like a number. Each tests a
    // different rule of the summary.
    FieldValues first;
    first.appendNumber(4.25);
    first.appendNumber(std::nan(""));
    first.appendNumber(12.5);
    first.appendString(u"99"_s);
    const QList<DataFrame> frames{
        DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"a"_s, FieldType::number, first)}, std::nullopt,
                  std::nullopt),
        pdNumberFrame(u"B"_s, {1, 2})};
    const PanelFrameSummary summary = countPanelFrames(frames, panel);
    EXPECT_EQ(summary.seriesCount, 2);
    // The number fields give 4 + 2 cells. The NaN and the string are counted as points, and the
    // three time cells are not.
    EXPECT_EQ(summary.pointCount, 6);
    EXPECT_EQ(summary.lastValue, 12.5) << "numbers only, NaN skipped";
    // Only the first number field sets the range. Frame B holds a 1, which would be the minimum if
    // the later series counted.
    EXPECT_EQ(summary.minValue, 4.25);
    EXPECT_EQ(summary.maxValue, 12.5);
    EXPECT_FALSE(summary.lastText);
    EXPECT_FALSE(summary.minText);
    EXPECT_FALSE(summary.maxText);
    EXPECT_FALSE(summary.unit);
    EXPECT_FALSE(summary.thresholdState);

    // Without frames the summary has no values at all, the same as a default one; it is not an
    // error.
    const PanelFrameSummary none = countPanelFrames({}, panel);
    EXPECT_EQ(none, PanelFrameSummary{});
}

TEST(PanelTraceStore, KeepsTheNewestTracePerPanelAndAtMost128)
{
    const auto trace = [](int panelId, const QString &title = {}) {
        PanelTrace made;
        made.dashboardUid = u"d"_s;
        made.panelId = panelId;
        made.title = title;
        return made;
    };
    PanelTraceStore store;
    // Ids 0 to 129 are 130 traces, so the two oldest, 0 and 1, fall out of the 128 places.
    for (int id = 0; id < 130; ++id)
        store.record(trace(id));
    EXPECT_EQ(store.size(), 128);
    EXPECT_FALSE(store.traceFor(u"d"_s, 0));
    EXPECT_FALSE(store.traceFor(u"d"_s, 1));
    // Recording panel 2 again replaces its trace and moves it to the end. It would otherwise be
    // the next to go when 200 arrives.
    store.record(trace(2, u"again"_s));
    EXPECT_EQ(store.size(), 128);
    EXPECT_EQ(store.traces().last().title, u"again"_s) << "re-recording makes it the newest";
    store.record(trace(200));
    EXPECT_TRUE(store.traceFor(u"d"_s, 2)) << "the oldest was 3, not the re-recorded 2";
    EXPECT_FALSE(store.traceFor(u"d"_s, 3));

    PanelTrace other = trace(7);
    // A trace is kept per dashboard and panel, so this one stands beside panel 7 of "d" and takes
    // a place of its own, which pushes out 4.
    other.dashboardUid = u"other"_s;
    store.record(other);
    // Panel 4 is no longer held, so this is a new trace and pushes out 5.
    store.record(trace(4, u"newer"_s));
    const QList<PanelTrace> ofD = store.forDashboard(u"d"_s);
    // The 127 are ids 6 to 129, which is 124, followed by 2, 200 and 4. The last of the 128 places
    // belongs to "other".
    ASSERT_EQ(ofD.size(), 127);
    EXPECT_EQ(ofD.first().panelId, 6) << "oldest recorded first";
    EXPECT_EQ(ofD.last().title, u"newer"_s);
    EXPECT_EQ(store.forDashboard(u"other"_s), QList<PanelTrace>{other});
    EXPECT_TRUE(store.forDashboard(u"none"_s).isEmpty());
}

namespace {

// A tile at a fixed place, or one that cannot say where it is.
class PdProbe final : public PanelTileProbe {
public:
    explicit PdProbe(std::optional<TilePlacement> at, bool throws = false)
        : m_at(at)
        , m_throws(throws)
    {
    }
    std::optional<TilePlacement> placement() const override
    {
        // Stands for a tile that fails when asked for its place. The exception comes out of
        // placement() itself, so the registry has to contain it.
        if (m_throws)
            throw std::runtime_error("tile gone");
        return m_at;
    }

private:
    std::optional<TilePlacement> m_at;
    bool m_throws;
};

} // namespace

TEST(PanelViewportRegistry, APanelIsOnScreenWhenAnyOfItsTilesOverlapsTheWindow)
{
    const QSizeF window(1000, 800);
    const struct {
        const char *label;
        QRectF tile;
        bool visible;
    } table[] = {
        {"inside", {10, 10, 200, 100}, true},
        {"half inside at the bottom", {10, 750, 200, 100}, true},
        {"half inside at the left", {-100, 10, 200, 100}, true},
        {"scrolled out below", {10, 900, 200, 100}, false},
        {"scrolled out above", {10, -300, 200, 100}, false},
        {"touching the bottom edge", {10, 800, 200, 100}, false},
        {"touching the right edge", {1000, 10, 200, 100}, false},
        {"touching the top edge from above", {10, -100, 200, 100}, false},
        {"empty", {10, 10, 0, 100}, false},
    };
    // An overlap needs a shared area, not just a shared edge: a tile that starts at y = 800 in a
    // window 800 high is out, and so is one that ends at 0. A tile of width 0 has no area and
    // never overlaps.
    for (const auto &row : table)
        EXPECT_EQ(tileOverlapsWindow(TilePlacement{row.tile, window}), row.visible) << row.label;

    PanelViewportRegistry registry;
    // The registry is given plain pointers to these probes, so each has to be unregistered before
    // it goes, as the end of the test does.
    const PdProbe out(TilePlacement{{10, 900, 200, 100}, window});
    const PdProbe in(TilePlacement{{10, 10, 200, 100}, window});
    const PdProbe unplaced(std::nullopt);
    const PdProbe failing(TilePlacement{{10, 10, 200, 100}, window}, true);
    EXPECT_FALSE(registry.hasRegistrations(u"d"_s));
    registry.registerTile(u"d"_s, 1, &out);
    EXPECT_TRUE(registry.hasRegistrations(u"d"_s));
    EXPECT_FALSE(registry.hasRegistrations(u"e"_s));
    EXPECT_FALSE(registry.isOnScreen(u"d"_s, 1));
    // One visible tile is enough. Unregistering names the probe as well as the panel, so taking
    // this one away leaves the other tile registered.
    registry.registerTile(u"d"_s, 1, &in); // a second tile of the panel, mid-transition
    EXPECT_TRUE(registry.isOnScreen(u"d"_s, 1));
    registry.unregisterTile(u"d"_s, 1, &in);
    EXPECT_FALSE(registry.isOnScreen(u"d"_s, 1));
    registry.registerTile(u"d"_s, 2, &unplaced);
    registry.registerTile(u"d"_s, 3, &failing);
    EXPECT_FALSE(registry.isOnScreen(u"d"_s, 2));
    // This probe holds a visible place but throws when asked. The registry answers false and lets
    // no exception through.
    EXPECT_FALSE(registry.isOnScreen(u"d"_s, 3)) << "a tile that cannot say counts as not visible";
    EXPECT_FALSE(registry.isOnScreen(u"d"_s, 9));
    registry.unregisterTile(u"d"_s, 9, &in); // nothing registered: nothing happens
    // Panel 1 still has its first tile; the second was taken away above. The dashboard has no
    // registrations left only after its last tile goes.
    for (const auto &[id, probe] : {std::pair{1, &out}, std::pair{2, &unplaced}, std::pair{3, &failing}})
        registry.unregisterTile(u"d"_s, id, probe);
    EXPECT_FALSE(registry.hasRegistrations(u"d"_s)) << "the tiles empty it as they go";
}

namespace {

// Answers every query of a batch with one frame of its refId and a cache key
// naming its SQL.
korvo::testing::ScriptedResponse pdBatchAnswer(const korvo::testing::RecordedRequest &request)
{
    // One result is appended per request, in the order received, so every answer keeps the
    // position of its query in the batch.
    QJsonArray results;
    const QJsonArray requests = QJsonDocument::fromJson(request.body).object().value(u"requests"_s).toArray();
    for (const QJsonValue body : requests) {
        // Reads the first query of each request only, which is enough because the panels in this
        // test have one target each.
        const QJsonObject query = body.toObject().value(u"queries"_s).toArray().at(0).toObject();
        const QString refId = query.value(u"refId"_s).toString();
        const QJsonObject frame{
            {u"schema"_s, QJsonObject{{u"refId"_s, refId}, {u"fields"_s, QJsonArray{QJsonObject{{u"name"_s, u"v"_s}}}}}},
            {u"data"_s, QJsonObject{{u"values"_s, QJsonArray{QJsonArray{1.5}}}}}};
        const QJsonObject response{{u"results"_s, QJsonObject{{refId, QJsonObject{{u"frames"_s, QJsonArray{frame}}}}}}};
        // Each result has its own status inside the batch, apart from the HTTP status of the whole
        // answer. The cache key has the same form as that of PanelFakeSource.
        results.append(QJsonObject{{u"status"_s, 200},
                                   {u"response"_s, response},
                                   {u"cacheKey"_s, u"key:"_s + query.value(u"rawSql"_s).toString()}});
    }
    return korvo::testing::answer(200, QJsonDocument(QJsonObject{{u"results"_s, results}}).toJson(QJsonDocument::Compact));
}

} // namespace

// Through the real site data source against a loopback proxy: a dashboard's
// panels that load in one turn share one batch request.
TEST(PanelDataBatching, FortyPanelsLoadAndRefreshWithOneBatchRequestEach)
{
    korvo::testing::FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.on("POST", u"/grafana/north/ds/batch"_s, pdBatchAnswer);
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    clock->installAsDefault();
    QTemporaryDir dir;
    auto network = std::make_shared<korvo::testing::FakeConnectivityService>();
    auto session = std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s);
    Dashboard dashboard;
    dashboard.uid = u"pumps"_s;
    for (int id = 1; id <= 40; ++id) {
        // Each panel has its own SQL, "SELECT 1" to "SELECT 40", so their 40 cache keys differ and
        // none of the queries can stand for another.
        Panel panel = pdPanel(id, u"stat"_s, {Target{u"A"_s, u"SELECT %1"_s.arg(id), std::nullopt, std::nullopt}});
        panel.datasource = DataSourceRef{u"ds-1"_s, u"mysql"_s};
        dashboard.panels.append(panel);
    }
    std::vector<Override> overrides = korvo::testing::siteDataOverrides(server.baseUrl().toString(), dir, session, network,
                                                                       dashboard, clock->nowUtc());
    overrides.push_back(overrideClock(clock));
    auto container = std::make_unique<ProviderContainer>(std::move(overrides));
    std::vector<Subscription> subs;
    // No turn runs inside this loop, so all 40 loads begin together. That is the condition for
    // sharing one request.
    for (int id = 1; id <= 40; ++id)
        subs.push_back(container->listen(panelDataProvider(PanelKey{u"pumps"_s, id, u"north"_s}),
                                         [](const AsyncValue<PanelData> &) {}));
    const auto delivered = [&] { return container->read(panelDeliverySignalProvider); };
    // The answer comes over a real loopback connection, so virtual time cannot bring it. The wait
    // runs pending turns until all 40 panels have delivered.
    ASSERT_TRUE(korvo::testing::spinUntil([&] {
        runPendingTurns();
        return delivered() == 40;
    }));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(container->read(panelKeyRegistryProvider)->liveKeys().size(), 40);

    // The viewer's refresh invalidates every panel in one turn.
    for (int id = 1; id <= 40; ++id)
        container->invalidate(panelDataProvider(PanelKey{u"pumps"_s, id, u"north"_s}));
    ASSERT_TRUE(korvo::testing::spinUntil([&] {
        runPendingTurns();
        return delivered() == 80;
    }));
    EXPECT_EQ(server.requests().size(), 2);

    // The watchers go first, then the container, while dir and the server still exist.
    subs.clear();
    container.reset();
    korvo::testing::settleUntilQuiet(); // its write-through ends while the cache folder lives
}

// A table whose cells hold lists and objects: through the real data source
// and the offline cache, such a cell is kept as its JSON text, live and when
// the connection goes and the panel is served from the cache.
TEST(PanelDataBatching, ListAndObjectCellsAreKeptLiveAndFromTheOfflineCache)
{
    korvo::testing::FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.on("POST", u"/grafana/north/ds/batch"_s, [](const korvo::testing::RecordedRequest &) {
        // The values are given by column: three pumps, then three alarm cells holding a list, an
        // object and a null. The line breaks inside the raw string fall between JSON tokens and
        // change nothing.
        return korvo::testing::answer(
            200, R"({"results":[{"status":200,"cacheKey":"k-alarms","response":{"results":{"A":{"frames":[
                 {"schema":{"refId":"A","fields":[{"name":"pump","type":"string"},{"name":"alarms","type":"other"}]},
                  "data":{"values":[["P1","P2","P3"],[["low flow",{"code":7,"at":null}],{"z":1,"a":2},null]]}}]}}}}]})");
    });
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    clock->installAsDefault();
    QTemporaryDir dir;
    auto network = std::make_shared<korvo::testing::FakeConnectivityService>();
    auto session = std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s);
    Dashboard dashboard;
    dashboard.uid = u"pumps"_s;
    Panel table = pdPanel(1, u"table"_s, {Target{u"A"_s, u"SELECT pump, alarms"_s, std::nullopt, std::nullopt}});
    table.datasource = DataSourceRef{u"ds-1"_s, u"mysql"_s};
    dashboard.panels.append(table);
    std::vector<Override> overrides = korvo::testing::siteDataOverrides(server.baseUrl().toString(), dir, session, network,
                                                                       dashboard, clock->nowUtc());
    overrides.push_back(overrideClock(clock));
    auto container = std::make_unique<ProviderContainer>(std::move(overrides));
    const PanelKey key{u"pumps"_s, 1, u"north"_s};
    std::vector<Subscription> subs;
    subs.push_back(container->listen(panelDataProvider(key), [](const AsyncValue<PanelData> &) {}));
    // Runs the pending turns and then returns a copy, because valueOrNull() points into the local
    // value, which ends with the call.
    const auto current = [&] {
        runPendingTurns();
        const AsyncValue<PanelData> value = container->read(panelDataProvider(key));
        return value.valueOrNull() ? std::optional<PanelData>(*value.valueOrNull()) : std::nullopt;
    };
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return current().has_value(); }))
        << "the answer fails as a whole";
    // A copy of the live data, kept for the comparison with what the cache returns later.
    const PanelData live = *current();
    EXPECT_FALSE(live.isStale);
    ASSERT_EQ(live.data.size(), 1);
    ASSERT_EQ(live.data[0].fields().size(), 2);
    const FieldValues &alarms = live.data[0].fields()[1].values();
    ASSERT_EQ(alarms.size(), 3);
    EXPECT_EQ(alarms.kind(0), CellKind::other);
    // The text keeps "code" before "at", as it was sent. Going through a QJsonObject would sort
    // the names and put "at" first.
    EXPECT_EQ(alarms.otherJson(0), uR"(["low flow",{"code":7,"at":null}])"_s);
    EXPECT_EQ(alarms.otherJson(1), uR"({"z":1,"a":2})"_s) << "members stay in the order sent";
    // A null in such a column is an empty cell, not a cell with the text "null".
    EXPECT_TRUE(alarms.isNull(2));
    EXPECT_EQ(live.data[0].fields()[0].values().string(1), u"P2"_s);

    // Offline: the same frames come back from the cache.
    network->change({ConnectivityResult::none});
    // The cache is read on another thread, so the wait lasts until the panel's value turns stale,
    // the sign that it was served from there.
    ASSERT_TRUE(korvo::testing::spinUntil([&] {
        const std::optional<PanelData> now = current();
        return now && now->isStale;
    }));
    // Compares whole frames, so cell kinds, JSON texts and the null must all survive being stored
    // and read back. The request count below stays at 1 because the server was not asked again.
    EXPECT_EQ(current()->data, live.data);
    EXPECT_EQ(server.requests().size(), 1);

    subs.clear();
    container.reset();
    korvo::testing::settleUntilQuiet(); // its write-through ends while the cache folder lives
}
