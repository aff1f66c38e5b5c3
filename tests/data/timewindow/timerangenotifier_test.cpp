// The shared window on the virtual clock: its start, presets, the 15 s slide
// and the live edge.
#include "clock/virtualclock.h"
#include "data/timewindow/liveedgetick.h"
#include "data/timewindow/timerangenotifier.h"
#include "data/timewindow/windowedloads.h"
#include "settle/settle.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class TimeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock goes in before the first listen, so the window is built from virtual time.
        clock.installAsDefault();
        // The subscription keeps the window's provider alive between reads; closing it lets the
        // window be dropped.
        subscription = container.listen(timeRangeProvider, [](const TimeRange &) {});
    }

    [[nodiscard]] TimeRange range() { return container.read(timeRangeProvider); }
    [[nodiscard]] TimeRangeNotifier &window() { return container.read(timeRangeProvider.notifier()); }
    [[nodiscard]] int ticks() { return container.read(liveEdgeTickProvider); }
    // Checks both the end and the length, since a window that kept its length but did not move
    // would otherwise pass.
    [[nodiscard]] bool endsNowAfter(std::chrono::milliseconds length)
    {
        const TimeRange r = range();
        return r.to == clock.nowUtc() && r.durationMs() == length.count();
    }

    // Members are destroyed in reverse order: the subscription, the container, the settling guard
    // and last the clock, which therefore outlives everything that may still read it. Keep this
    // order when adding members.
    korvo::testing::VirtualClock clock;
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    ProviderContainer container;
    Subscription subscription;
};

const PanelKey panel{u"boiler"_s, 3, u"north"_s};

} // namespace

TEST(TimeWindowClock, AFixedClockGivesExactlyTheLastDay)
{
    const QDateTime fixed(QDate(2024, 3, 10), QTime(8, 30), Qt::LocalTime);
    korvo::testing::SettleOnExit settleOnExit; // what the container leaves ends with the test
    // The clock provider is overridden in the container itself, so the window's end can be
    // compared exactly with the fixed time.
    ProviderContainer container(
        {overrideWithValue(timeRangeClockProvider, std::function<QDateTime()>([fixed] { return fixed; }))});
    EXPECT_EQ(container.read(timeRangeProvider), (TimeRange{fixed.addMSecs(-86'400'000), fixed, std::nullopt}));
    EXPECT_EQ(container.read(timeRangeProvider.notifier()).relativeDuration(), std::optional(24h));
}

// The window holds its ends in the system's zone (they convert to epoch
// milliseconds without the C library's zone lookups): across a change of the
// clocks they keep local wall times and equal the window of local times.
TEST(TimeWindowClock, AcrossAClockChangeTheEndsKeepLocalTimesAndEqualLocalOnes)
{
    const QByteArray savedZone = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset and for an empty variable, so whether TZ
    // existed has to be remembered separately to restore it faithfully.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto restoreZone = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", savedZone);
        else
            qunsetenv("TZ");
    });
    // The zone must be set before any local time is built or converted below.
    qputenv("TZ", "Europe/Berlin");
    // 24 h before noon on the day the clocks went forward.
    const QDateTime fixed(QDate(2024, 3, 31), QTime(12, 0), Qt::LocalTime);
    korvo::testing::SettleOnExit settleOnExit; // what the container leaves ends with the test
    ProviderContainer container(
        {overrideWithValue(timeRangeClockProvider, std::function<QDateTime()>([fixed] { return fixed; }))});
    const TimeRange range = container.read(timeRangeProvider);
    const TimeRange local{fixed.addMSecs(-86'400'000), fixed, std::nullopt};
    // Noon on 31 March is 10:00 UTC at offset +2 h. Exactly 24 hours earlier is 10:00 UTC on 30
    // March, which reads 11:00 at offset +1 h. That is why the text form shows 11:00 to 12:00 and
    // the two offsets differ, although the duration is a full 86'400'000 ms.
    EXPECT_EQ(range, local);
    EXPECT_EQ(qHash(range), qHash(local));
    EXPECT_EQ(range.durationMs(), 86'400'000);
    EXPECT_EQ(range.from.toMSecsSinceEpoch(), fixed.toMSecsSinceEpoch() - 86'400'000);
    EXPECT_EQ(range.toString(),
              u"TimeRange(from: 2024-03-30 11:00:00.000, to: 2024-03-31 12:00:00.000, intervalMsOverride: null)"_s);
    EXPECT_EQ(range.from.offsetFromUtc(), 3600);
    EXPECT_EQ(range.to.offsetFromUtc(), 7200);
}

