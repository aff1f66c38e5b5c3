// The dashboard and query repositories over a fake data source and a real
// cache database in a temporary folder, on the virtual clock.
#include "clock/virtualclock.h"
#include "core/json/modelreaderror.h"
#include "core/log/applog.h"
#include "core/log/logerrortrackingobserver.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/clockprovider.h"
#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/cache/querycachekey.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/datasourceprovider.h"
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabase.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Answers what the test set and counts the calls.
class RepoFakeSource final : public DataSourceProvider {
public:
    // The call is counted before the failure is looked at, so failed requests show in the counter
    // too.
    Future<Dashboard> getDashboard(const QString &uid) override
    {
        ++dashboardCalls;
        lastUid = uid;
        if (failure)
            return Future<Dashboard>::failed(failure);
        return Future<Dashboard>::ready(dashboard);
    }
    // This goes through getDashboard, so a single-attempt call raises both counters:
    // dashboardCalls is the total and onceCalls the share that asked for one attempt.
    Future<Dashboard> getDashboardOnce(const QString &uid) override
    {
        ++onceCalls;
        return getDashboard(uid);
    }
    // The arguments are ignored, the cancel token included. What a test learns about cancelling
    // comes from the failure it sets, not from this call.
    Future<QueryResult> query(const DataSourceRef &, const TemplateValues &, const QList<Target> &,
                              const TimeRange &, const QList<TemplateVariable> &, std::optional<QueryCancel>) override
    {
        ++queryCalls;
        if (failure)
            return Future<QueryResult>::failed(failure);
        return Future<QueryResult>::ready(result);
    }

    Dashboard dashboard;
    QueryResult result;
    // While this is set, dashboard and query calls alike fail with it. A test sets it back to null
    // to let the source answer again.
    std::exception_ptr failure;
    int dashboardCalls = 0;
    int onceCalls = 0;
    int queryCalls = 0;
    QString lastUid;
};

// No response is attached, which is what marks the service as unreached rather than as having
// refused.
std::exception_ptr repoTransportFailure(HttpFailureKind kind = HttpFailureKind::connectionError)
{
    return std::make_exception_ptr(HttpFailure(kind, RequestOptions{}));
}

Dashboard repoDashboard(const QString &title)
{
    Dashboard dashboard;
    dashboard.uid = u"pumps"_s;
    dashboard.title = title;
    return dashboard;
}

// The frames come out of the same codec that reads the cache, so a stored copy can be compared
// with them directly. A value of 4.5 gives one frame A with a field flow holding the single number
// 4.5.
QList<DataFrame> repoFrames(double value)
{
    return DataFrameCodec::decode(
        QStringLiteral(R"([{"refId":"A","name":null,"fields":[{"name":"flow","type":"number","values":[%1],"config":null}]}])")
            .arg(value)
            .toUtf8());
}

// Spins until the task settles, then returns its value or rethrows its failure. A task that never
// settles ends as a runtime_error, so a hang shows up as a failed test.
template<typename T>
T repoAwait(QCoro::Task<T> task)
{
    Future<T> future = Future<T>::fromTask(std::move(task));
    if (!korvo::testing::spinUntil([&] { return future.isSettled(); }))
        throw std::runtime_error("timed out");
    return future.value();
}

