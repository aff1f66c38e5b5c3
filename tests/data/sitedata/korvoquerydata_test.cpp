// Consolidated queries over a fake site data source that counts requests,
// on the virtual clock; and the slicing of their frames for one panel.
#include "clock/virtualclock.h"
#include "settle/settle.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/nextturn.h"
#include "core/network/httpfailure.h"
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/pipeline/korvoquerydata.h"
#include "data/sitedata/pipeline/querypins.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/timewindow/liveedgetick.h"
#include "data/timewindow/timerangenotifier.h"
#include "data/timewindow/windowedloads.h"

#include <gtest/gtest.h>

#include <deque>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QList<DataFrame> consolidatedFrames(const char *json) { return DataFrameCodec::decode(QByteArray(json)); }

// With only the query set, the binding asks for no cut at all; column picks one field and as
// renames it.
KorvoBinding consolidatedBind(const QString &query, std::optional<QString> column = std::nullopt,
                       std::optional<QString> as = std::nullopt)
{
    KorvoBinding binding;
    binding.query = query;
    binding.column = std::move(column);
    binding.as = std::move(as);
    return binding;
}

// Records every query; answers with the next queued failure, else frames
// carrying each target's refId.
class ConsolidatedFakeSource final : public DataSourceProvider {
public:
    // Keeps the arguments of one request, so that a later request can be compared with an earlier
    // one, as the pin tests do with the window.
    struct Call {
        DataSourceRef datasource;
        QList<Target> targets;
        TimeRange window;
        TemplateValues values;
    };
    Future<Dashboard> getDashboard(const QString &) override
    {
        return Future<Dashboard>::failed(std::make_exception_ptr(std::runtime_error("not used")));
    }
    Future<QueryResult> query(const DataSourceRef &datasource, const TemplateValues &values,
                              const QList<Target> &targets, const TimeRange &window, const QList<TemplateVariable> &,
                              std::optional<QueryCancel>) override
    {
        // Recorded before the failure queue is looked at, so failed requests count too.
        calls.push_back(Call{datasource, targets, window, values});
        // Each failure serves one request. Two queued failures therefore hit the first run and its
        // retry, and a third request would succeed.
        if (!failures.empty()) {
            auto failure = failures.front();
            failures.pop_front();
            return Future<QueryResult>::failed(failure);
        }
        QueryResult result;
        for (const Target &target : targets) {
            // The field has no rows; what matters is the refId, by which the tests look frames up
            // in byQuery.
            result.frames.append(DataFrame(
                {Field(u"v"_s, FieldType::number, FieldValues())}, std::nullopt, target.refId));
        }
        return Future<QueryResult>::ready(result);
    }
    std::vector<Call> calls;
    std::deque<std::exception_ptr> failures;
    // Tells the two members apart by their first target: trend leads the windowed request, while
    // tags or limits leads the other. Each recorded call must have at least one target.
    [[nodiscard]] int windowedCalls(bool windowed) const
    {
        int count = 0;
        for (const Call &call : calls)
            count += (call.targets.first().refId == u"trend"_s) == windowed ? 1 : 0;
        return count;
    }
};

Dashboard consolidatedDashboard()
{
    Dashboard dashboard;
    dashboard.uid = u"pumps"_s;
    // One windowed query against two without time macros, so the two requests carry one and two
    // targets.
    dashboard.korvo = KorvoSpec{{
        KorvoQuery{u"trend"_s, u"SELECT $__timeGroup(ts, '1m') AS time, avg(v) FROM flow WHERE $__timeFilter(ts)"_s,
                   u"time_series"_s},
        KorvoQuery{u"tags"_s, u"SELECT name, unit FROM tags"_s, u"table"_s},
        KorvoQuery{u"limits"_s, u"SELECT lo, hi FROM limits"_s, u"table"_s},
    }};
    return dashboard;
}

