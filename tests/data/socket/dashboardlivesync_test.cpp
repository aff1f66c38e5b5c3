// The dashboard live sync over a scripted feed on the virtual clock: which
// notices refresh what, and when, and how it follows the app's lifecycle.
#include "data/sitedata/socket/dashboardlivesync.h"

#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/socket/dashboardchangefeedprovider.h"
#include "data/sites/activesiteprovider.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Stands in for the change feed: it counts connect and disconnect calls and passes on what a test
// announces. Connecting changes nothing but the count, so events reach listeners whether or not
// connect was called.
class SyncFakeFeed final : public DashboardChangeFeed {
public:
    QCoro::Task<> connect() override
    {
        ++connects;
        co_return;
    }
    QCoro::Task<> disconnect() override
    {
        ++disconnects;
        co_return;
    }
    [[nodiscard]] LiveStream<DashboardChangeEvent> changes() const override { return broadcaster.stream(); }
    void refreshAuth() override {}

    // The event is published and the queued turns are run, so the sync has handled it on return.
    // No virtual time passes here, and a delay that the event starts runs from the clock's present
    // reading.
    void announce(DashboardChangeAction action, const QString &uid)
    {
        broadcaster.publish(DashboardChangeEvent{action, uid, 1, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), {}});
        runPendingTurns();
    }

    Broadcaster<DashboardChangeEvent> broadcaster;
    int connects = 0;
    int disconnects = 0;
};

class DashboardLiveSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list and dashboard X are replaced by providers that count their runs and return
        // empty values. A refresh therefore shows as a higher count, and no repository is
        // involved.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideClock(clock),
            overrideWith(dashboardChangeFeedProvider,
                         [this](Ref) -> QCoro::Task<std::shared_ptr<DashboardChangeFeed>> {
                             std::shared_ptr<DashboardChangeFeed> made = feed;
                             co_return made;
                         }),
            overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"Plant 7"_s, u"plant-7"_s})),
            overrideWith(siteDashboardsProvider, [this](Ref) -> QCoro::Task<SiteDashboards> {
                ++listLoads;
                co_return SiteDashboards{};
            }),
            overrideWith(dashboardProvider({u"plant-7"_s, u"X"_s}), [this](Ref) -> QCoro::Task<CachedData<Dashboard>> {
                ++xLoads;
                co_return CachedData<Dashboard>{};
            }),
        });
        subs.push_back(container->listen(dashboardLiveSyncProvider, [](const AsyncValue<void> &) {}));
        subs.push_back(container->listen(siteDashboardsProvider, [](const AsyncValue<SiteDashboards> &) {}));
        subs.push_back(container->listen(dashboardProvider({u"plant-7"_s, u"X"_s}),
                                         [](const AsyncValue<CachedData<Dashboard>> &) {}));
        runPendingTurns();
        ASSERT_EQ(feed->connects, 1);
        // Listening has already loaded both providers once. The counts restart at zero so that the
        // tests see refreshes alone.
        listLoads = 0;
        xLoads = 0;
    }
    void TearDown() override
    {
        // Subscriptions go before the container they came from. A test may have done both steps
        // itself; clearing an empty vector and resetting a null pointer do nothing.
        subs.clear();
        container.reset();
    }
    // Moves the clock and lets the invalidated providers load again.
    void advance(qint64 ms)
    {
        clock->advance(ms);
        runPendingTurns();
    }
    // Both counts in one string let a single comparison check that one provider loaded and the
    // other did not.
    [[nodiscard]] QString loads() const { return u"list %1, X %2"_s.arg(listLoads).arg(xLoads); }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<SyncFakeFeed> feed = std::make_shared<SyncFakeFeed>();
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> subs;
    int listLoads = 0;
    int xLoads = 0;
};

TEST_F(DashboardLiveSyncTest, ABurstOfEditsRefreshesOnce)
{
    feed->announce(DashboardChangeAction::updated, u"X"_s);
    advance(300);
    feed->announce(DashboardChangeAction::updated, u"X"_s);
    // The clock is now at 799 ms. The first edit's own 500 ms ended at 500, so zero loads here
    // means the second edit restarted the wait.
    advance(499);
    EXPECT_EQ(loads(), u"list 0, X 0"_s);
    advance(1); // 800 ms: 500 after the last
    EXPECT_EQ(loads(), u"list 1, X 1"_s);
    advance(2000);
    EXPECT_EQ(loads(), u"list 1, X 1"_s);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST_F(DashboardLiveSyncTest, ARemovalActsAtOnceAndCancelsThePendingRefresh)
{
    feed->announce(DashboardChangeAction::updated, u"X"_s);
    advance(100);
    feed->announce(DashboardChangeAction::removed, u"X"_s);
    // Checked without moving the clock: the removal reloads the list and X in the same turns that
    // deliver it.
    EXPECT_EQ(loads(), u"list 1, X 1"_s);
    // The edit made at 0 ms would have fallen due at 500. The clock reaches 1100 with the counts
    // unchanged, so the removal took that refresh with it.
    advance(1000);
    EXPECT_EQ(loads(), u"list 1, X 1"_s);
}

TEST_F(DashboardLiveSyncTest, AdditionsShareOneListRefresh)
{
    feed->announce(DashboardChangeAction::added, u"X"_s);
    advance(200);
    feed->announce(DashboardChangeAction::added, u"Y"_s);
    // The second addition came at 200 ms, so the shared refresh is due at 700 and the clock stands
    // at 699. X stays at zero afterwards too: an addition reloads the list, not the dashboard.
    advance(499);
    EXPECT_EQ(loads(), u"list 0, X 0"_s);
    advance(1);
    EXPECT_EQ(loads(), u"list 1, X 0"_s);
}

TEST_F(DashboardLiveSyncTest, FollowsTheLifecycle)
{
    AppLifecycle &lifecycle = container->read(appLifecycleProvider.notifier());
    // Inactive keeps the connection, while hidden and paused each end it. Resuming connects again
    // and reloads the list without any clock movement.
    lifecycle.set(AppLifecycleState::inactive);
    runPendingTurns();
    EXPECT_EQ(feed->disconnects, 0);
    lifecycle.set(AppLifecycleState::hidden);
    runPendingTurns();
    EXPECT_EQ(feed->disconnects, 1);
    lifecycle.set(AppLifecycleState::resumed);
    runPendingTurns();
    EXPECT_EQ(feed->connects, 2);
    EXPECT_EQ(loads(), u"list 1, X 0"_s); // changes missed while away
    lifecycle.set(AppLifecycleState::paused);
    runPendingTurns();
    EXPECT_EQ(feed->disconnects, 2);
}

TEST_F(DashboardLiveSyncTest, DisposalDropsPendingRefreshesAndDisconnects)
{
    feed->announce(DashboardChangeAction::updated, u"X"_s);
    EXPECT_EQ(clock->pendingTimers(), 1);
    // Disposal happens with one refresh still waiting. The fixture holds its own pointers to the
    // clock and the feed, so both can be checked after the container is gone.
    subs.clear();
    container.reset();
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_EQ(feed->disconnects, 1);
}

} // namespace