TEST_F(TimeWindowTest, SetRelativeEndsNowWithoutATick)
{
    // Moves the clock off the window's old end, so the new end can only come from setRelative().
    clock.advance(42'000);
    window().setRelative(1h);
    EXPECT_TRUE(endsNowAfter(1h));
    EXPECT_EQ(window().relativeDuration(), std::optional<std::chrono::milliseconds>(1h));
    EXPECT_EQ(ticks(), 0);
}

TEST_F(TimeWindowTest, SlidesOnceItsEndIsAsOldAsTheLargerOfAMinuteAndItsInterval)
{
    // A thousandth of 1 h is 3'600 ms, so the one-minute minimum applies; for 24 h and 7 days the
    // interval is larger and becomes the threshold itself.
    const struct {
        std::chrono::milliseconds length;
        qint64 thresholdMs;
    } cases[] = {{1h, 60'000}, {24h, 86'400}, {7 * 24h, 604'800}};
    int expectedTicks = 0;
    for (const auto &c : cases) {
        // Restarts the window at the current time, as the clock keeps running from case to case.
        window().setRelative(c.length);
        const TimeRange before = range();
        // One millisecond short of the threshold must change nothing; the next millisecond reaches
        // it exactly, and that is already enough to slide.
        clock.advance(c.thresholdMs - 1);
        window().slideIfDue();
        EXPECT_EQ(range(), before) << c.thresholdMs;
        clock.advance(1);
        window().slideIfDue();
        EXPECT_TRUE(endsNowAfter(c.length)) << c.thresholdMs;
        // Each slide adds one tick, and the setRelative() at the top of the loop adds none.
        EXPECT_EQ(ticks(), ++expectedTicks);
    }
}

TEST_F(TimeWindowTest, LiveEdgeAdvancesAfterFiveSecondsUnlessAWindowedLoadIsPending)
{
    const auto loads = container.read(windowedLoadsProvider);
    clock.advance(4'999);
    window().advanceLiveEdge();
    EXPECT_EQ(ticks(), 0);

    loads->begin(panel);
    // The five seconds are now complete, so the pending load is the only thing left that holds the
    // edge.
    clock.advance(1);
    window().advanceLiveEdge();
    EXPECT_EQ(ticks(), 0) << "a windowed load holds the edge";

    // The entry is settled before it begins again as non-windowed, because a pending windowed
    // entry cannot be downgraded. The clock stays where it is, so the advance that follows was due
    // all along.
    loads->settle(panel);
    loads->begin(panel, false);
    window().advanceLiveEdge();
    EXPECT_TRUE(endsNowAfter(24h)) << "a load that does not depend on the window does not";
    EXPECT_EQ(ticks(), 1);
}

TEST_F(TimeWindowTest, TheNextReaderAfterTheLastWatcherStartsAFreshDay)
{
    // One hour differs from the starting length of 24 h, so a window that survived would be
    // noticed.
    window().setRelative(1h);
    subscription.close();
    // Moving the clock also makes the old end stale: the last check holds only for a window whose
    // end was taken anew.
    clock.advance(1'000);
    // This has to come before range(), whose read builds the window again.
    EXPECT_FALSE(container.exists(timeRangeProvider));
    EXPECT_TRUE(endsNowAfter(24h));
}