// Gives back whatever the task threw, including the time-out of repoAwait, and null when it
// succeeded.
template<typename T>
std::exception_ptr repoFailure(QCoro::Task<T> task)
{
    try {
        (void)repoAwait(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// A failure of another type becomes a marker text instead of escaping, so one string comparison
// checks both the type and the message.
template<typename E>
QString repoMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        return e.message();
    } catch (...) {
        return u"<other failure>"_s;
    }
}

class RepositoriesTest : public ::testing::Test {
protected:
    RepositoriesTest()
    {
        // The members are already built when this body runs. The database is opened below, after
        // the clock is installed and moved, so it starts on the virtual time.
        clock->installAsDefault();
        // Mid-second, so whole-second storage shows.
        clock->advance(900);
        database = std::make_shared<KorvoDatabase>(dir.filePath(u"cache.sqlite"_s), clock);
    }

    // Each call makes a new repository over the same database, source and log; only the site
    // differs. The log is taken at the time of the call, so a test that swaps it must do so first.
    DashboardRepository dashboards(const QString &slug = u"north"_s)
    {
        return DashboardRepository(database, source, slug, clock, log);
    }
    QueryRepository queries(const QString &slug = u"north"_s)
    {
        return QueryRepository(database, source, slug, clock, log);
    }
    // The site, the data source uid, the SQL, the variable and the one-hour length are the parts
    // that the cache key is built from, so repeated calls meet the same row. The repository has to
    // stay alive until the returned task has been awaited.
    QCoro::Task<QueryAnswer> runQuery(QueryRepository &repository, bool online)
    {
        const QDateTime end = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        return repository.query(std::nullopt, DataSourceRef{u"ts"_s, std::nullopt}, online, {{u"line"_s, u"2"_s}},
                                {Target{u"A"_s, u"SELECT flow FROM pumps"_s, std::nullopt, std::nullopt}},
                                TimeRange{end.addSecs(-3600), end, std::nullopt}, {});
    }
    // Lets the write started by the last call land.
    void settleWrites()
    {
        // Statements run in order, so once this lookup is answered the write queued before it is
        // done. The key itself does not matter.
        Future<std::optional<QueryCacheData>> probe = database->query(u"probe"_s);
        ASSERT_TRUE(korvo::testing::spinUntil([&] { return probe.isSettled(); }));
    }

    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    // Members are destroyed in reverse order: the database pointer is released first, then
    // settleOnExit runs, and the folder with the file is removed after both.
    QTemporaryDir dir;
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    std::shared_ptr<KorvoDatabase> database;
    std::shared_ptr<RepoFakeSource> source = std::make_shared<RepoFakeSource>();
    std::shared_ptr<AppLog> log = std::make_shared<AppLog>();
};

// Takes every record of the history, whatever its level, so comparing the whole list also proves
// that nothing else was logged.
QStringList repoWarnings(const AppLog &log)
{
    QStringList lines;
    for (const LogRecord &record : log.history())
        lines.append(record.title + u": "_s + record.message);
    return lines;
}

} // namespace

