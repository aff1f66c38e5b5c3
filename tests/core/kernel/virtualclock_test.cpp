// The virtual clock: timers fire in time order, only when the test moves time.
// The system timers get one smoke test on the real event loop.
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "core/kernel/nextturn.h"
#include "core/kernel/systemclock.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::TimerHandle;
using korvo::testing::VirtualClock;

TEST(VirtualClock, FiresDueTimersInTimeThenSchedulingOrder)
{
    VirtualClock clock;
    QStringList fired;
    std::vector<TimerHandle> timers;
    timers.push_back(clock.singleShot(300, [&] { fired << u"300"_s; }));
    timers.push_back(clock.singleShot(100, [&] { fired << u"100a"_s; }));
    timers.push_back(clock.singleShot(200, [&] { fired << u"200"_s; }));
    timers.push_back(clock.singleShot(100, [&] { fired << u"100b"_s; }));

    clock.advance(250);
    EXPECT_EQ(fired, (QStringList{u"100a"_s, u"100b"_s, u"200"_s}));
    EXPECT_EQ(clock.pendingTimers(), 1);
    EXPECT_EQ(clock.msUntilNextTimer(), 50);
    clock.advance(50);
    EXPECT_EQ(fired.last(), u"300"_s);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(VirtualClock, TimersScheduledDuringAnAdvanceFireInItWhenDue)
{
    VirtualClock clock;
    QStringList fired;
    TimerHandle inner;
    TimerHandle late;
    auto outer = clock.singleShot(100, [&] {
        fired << u"outer at %1"_s.arg(clock.monotonicMs());
        inner = clock.singleShot(50, [&] { fired << u"inner at %1"_s.arg(clock.monotonicMs()); });
        late = clock.singleShot(500, [&] { fired << u"late"_s; });
        korvo::nextTurn(nullptr, [&] { fired << u"turn at %1"_s.arg(clock.monotonicMs()); });
    });

    clock.advance(200);
    EXPECT_EQ(fired, (QStringList{u"outer at 100"_s, u"turn at 100"_s, u"inner at 150"_s}));
    EXPECT_EQ(clock.monotonicMs(), 200);
    EXPECT_EQ(clock.pendingTimers(), 1);
}

TEST(VirtualClock, RepeatingTimersStopWithTheirHandle)
{
    VirtualClock clock;
    std::vector<qint64> ticks;
    auto ticker = std::make_unique<TimerHandle>(clock.repeating(15000, [&] { ticks.push_back(clock.monotonicMs()); }));
    clock.advance(45000);
    EXPECT_EQ(ticks, (std::vector<qint64>{15000, 30000, 45000}));
    ticker->stop();
    EXPECT_FALSE(ticker->isActive());
    clock.advance(15000);
    EXPECT_EQ(ticks.size(), 3u);

    auto dropped = clock.singleShot(10, [&] { ticks.push_back(-1); });
    dropped = TimerHandle(); // destroying the handle stops the timer
    clock.advance(10);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST(VirtualClock, RestartRunsTheWholeIntervalAgainFromNow)
{
    VirtualClock clock;
    std::vector<qint64> fired;
    auto timer = clock.singleShot(100, [&] { fired.push_back(clock.monotonicMs()); });
    clock.advance(60);
    timer.restart(); // while pending: one timer, due later
    EXPECT_EQ(clock.pendingTimers(), 1);
    EXPECT_EQ(clock.msUntilNextTimer(), 100);
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<qint64>{160}));

    timer.restart(); // after it fired
    timer.stop();
    timer.restart(); // after it was stopped
    EXPECT_TRUE(timer.isActive());
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<qint64>{160, 260}));

    auto orphan = std::make_unique<VirtualClock>();
    auto outlived = orphan->singleShot(10, [] {});
    orphan.reset();
    outlived.restart(); // its clock is gone: nothing happens
    EXPECT_FALSE(outlived.isActive());
}

namespace {
// A retry loop with back-off, written as production code would be.
QCoro::Task<> retryWithBackoff(korvo::TimerFactory *timers, korvo::Clock *clock, std::vector<qint64> *attempts)
{
    for (const qint64 delay : {1000, 2000, 4000}) {
        attempts->push_back(clock->monotonicMs());
        co_await timers->sleep(delay);
    }
    attempts->push_back(clock->monotonicMs());
}
} // namespace

TEST(VirtualClock, BackOffsRunInstantly)
{
    VirtualClock clock;
    std::vector<qint64> attempts;
    retryWithBackoff(&clock, &clock, &attempts);
    clock.advance(6999);
    EXPECT_EQ(attempts, (std::vector<qint64>{0, 1000, 3000}));
    clock.advance(1);
    EXPECT_EQ(attempts, (std::vector<qint64>{0, 1000, 3000, 7000}));
}

TEST(VirtualClock, WallClockMovesWithItAndCanBeTheProcessDefault)
{
    const QDateTime start(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
    {
        VirtualClock clock(start);
        clock.installAsDefault();
        EXPECT_EQ(&korvo::defaultClock(), &clock);
        clock.advanceTo(start.addSecs(90));
        EXPECT_EQ(korvo::defaultClock().nowUtc(), start.addSecs(90));
        clock.advanceTo(start); // never backwards
        EXPECT_EQ(clock.monotonicMs(), 90000);
    }
    EXPECT_EQ(dynamic_cast<VirtualClock *>(&korvo::defaultClock()), nullptr) << "the system clock is back";
}

TEST(SystemTimers, FireOnTheEventLoopAndStopWithTheirHandle)
{
    korvo::SystemTimerFactory timers;
    bool dropped = false;
    {
        auto handle = timers.singleShot(0, [&] { dropped = true; });
    }
    int ticks = 0;
    auto ticker = timers.repeating(1, [&] { ++ticks; });
    int once = 0;
    auto restarted = timers.singleShot(0, [&] { ++once; });
    const qint64 before = korvo::SystemClock().monotonicMs();
    QCoro::waitFor(timers.sleep(20));
    restarted.restart();
    QCoro::waitFor(timers.sleep(20));

    EXPECT_FALSE(dropped);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(once, 2);
    EXPECT_TRUE(ticker.isActive());
    EXPECT_GE(korvo::SystemClock().monotonicMs(), before);
}

TEST(ClockProvider, AContainerSharesItsClockAndLetsGoOfItWhenDisposed)
{
    const korvo::Provider<qint64> uptime(u"uptime"_s, [](korvo::Ref &ref) {
        return ref.watch(korvo::clockProvider).clock->monotonicMs();
    });
    auto clock = std::make_shared<VirtualClock>();
    const std::weak_ptr<VirtualClock> watched = clock;
    clock->advance(5000);
    auto container = std::make_unique<korvo::ProviderContainer>(std::vector{korvo::overrideClock(clock)});
    EXPECT_EQ(container->read(uptime), 5000);
    int fired = 0;
    auto timer = container->read(korvo::clockProvider).timers->singleShot(10, [&] { ++fired; });
    clock.reset();
    ASSERT_FALSE(watched.expired()) << "the container holds it";
    watched.lock()->advance(10);
    EXPECT_EQ(fired, 1);
    container.reset();
    EXPECT_TRUE(watched.expired());

    // Without an override: the process defaults, as they are at each call.
    korvo::ProviderContainer plain;
    const auto time = plain.read(korvo::clockProvider);
    VirtualClock installed(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    installed.installAsDefault();
    EXPECT_EQ(time.clock->nowUtc().date().year(), 2030);
}
