// The freshness state against the real signal providers, on the virtual clock.
#include "clock/virtualclock.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/freshness/freshnessclock.h"
#include "data/signals/datafeedstatus.h"
#include "data/signals/datapushsignal.h"
#include "data/signals/failingpanels.h"
#include "data/signals/paneldeliverysignal.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/timewindow/windowedloads.h"
#include "data/alerts/activealertsprovider.h"
#include "dashboard_state/freshness/freshnessnotifier.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace korvo;
using ds::ConnectionStatus;
using namespace Qt::StringLiterals;

namespace {

// Each load of the alert list waits until the test answers it.
class AlertLoads {
public:
    // The returned builder captures this object, so it must outlive the container that runs the
    // loads. The fixture therefore declares the loads before the container, which is destroyed
    // first.
    FutureProvider<QList<Alert>>::Build build()
    {
        return [this](Ref) { return wait(this); };
    }
    void answer(QList<Alert> alerts) { take().setValue(std::move(alerts)); }
    void fail() { take().setError(std::make_exception_ptr(std::runtime_error("alert source down"))); }
    [[nodiscard]] std::size_t waiting() const { return m_waiting.size(); }

private:
    static QCoro::Task<QList<Alert>> wait(AlertLoads *self)
    {
        Promise<QList<Alert>> promise;
        // The copy queued here and the one awaited below share one result, so settling the queued
        // copy resumes this load. Queuing comes before the wait; otherwise the test would have
        // nothing to answer.
        self->m_waiting.push_back(promise);
        co_return co_await promise.future();
    }
    // Loads are answered oldest first. One must already be waiting, since front() on an empty
    // deque is undefined; listening in SetUp starts the first load, so a test may answer at once.
    Promise<QList<Alert>> take()
    {
        Promise<QList<Alert>> next = m_waiting.front();
        m_waiting.pop_front();
        return next;
    }
    std::deque<Promise<QList<Alert>>> m_waiting;
};

const PanelKey panel{u"plant-overview"_s, 7, u"north"_s};

class FreshnessTest : public ::testing::Test {
protected:
    // The clock goes in before the first listen, so the ticker that listening starts runs on
    // virtual time. The callback stays empty because the tests read the value; the subscription is
    // there to keep the provider alive and ticking.
    void SetUp() override
    {
        clock.installAsDefault();
        subscription = container.listen(freshnessProvider, [](const Freshness &) {});
    }

    [[nodiscard]] Freshness value() { return container.read(freshnessProvider); }
    [[nodiscard]] ConnectionStatus status() { return value().status; }
    // Advancing by zero runs the work that is already due without moving the time, so a recorded
    // update can still be compared with nowUtc() exactly.
    void turn() { clock.advance(0); }
    void bumpDelivery() { container.read(panelDeliverySignalProvider.notifier()).bump(); }

    korvo::testing::VirtualClock clock;
    std::shared_ptr<korvo::testing::FakeConnectivityService> network =
        std::make_shared<korvo::testing::FakeConnectivityService>();
    AlertLoads alerts;
    // The fake network is handed over as its base type, while the test keeps its own pointer to
    // drive it. Being declared after the clock, network and loads, the container goes before them,
    // and the subscription before the container.
    ProviderContainer container{{overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
                                 overrideWith(activeAlertsProvider, alerts.build()),
                                 overrideWithValue(siteDashboardsProvider, SiteDashboards{})}};
    Subscription subscription;
};

} // namespace