TEST_F(RepositoriesTest, AFetchedDashboardIsFreshAndWrittenThrough)
{
    source->dashboard = repoDashboard(u"Pumps"_s);
    DashboardRepository repository = dashboards();
    const CachedData<Dashboard> fresh = repoAwait(repository.getDashboard(u"pumps"_s, true));
    EXPECT_FALSE(fresh.isStale);
    EXPECT_EQ(fresh.data, source->dashboard);
    // The live answer keeps the full milliseconds, 900 here, in local time.
    EXPECT_EQ(fresh.fetchedAt, clock->nowUtc().toLocalTime());
    // The answer is served without waiting for the cache write, so the offline read below could
    // otherwise come too early.
    settleWrites();

    // Offline: the stored copy, stale, with its whole-second time; no request.
    clock->advance(60'000);
    const CachedData<Dashboard> cached = repoAwait(repository.getDashboard(u"pumps"_s, false));
    EXPECT_EQ(source->dashboardCalls, 1);
    EXPECT_TRUE(cached.isStale);
    EXPECT_EQ(cached.data, source->dashboard);
    // The stored time has lost the 900 ms. It is still the time of the fetch: the minute that has
    // passed since does not show in it.
    EXPECT_EQ(cached.fetchedAt, fresh.fetchedAt.addMSecs(-900));
    // Another site holds no copy of it.
    EXPECT_FALSE(repoAwait(dashboards(u"south"_s).cachedDashboard(u"pumps"_s)).has_value());
    // The same lookup under the first site succeeds, so the miss above comes from the site and not
    // from a lost row.
    EXPECT_TRUE(repoAwait(repository.cachedDashboard(u"pumps"_s)).has_value());
}

TEST_F(RepositoriesTest, ATitleOpeningWithAByteOrderMarkReadsBackFromTheCopyUnchanged)
{
    // Text decoders commonly drop a leading U+FEFF as a byte order mark. Here it belongs to the
    // title, and losing it would make the copy differ from the original.
    source->dashboard = repoDashboard(QChar(0xFEFF) + u"Pumps"_s);
    DashboardRepository repository = dashboards();
    (void)repoAwait(repository.getDashboard(u"pumps"_s, true));
    settleWrites();
    const CachedData<Dashboard> cached = repoAwait(repository.getDashboard(u"pumps"_s, false));
    EXPECT_TRUE(cached.isStale);
    EXPECT_EQ(cached.data, source->dashboard);
}

TEST_F(RepositoriesTest, AnUnreachableServiceServesTheCopyOrSaysThereIsNone)
{
    DashboardRepository repository = dashboards();
    source->failure = repoTransportFailure();
    // Being online with an unreachable service and being offline end in the same message when no
    // copy exists.
    EXPECT_EQ(repoMessage<CacheException>(repoFailure(repository.getDashboard(u"pumps"_s, true))),
              u"Offline with no cached dashboard"_s);
    EXPECT_EQ(repoMessage<CacheException>(repoFailure(repository.getDashboard(u"pumps"_s, false))),
              u"Offline with no cached dashboard"_s);
    EXPECT_EQ(source->onceCalls, 0) << "without a copy the client may retry";

    source->failure = nullptr;
    source->dashboard = repoDashboard(u"Pumps"_s);
    (void)repoAwait(repository.getDashboard(u"pumps"_s, true));
    settleWrites();
    // The failure is the same as at the start of the test; what has changed is that a copy is now
    // stored.
    source->failure = repoTransportFailure();
    // The repository looks for a copy before it picks the call: with one it uses getDashboardOnce,
    // so the user is not kept waiting by retries, and without one it uses getDashboard.
    EXPECT_TRUE(repoAwait(repository.getDashboard(u"pumps"_s, true)).isStale);
    EXPECT_EQ(source->onceCalls, 1) << "with a copy, one attempt and then the copy";

    // A failure the service reported is not covered up by the copy.
    source->failure = std::make_exception_ptr(ApiException(u"Dashboard payload missing"_s, u"/api/dashboards/uid"_s));
    EXPECT_EQ(repoMessage<ApiException>(repoFailure(repository.getDashboard(u"pumps"_s, true))),
              u"Dashboard payload missing"_s);
}

TEST_F(RepositoriesTest, QueriesFallBackToTheCopyOnlyOnTransportFailures)
{
    QueryRepository repository = queries();
    // The first element is the key the service reports for its own cache. It is passed on with a
    // live answer.
    source->result = QueryResult{u"proxy-key"_s, repoFrames(4.5)};
    const QueryAnswer fresh = repoAwait(runQuery(repository, true));
    EXPECT_EQ(fresh.cacheKey, u"proxy-key"_s);
    EXPECT_FALSE(fresh.cached.isStale);
    settleWrites();

    source->failure = repoTransportFailure();
    const QueryAnswer copy = repoAwait(runQuery(repository, true));
    // A stored copy has no such key, since no service answered this time.
    EXPECT_FALSE(copy.cacheKey.has_value());
    EXPECT_TRUE(copy.cached.isStale);
    EXPECT_EQ(copy.cached.data, repoFrames(4.5));

    // The row stored above would fit this query, so the time-out coming through shows that it is
    // not hidden behind the copy.
    source->failure = std::make_exception_ptr(QueryTimeoutException(u"slow"_s, std::chrono::seconds(12)));
    EXPECT_EQ(repoMessage<QueryTimeoutException>(repoFailure(runQuery(repository, true))), u"slow"_s);

    source->failure = repoTransportFailure(HttpFailureKind::cancelled);
    // The transport reports a cancelled request as an HttpFailure too. It has to become the cancel
    // exception, or a run that nobody wants would be answered from the cache.
    EXPECT_THROW(repoAwait(runQuery(repository, true)), QueryCancelledException);

    // Another site sharing the data source uid does not see the row.
    EXPECT_EQ(repoMessage<CacheException>(repoFailure(runQuery(*std::make_unique<QueryRepository>(queries(u"south"_s)), false))),
              u"Offline with no cached query result"_s);
}

TEST_F(RepositoriesTest, ADamagedQueryRowIsDeletedAndCountsAsAMiss)
{
    QueryRepository repository = queries();
    source->result = QueryResult{std::nullopt, repoFrames(1)};
    (void)repoAwait(runQuery(repository, true));
    settleWrites();
    // Spoil the stored blob under the same key.
    const QString key = queryCacheKey(u"north"_s, u"ts"_s,
                                      queryCacheText({u"SELECT flow FROM pumps"_s}, {{u"line"_s, u"2"_s}}), 3'600'000);
    source->failure = repoTransportFailure();
    // This replaces the good row. The key must be built from exactly the parts that runQuery
    // passes, with 3'600'000 as the window length in milliseconds; otherwise the spoiled text
    // would land in a row that is never read and the good copy would be served.
    Future<> spoil = database->upsertQuery(key, clock->nowUtc(), u"not json"_s);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return spoil.isSettled(); }));

    // With no readable copy, an online query fails with the original transport failure. Only the
    // offline call further down gets the cache message.
    const std::exception_ptr online = repoFailure(runQuery(repository, true));
    EXPECT_THROW(std::rethrow_exception(online), HttpFailure);
    Future<std::optional<QueryCacheData>> gone = database->query(key);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return gone.isSettled(); }));
    // Reading the damaged row removed it, so the next lookup is an ordinary miss.
    EXPECT_FALSE(gone.value().has_value());
    EXPECT_EQ(repoMessage<CacheException>(repoFailure(runQuery(repository, false))),
              u"Offline with no cached query result"_s);
    // There is one warning for two failed reads: the second call found no row and had nothing to
    // report.
    EXPECT_EQ(repoWarnings(*log), QStringList{u"QueryRepository: query cache row unreadable — dropped"_s});
}