class KorvoQueryDataTest : public ::testing::Test {
protected:
    // Must run before watch() or value(), as the container is null until then. A dashboardFailure
    // takes the place of the dashboard, which is then ignored.
    void start(Dashboard dashboard = consolidatedDashboard(), std::exception_ptr dashboardFailure = nullptr)
    {
        // The closure below holds its own shared pointer to the clock and so does not depend on
        // the fixture.
        auto clockRef = clock;
        // The time range reads its clock through a provider of its own, in local time. Both
        // overrides lead to the same virtual clock, so advancing it moves windows and fetch times
        // together.
        std::vector<Override> overrides{
            overrideClock(clock),
            overrideWithValue(timeRangeClockProvider,
                              std::function<QDateTime()>([clockRef] { return clockRef->nowUtc().toLocalTime(); })),
            overrideWithValue(siteDataSourceProvider(u"north"_s), std::shared_ptr<DataSourceProvider>(source)),
        };
        if (dashboardFailure) {
            overrides.push_back(overrideWith(dashboardProvider(key), [dashboardFailure](Ref) -> QCoro::Task<CachedData<Dashboard>> {
                std::rethrow_exception(dashboardFailure);
                // Control does not get here, but the co_return makes the lambda a coroutine, so
                // the exception ends up in the task instead of being thrown at the caller.
                co_return CachedData<Dashboard>{};
            }));
        } else {
            overrides.push_back(
                overrideWithValue(dashboardProvider(key), CachedData<Dashboard>{std::move(dashboard), clock->nowUtc()}));
        }
        container = std::make_unique<ProviderContainer>(overrides);
    }
    // The callback does nothing: the subscription is there so that the member has a listener while
    // the test runs, and callers keep it in a local for that reason.
    Subscription watch(bool windowed)
    {
        return container->listen(korvoQueryDataProvider(KorvoQueryKey{u"north"_s, u"pumps"_s, windowed}),
                                 [](const AsyncValue<KorvoQueryResult> &) {});
    }
    AsyncValue<KorvoQueryResult> value(bool windowed)
    {
        return container->read(korvoQueryDataProvider(KorvoQueryKey{u"north"_s, u"pumps"_s, windowed}));
    }
    void settle() { korvo::testing::settleUntilQuiet(); }