TEST_F(FreshnessTest, DataArrivalsRecordUpdatesButBuildingDoesNot)
{
    // Nothing has arrived and the feed has not reported, which gives Delayed; the alert list's
    // first load, still waiting, does not count as Loading.
    EXPECT_EQ(value(), (Freshness{std::nullopt, ConnectionStatus::Delayed}));

    // A second passes before each of the three arrivals, so one that went unrecorded would leave
    // the previous time standing and fail the comparison.
    clock.advance(1'000);
    bumpDelivery();
    EXPECT_EQ(value(), (Freshness{clock.nowUtc(), ConnectionStatus::Live}));

    clock.advance(1'000);
    container.read(dataPushSignalProvider.notifier()).bump();
    EXPECT_EQ(value().lastUpdated, clock.nowUtc());

    clock.advance(1'000);
    alerts.answer({Alert{.fingerprint = u"1"_s, .severity = AlertSeverity::critical, .startsAt = clock.nowUtc()}});
    turn();
    EXPECT_EQ(value().lastUpdated, clock.nowUtc());
}

TEST_F(FreshnessTest, AFailedAlertReloadThatKeepsTheListRecordsAnUpdateButItsStartDoesNot)
{
    alerts.answer({Alert{.fingerprint = u"1"_s, .severity = AlertSeverity::warning, .startsAt = clock.nowUtc()}});
    turn();
    const QDateTime firstLoad = clock.nowUtc();

    clock.advance(10'000);
    container.invalidate(activeAlertsProvider);
    turn();
    // The first load was taken off the queue when it was answered, so the one waiting now can only
    // be the reload.
    ASSERT_EQ(alerts.waiting(), 1u) << "the reload runs";
    EXPECT_EQ(value().lastUpdated, firstLoad);

    clock.advance(5'000);
    alerts.fail();
    turn();
    // The failure comes 15 s after the first load, 10 s before the reload and 5 s during it, and
    // that moment becomes the last update although no new list came.
    EXPECT_EQ(value().lastUpdated, clock.nowUtc());
}

TEST_F(FreshnessTest, OfflineAndADroppedFeedWinAndRebuildsKeepTheLastUpdate)
{
    bumpDelivery();
    const QDateTime arrived = clock.nowUtc();
    container.read(dataFeedStatusProvider.notifier()).set(true);
    turn();
    EXPECT_EQ(value(), (Freshness{arrived, ConnectionStatus::Live}));

    network->change({ConnectivityResult::none});
    turn();
    EXPECT_EQ(value(), (Freshness{arrived, ConnectionStatus::Offline}));

    // An error replaces the offline reading with an unknown one. With the feed connected and the
    // data fresh, the status falls through to Live.
    network->failChanges(u"no answer"_s);
    turn();
    EXPECT_EQ(status(), ConnectionStatus::Live) << "a failing online state is not offline";

    network->change({ConnectivityResult::wifi});
    clock.advance(1'000);
    container.read(dataFeedStatusProvider.notifier()).set(false);
    turn();
    EXPECT_EQ(value(), (Freshness{arrived, ConnectionStatus::Stale})) << "the socket dropped a second after data came";
}

TEST_F(FreshnessTest, FailingPanelsAndLoadsUnderWayRecomputeInRuleOrder)
{
    bumpDelivery();
    auto &failing = container.read(failingPanelsProvider.notifier());
    const auto loads = container.read(windowedLoadsProvider);

    failing.mark(panel);
    EXPECT_EQ(status(), ConnectionStatus::Delayed);
    // This load stays open across the next two checks: it is hidden while the panel fails, shows
    // as Loading once the panel clears, and gives way to Live when it settles.
    loads->begin(panel, false);
    turn();
    EXPECT_EQ(status(), ConnectionStatus::Delayed) << "a failing panel comes before a load";
    failing.clear(panel);
    EXPECT_EQ(status(), ConnectionStatus::Loading);
    loads->settle(panel);
    turn();
    EXPECT_EQ(status(), ConnectionStatus::Live);
}

TEST_F(FreshnessTest, DataAgesIntoStaleAtTheNextTickWithoutAnySignal)
{
    bumpDelivery();
    clock.advance(300'000);
    EXPECT_EQ(status(), ConnectionStatus::Live) << "exactly 300 s old, recomputed by the tick";
    // The data is now 329.999 s old, past the horizon, yet reading the status does not re-evaluate
    // its age. The last millisecond brings the tick at 330 s, which does.
    clock.advance(29'999);
    EXPECT_EQ(status(), ConnectionStatus::Live) << "no tick yet";
    clock.advance(1);
    EXPECT_EQ(status(), ConnectionStatus::Stale);
}

TEST_F(FreshnessTest, TheTickerRunsOnlyWhileListenedAndDisposalForgetsTheUpdate)
{
    bumpDelivery();
    EXPECT_EQ(clock.pendingTimers(), 1);

    subscription.close();
    EXPECT_EQ(clock.pendingTimers(), 0);
    // Listening again before a turn has run finds the provider still there, with its last update;
    // only the timer had stopped.
    subscription = container.listen(freshnessProvider, [](const Freshness &) {});
    EXPECT_EQ(clock.pendingTimers(), 1) << "a returning listener restarts it";
    EXPECT_TRUE(value().lastUpdated.has_value());

    subscription.close();
    // Disposal waits for this turn. After it the provider is gone, and the next listener builds a
    // new one with no update recorded.
    turn();
    EXPECT_FALSE(container.exists(freshnessProvider));
    EXPECT_EQ(clock.pendingTimers(), 0);
    subscription = container.listen(freshnessProvider, [](const Freshness &) {});
    EXPECT_FALSE(value().lastUpdated.has_value());
}

TEST_F(FreshnessTest, TheClockFollowsTheInjectableClockInLocalTime)
{
    // What is read is a function, not a time: the same one, called again after 90 s, gives the
    // later instant. Equality of QDateTime compares instants, so local time needs its own check.
    const auto now = container.read(freshnessClockProvider);
    EXPECT_EQ(now(), clock.nowUtc());
    EXPECT_EQ(now().timeSpec(), Qt::LocalTime);
    clock.advance(90'000);
    EXPECT_EQ(now(), clock.nowUtc());
    EXPECT_EQ(container.read(staleAfterProvider), std::chrono::seconds(300));
}