TEST_F(RepositoriesTest, AnAnswerWithAHugeWholeNumberIsServedOfflineAsItCame)
{
    // A 64-bit counter's "no value" among ordinary readings, as the service
    // sends it.
    const QList<DataFrame> answer = parseGrafanaFrames(
        R"({"results":{"A":{"frames":[{"schema":{"refId":"A","fields":[{"name":"count","type":"number"}]},)"
        R"("data":{"values":[[18446744073709551615,10000000000000000000,42]]}}]}}})");
    // The first reading is 2^64 - 1 and the second 10^19, both above the largest signed 64-bit
    // value of 9'223'372'036'854'775'807, while 42 is an ordinary one. A cache that squeezed them
    // into a signed integer would bring back other numbers.
    ASSERT_EQ(answer.size(), 1);
    QueryRepository repository = queries();
    source->result = QueryResult{std::nullopt, answer};
    (void)repoAwait(runQuery(repository, true));
    settleWrites();

    source->failure = repoTransportFailure();
    const QueryAnswer copy = repoAwait(runQuery(repository, false));
    EXPECT_TRUE(copy.cached.isStale);
    // The comparison is with the frames as first parsed, so writing and reading together must
    // leave each value and its type as it was.
    EXPECT_EQ(copy.cached.data, answer);
}