    const SiteDashboardKey key{u"north"_s, u"pumps"_s};
    // Clock and source are declared ahead of the container and are therefore destroyed after it.
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    std::shared_ptr<ConsolidatedFakeSource> source = std::make_shared<ConsolidatedFakeSource>();
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

TEST(KorvoQueries, DataSourceAndWindowedTest)
{
    // The datasource uid is the site id with "-tsdb" appended.
    EXPECT_EQ(korvoDatasource(u"north"_s), (DataSourceRef{u"north-tsdb"_s, u"grafana-postgresql-datasource"_s}));
    const auto windowed = [](const QString &sql) { return isWindowedKorvoQuery(KorvoQuery{u"q"_s, sql}); };
    EXPECT_TRUE(windowed(u"SELECT v FROM t WHERE $__timeFilter(ts)"_s));
    // Macro names match in any case.
    EXPECT_TRUE(windowed(u"SELECT v FROM t WHERE $__TIMEFILTER(ts)"_s));
    // Macros other than the time filter also make a query windowed, here a grouping and, in the
    // next line, the bare interval.
    EXPECT_TRUE(windowed(u"SELECT $__unixEpochGroup(ts, '1h')"_s));
    EXPECT_TRUE(windowed(u"SELECT $__interval_ms"_s));
    // A single underscore does not make a macro, so this query counts as independent of the
    // window.
    EXPECT_FALSE(windowed(u"SELECT v FROM t WHERE $_time(ts)"_s));
    EXPECT_FALSE(windowed(u"SELECT v FROM t"_s));
}

TEST_F(KorvoQueryDataTest, TwoRequestsPerDashboardAndEachMemberFollowsItsOwnTrigger)
{
    start();
    auto windowedWatch = watch(true);
    auto otherWatch = watch(false);
    // Several panels of the dashboard share the two members.
    auto again = watch(true);
    settle();
    // Three subscriptions but two keys, hence two requests.
    ASSERT_EQ(source->calls.size(), 2u);
    EXPECT_EQ(source->calls[0].datasource.uid, u"north-tsdb"_s);
    QStringList ids;
    for (const auto &call : source->calls) {
        for (const Target &target : call.targets) {
            ids << target.refId;
            // The datasource travels as an argument of the request, not on each target.
            EXPECT_FALSE(target.datasource);
        }
    }
    // Sorted because the order in which the two members ask is not part of what is tested.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u"limits"_s, u"tags"_s, u"trend"_s}));
    const KorvoQueryResult other = value(false).value();
    // tags and limits come back in one answer and are split by query, with one frame for each.
    EXPECT_EQ(other.byQuery.keys().size(), 2);
    EXPECT_EQ(other.byQuery.value(u"tags"_s).size(), 1);
    EXPECT_EQ(other.fetchedAt, clock->nowUtc());
    EXPECT_TRUE(value(true).value().byQuery.contains(u"trend"_s));
    EXPECT_TRUE(container->read(windowedLoadsProvider)->allSettled());
    EXPECT_FALSE(container->read(windowedLoadsProvider)->anyUnsettled());

    // The window slides without a tick: only the windowed member asks again.
    clock->advance(30'000);
    // A new range changes the window but is no refresh, so the queries without time macros have no
    // reason to run.
    container->read(timeRangeProvider.notifier()).setRelative(24h);
    settle();
    EXPECT_EQ(source->windowedCalls(true), 2);
    EXPECT_EQ(source->windowedCalls(false), 1);

    // The periodic slide moves the window and ticks: both ask, two requests.
    clock->advance(90'000);
    container->read(timeRangeProvider.notifier()).slideIfDue();
    settle();
    EXPECT_EQ(source->windowedCalls(true), 3);
    EXPECT_EQ(source->windowedCalls(false), 2);
    // Three windowed requests and two others: no member asked twice for the same slide.
    EXPECT_EQ(source->calls.size(), 5u);
}

TEST_F(KorvoQueryDataTest, ASelectedVariableReRunsBothMembersWithTheNewValues)
{
    Dashboard dashboard = consolidatedDashboard();
    TemplateVariable line;
    line.name = u"line"_s;
    line.type = u"custom"_s;
    // The dashboard's own current value is used until something is selected, so the first requests
    // carry "1".
    line.current = u"1"_s;
    dashboard.templating = {line};
    start(dashboard);
    auto windowedWatch = watch(true);
    auto otherWatch = watch(false);
    settle();
    ASSERT_EQ(source->calls.size(), 2u);
    EXPECT_EQ(source->calls[0].values.value(u"line"_s), u"1"_s);

    container->read(variableStateProvider(key).notifier()).setVariable(u"line"_s, u"2"_s);
    settle();
    // Two more requests, one for each member, even though no SQL here mentions the variable. Calls
    // 2 and 3 are that second pair, in either order, so both are checked.
    ASSERT_EQ(source->calls.size(), 4u);
    EXPECT_EQ(source->calls[2].values.value(u"line"_s), u"2"_s);
    EXPECT_EQ(source->calls[3].values.value(u"line"_s), u"2"_s);
}

TEST_F(KorvoQueryDataTest, AMemberWithNothingSelectedAnswersEmptyWithoutRequestOrLoad)
{
    Dashboard dashboard = consolidatedDashboard();
    // Leaves only trend, so the member without a window has nothing to ask.
    dashboard.korvo->queries.removeIf([](const KorvoQuery &q) { return !isWindowedKorvoQuery(q); });
    start(dashboard);
    auto otherWatch = watch(false);
    bool loadSeen = false;
    // Connected before settling, so that a load registered while the member finishes would be
    // noticed.
    QObject::connect(container->read(windowedLoadsProvider).get(), &WindowedLoads::changed,
                     [&] { loadSeen = true; });
    settle();
    // Having no queries is a valid empty answer, not an error or an endless wait.
    ASSERT_TRUE(value(false).hasValue());
    EXPECT_TRUE(value(false).value().byQuery.isEmpty());
    EXPECT_TRUE(source->calls.empty());
    EXPECT_FALSE(loadSeen);
}

TEST_F(KorvoQueryDataTest, AServiceTimeOutPinsTheWindowAndRetriesItOnceWhenDue)
{
    // One time-out for the first run and one for its retry, each with a wait of 1 s.
    source->failures.push_back(std::make_exception_ptr(QueryTimeoutException(u"upstream_timeout"_s, 1s)));
    source->failures.push_back(std::make_exception_ptr(QueryTimeoutException(u"upstream_timeout"_s, 1s)));
    start();
    auto windowedWatch = watch(true);
    settle();
    ASSERT_EQ(source->calls.size(), 1u);
    ASSERT_TRUE(value(true).hasError());
    auto pins = container->read(queryPinsProvider);
    // The pin belongs to the whole dashboard member, yet it is also found when asked for by the id
    // of one panel.
    EXPECT_TRUE(pins->pendingForPanel(u"north"_s, u"pumps"_s, 1));
    EXPECT_FALSE(container->read(windowedLoadsProvider)->allSettled()) << "a failed run keeps its load";

    // One millisecond short of the 1 s wait, so nothing may go out yet; the next advance of 1 ms
    // reaches 1000 and releases the retry.
    clock->advance(999);
    settle();
    EXPECT_EQ(source->calls.size(), 1u);
    clock->advance(1);
    settle();
    ASSERT_EQ(source->calls.size(), 2u) << "exactly one retry";
    EXPECT_EQ(source->calls[1].window, source->calls[0].window) << "over the window that timed out";

    // The second time-out pins again and ends the automatic retries.
    clock->advance(60'000);
    settle();
    EXPECT_EQ(source->calls.size(), 2u);
    // A minute is far beyond the second wait of 1 s, yet the pin is still there: the passing of
    // its due time does not remove it.
    EXPECT_TRUE(pins->pending(ConsolidatedQueryKey{u"north"_s, u"pumps"_s, true}));
}

TEST_F(KorvoQueryDataTest, AWindowChangeWhilePinnedWaitsAndAsksForThePinnedWindow)
{
    // A single failure, so the next request succeeds.
    source->failures.push_back(std::make_exception_ptr(QueryTimeoutException(u"upstream_timeout"_s, 1s)));
    start();
    auto windowedWatch = watch(true);
    settle();
    // Half of the 1 s wait, so the range changes while the pin is still in force.
    clock->advance(500);
    container->read(timeRangeProvider.notifier()).setRelative(24h);
    settle();
    EXPECT_EQ(source->calls.size(), 1u) << "the new run waits for the pin";
    // 500 + 500 ms reaches the due time, and the waiting run goes out.
    clock->advance(500);
    settle();
    ASSERT_EQ(source->calls.size(), 2u);
    // The request covers the window that timed out, not the 24 hours chosen meanwhile.
    EXPECT_EQ(source->calls[1].window, source->calls[0].window);
    // Long enough for the first run's own retry timer to fire, had it outlived the run that set
    // it.
    clock->advance(10'000);
    settle();
    EXPECT_EQ(source->calls.size(), 2u) << "the dropped retry timer does not ask again";
    EXPECT_TRUE(value(true).hasValue());
}

TEST_F(KorvoQueryDataTest, ATransportTimeOutPinsForThirtySecondsWithoutRetry)
{
    // This failure names no wait of its own, unlike the service time-out, so the pin falls back to
    // a fixed length.
    source->failures.push_back(
        std::make_exception_ptr(HttpFailure(HttpFailureKind::receiveTimeout, RequestOptions{})));
    start();
    auto otherWatch = watch(false);
    settle();
    // Twice the 30 s of the pin, so a retry would have shown by now.
    clock->advance(60'000);
    settle();
    EXPECT_EQ(source->calls.size(), 1u) << "not retried automatically";

    // The next run (the user's refresh) waits out the 30 s from the failure.
    container->invalidate(korvoQueryDataProvider(KorvoQueryKey{u"north"_s, u"pumps"_s, false}));
    settle();
    EXPECT_EQ(source->calls.size(), 2u) << "the pin was already due";
    // The member without time macros sends a window as well, and the new run repeats the one that
    // failed.
    EXPECT_EQ(source->calls[1].window, source->calls[0].window);
}

TEST_F(KorvoQueryDataTest, ADashboardFailureReachesItAsADependencyFailureAndIsNotRetried)
{
    start(consolidatedDashboard(), std::make_exception_ptr(HttpFailure(HttpFailureKind::connectionError, RequestOptions{})));
    auto windowedWatch = watch(true);
    settle();
    // Gives an automatic retry ample time to show itself.
    clock->advance(60'000);
    settle();
    const auto state = value(true);
    ASSERT_TRUE(state.hasError());
    // The listener sees the wrapper type and not the HttpFailure itself, which marks the fault as
    // lying in the dashboard this member depends on.
    EXPECT_THROW(std::rethrow_exception(state.error()), ProviderDependencyError);
    // The queries come from the dashboard, so without it there is nothing to send.
    EXPECT_TRUE(source->calls.empty());
}

TEST(SliceForPanel, SeriesAndColumnSlices)
{
    // The frame "wide" holds the edge cases: a is null in its middle row, and "a max" is one value
    // shorter than the rest. The frame "second" has none of the fields asked for later.
    const QList<DataFrame> frames = consolidatedFrames(R"([
        {"refId":"trend","name":"wide","fields":[
          {"name":"time","type":"time","values":[1000,2000,3000],"config":null},
          {"name":"a","type":"number","values":[1,null,3],"config":null},
          {"name":"a min","type":"number","values":[0,0,2],"config":null},
          {"name":"a max","type":"number","values":[2,2],"config":null},
          {"name":"b","type":"number","values":[10,20,30],"config":null}]},
        {"refId":"trend","name":"second","fields":[
          {"name":"x","type":"number","values":[5],"config":null}]}])");
    ASSERT_EQ(frames.size(), 2);
    const auto names = [](const DataFrame &frame) {
        QStringList out;
        for (const Field &field : frame.fields())
            out << field.name();
        return out;
    };

    KorvoBinding series = consolidatedBind(u"trend"_s);
    // No field is called c, so three names give two frames: an unknown series is skipped without
    // an error.
    series.series = QStringList{u"a"_s, u"b"_s, u"c"_s};
    const QList<DataFrame> bySeries = sliceForPanel(frames, series);
    ASSERT_EQ(bySeries.size(), 2);
    EXPECT_EQ(bySeries[0].name(), u"a"_s);
    EXPECT_EQ(bySeries[0].refId(), u"trend"_s);
    // The fields named after the series with " min" and " max" come along with it, while b,
    // another series, stays out.
    EXPECT_EQ(names(bySeries[0]), (QStringList{u"time"_s, u"a"_s, u"a min"_s, u"a max"_s}));
    // Row 2000 goes because a is null there, leaving 1000 and 3000.
    EXPECT_EQ(bySeries[0].fields()[0].values().size(), 2) << "the null row of a is left out";
    EXPECT_EQ(bySeries[0].fields()[0].values().time(1), 3000);
    // The second kept row is the third of the source, past the end of "a max" with its two values.
    EXPECT_TRUE(bySeries[0].fields()[3].values().isNull(1)) << "a shorter companion gives null";
    EXPECT_EQ(names(bySeries[1]), (QStringList{u"time"_s, u"b"_s}));
    // Rows are dropped for each series by itself, so the gap in a costs b nothing.
    EXPECT_EQ(bySeries[1].fields()[1].values().size(), 3) << "b keeps the row where a is null";

    const KorvoBinding renamed = consolidatedBind(u"trend"_s, u"b"_s, u"Flow"_s);
    const QList<DataFrame> oneColumn = sliceForPanel(frames, renamed);
    // Only "wide" has a field b; "second" yields no frame instead of an empty one.
    ASSERT_EQ(oneColumn.size(), 1);
    EXPECT_EQ(names(oneColumn[0]), QStringList{u"Flow"_s}) << "no time field unless named";
    // A column slice keeps the name of its frame, whereas a series slice is named after the
    // series.
    EXPECT_EQ(oneColumn[0].name(), u"wide"_s);

    KorvoBinding columns = consolidatedBind(u"trend"_s);
    columns.columns = QList<KorvoColumn>{KorvoColumn{u"time"_s, std::nullopt}, KorvoColumn{u"b"_s, u"Flow"_s}};
    // value(0) gives a default frame if the list is empty, so a wrong slice shows up as a mismatch
    // and not as a read out of range.
    EXPECT_EQ(names(sliceForPanel(frames, columns).value(0)), (QStringList{u"time"_s, u"Flow"_s}));

    const KorvoBinding missing = consolidatedBind(u"trend"_s, u"nope"_s);
    EXPECT_TRUE(sliceForPanel(frames, missing).isEmpty());
    EXPECT_EQ(sliceForPanel(frames, consolidatedBind(u"trend"_s)), frames) << "only a query passes every frame";
    KorvoBinding noSeries = consolidatedBind(u"trend"_s);
    // A list that is set but empty selects nothing, unlike an unset one, which lets every frame
    // through.
    noSeries.series = QStringList{};
    EXPECT_TRUE(sliceForPanel(frames, noSeries).isEmpty());
    EXPECT_TRUE(sliceForPanel({}, series).isEmpty());
}