TEST_F(RepositoriesTest, CacheFailuresAreLoggedAndTheLiveValueStillServed)
{
    source->dashboard = repoDashboard(u"Pumps"_s);
    source->result = QueryResult{u"proxy-key"_s, repoFrames(2)};
    // A closed database makes every later read and write fail, which stands for a cache that is
    // out of order.
    Future<> closed = database->close();
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return closed.isSettled(); }));

    DashboardRepository dashboardRepository = dashboards();
    QueryRepository queryRepository = queries();
    EXPECT_FALSE(repoAwait(dashboardRepository.getDashboard(u"pumps"_s, true)).isStale);
    EXPECT_FALSE(repoAwait(runQuery(queryRepository, true)).cached.isStale);
    // The failed read is reported as an empty result and does not throw.
    EXPECT_FALSE(repoAwait(dashboardRepository.cachedDashboard(u"pumps"_s)).has_value());
    source->failure = repoTransportFailure();
    // A failed cache read counts as a miss, so the transport failure itself reaches the caller.
    EXPECT_THROW(repoAwait(runQuery(queryRepository, true)), HttpFailure);
    // A write can fail after its live answer was already returned, so the log is awaited: two
    // failed writes and two failed reads make four records.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return log->size() >= 4; }));
    EXPECT_EQ(repoWarnings(*log), (QStringList{u"DashboardRepository: dashboard cache write failed for pumps — serving live"_s,
                                               u"QueryRepository: query cache write failed — serving live"_s,
                                               u"DashboardRepository: dashboard cache read failed for pumps — treating as a miss"_s,
                                               u"QueryRepository: query cache read failed — treating as a miss"_s}));
}

TEST(DashboardProvider, FollowsConnectivityBetweenTheNetworkAndTheCopy)
{
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    QTemporaryDir dir;
    auto network = std::make_shared<korvo::testing::FakeConnectivityService>();
    auto source = std::make_shared<RepoFakeSource>();
    source->dashboard = repoDashboard(u"Pumps"_s);
    // Declared before the container and so destroyed after it, while the temporary folder,
    // declared earlier still, is there until both are done.
    korvo::testing::SettleOnExit settleOnExit; // what the container leaves ends with the test
    // The repository itself is not replaced. It is built by its own providers from this clock,
    // path, connectivity service and source, so the wiring is tested along with it.
    ProviderContainer container{{overrideClock(clock),
                                 overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
                                 overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
                                 overrideWithValue(siteDataSourceProvider(u"north"_s),
                                                   std::shared_ptr<DataSourceProvider>(source))}};
    const auto &provider = dashboardProvider(SiteDashboardKey{u"north"_s, u"pumps"_s});
    std::optional<bool> stale;
    // During a rebuild the provider can still carry the previous value while loading. Skipping
    // those states keeps an old answer from ending the waits below.
    Subscription subscription = container.listen(provider, [&](const AsyncValue<CachedData<Dashboard>> &value) {
        if (const CachedData<Dashboard> *data = value.valueOrNull(); data && !value.isLoading())
            stale = data->isStale;
    }, true);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return stale.has_value(); }));
    EXPECT_FALSE(*stale);
    EXPECT_EQ(source->dashboardCalls, 1);
    // The offline read below runs after the write-through: statements run in order.

    const int calls = source->dashboardCalls;
    // Cleared before the change, so the next value seen must come from the rebuild that the change
    // causes.
    stale.reset();
    network->change({ConnectivityResult::none});
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return stale.has_value(); }));
    EXPECT_TRUE(*stale);
    EXPECT_EQ(source->dashboardCalls, calls);

    stale.reset();
    network->change({ConnectivityResult::wifi});
    // An empty optional does not equal false, and neither does a stale answer, so this waits for a
    // fresh one even if a copy is delivered on the way.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return stale == false; }));
    // Coming back online costs exactly one request, counted from before the connection was lost.
    EXPECT_EQ(source->dashboardCalls, calls + 1);
}

// A dashboard as served that does not read is no connection failure: it is
// logged naming the field and fails as a read, without falling back; one that
// reads with a refused element logs that element and is served.
TEST_F(RepositoriesTest, ADashboardThatDoesNotReadIsLoggedAndFailsAsARead)
{
    // The app's log, whose records reach error tracking as breadcrumbs.
    struct Crumbs final : ErrorTrackingSink {
        // Log records should arrive here as text, while captureException is merely counted, so the
        // test can tell a breadcrumb from a reported fault.
        void addBreadcrumb(const Breadcrumb &breadcrumb) override { messages.append(breadcrumb.message); }
        void captureException(std::exception_ptr, const std::optional<StackTrace> &) override { ++captured; }
        QStringList messages;
        int captured = 0;
    } crumbs;
    // The log has to be swapped before dashboards() is called, because the repository is given the
    // pointer held at that moment.
    log = std::make_shared<AppLog>(std::make_unique<LogErrorTrackingObserver>(crumbs));
    DashboardRepository repository = dashboards();
    try {
        (void)Dashboard::fromJson(QJsonDocument::fromJson(R"({"uid": "pumps", "title": "P", "panels": {}})").object());
        FAIL() << "read";
    } catch (...) {
        // The panels value is an object where a list is needed, so the parse throws. Its own
        // exception becomes the source's failure, and the repository meets the real error type and
        // text.
        source->failure = std::current_exception();
    }
    const std::exception_ptr failure = repoFailure(repository.getDashboard(u"pumps"_s, true));
    try {
        std::rethrow_exception(failure);
    } catch (const ModelReadError &error) {
        // The read failure arrives with its type and field intact and is not turned into the
        // message about being offline.
        EXPECT_EQ(error.fieldAndReason(), u"panels must be a list"_s);
    } catch (...) {
        ADD_FAILURE() << "not a read failure";
    }
    const QStringList afterFailure = repoWarnings(*log);
    // constLast needs a non-empty list, so the test stops here if nothing was logged.
    ASSERT_FALSE(afterFailure.isEmpty());
    EXPECT_TRUE(afterFailure.constLast().startsWith(
        u"DashboardRepository: dashboard pumps could not be read: panels must be a list"_s))
        << afterFailure.constLast().toStdString();
    ASSERT_FALSE(crumbs.messages.isEmpty());
    EXPECT_TRUE(crumbs.messages.constLast().contains(u"dashboard pumps could not be read: panels must be a list"_s));
    EXPECT_EQ(crumbs.captured, 0) << "a bad dashboard is no fault of the app";

    source->failure = nullptr;
    // The first panel reads even without a title or targets. The second has a target without
    // rawSql, which refuses that panel but not the dashboard.
    source->dashboard = Dashboard::fromJson(QJsonDocument::fromJson(R"({"uid": "pumps", "title": "P", "panels": [
        {"type": "stat", "id": 1, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}},
        {"type": "stat", "id": 2, "title": "Flow", "gridPos": {"h": 4, "w": 6, "x": 6, "y": 0},
         "targets": [{"refId": "A"}]}]})").object());
    const CachedData<Dashboard> served = repoAwait(repository.getDashboard(u"pumps"_s, true));
    EXPECT_EQ(served.data, source->dashboard);
    // The message names the panel by its id, 2, and by its place in the list, which counts from 0
    // and so is panels[1].
    EXPECT_TRUE(repoWarnings(*log).constLast().contains(
        u"dashboard pumps: panel 2 \"Flow\" (panels[1]): targets[0].rawSql must be a string"_s))
        << repoWarnings(*log).constLast().toStdString();
    EXPECT_TRUE(crumbs.messages.constLast().contains(u"panel 2 \"Flow\" (panels[1]): targets[0].rawSql"_s));
    // The copy kept for offline use reads back with the refused panel as it came.
    settleWrites();
    const CachedData<Dashboard> cached = repoAwait(repository.getDashboard(u"pumps"_s, false));
    EXPECT_EQ(cached.data, source->dashboard);
}
