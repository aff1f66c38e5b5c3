// DelayedCondition on the design system's delay timers, pointed at a virtual
// clock: met once the condition has held for the delay, unmet at once when
// it stops holding, and a restart counts the delay again.
#include "design_system/motion/delayedcondition.h"
#include "design_system/motion/delaytimers.h"

#include "qml/delaytimerson.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using korvo::ds::DelayedCondition;

TEST(DelayedCondition, MetOnceTheConditionHeldForTheDelay)
{
    korvo::testing::VirtualClock clock;
    korvo::testing::DelayTimersOn timers(clock);
    DelayedCondition hold;
    hold.setDelay(500);
    QSignalSpy met(&hold, &DelayedCondition::metChanged);

    hold.setCondition(true);
    clock.advance(499);
    EXPECT_FALSE(hold.met());
    clock.advance(1);
    EXPECT_TRUE(hold.met());
    EXPECT_EQ(met.count(), 1);

    hold.setCondition(false);
    EXPECT_FALSE(hold.met());
    // Let go before the delay: nothing counts.
    hold.setCondition(true);
    clock.advance(300);
    hold.setCondition(false);
    clock.advance(1000);
    EXPECT_FALSE(hold.met());
    EXPECT_EQ(met.count(), 2);
}

TEST(DelayedCondition, NoDelayCountsAtOnceAndARestartWaitsAgain)
{
    korvo::testing::VirtualClock clock;
    korvo::testing::DelayTimersOn timers(clock);
    DelayedCondition now;
    now.setCondition(true);
    EXPECT_TRUE(now.met());

    DelayedCondition shown;
    shown.setDelay(4000);
    shown.setCondition(true);
    clock.advance(3000);
    shown.restart();
    clock.advance(3000);
    EXPECT_FALSE(shown.met()) << "the restart counts the delay from then";
    clock.advance(1000);
    EXPECT_TRUE(shown.met());
    shown.restart();
    EXPECT_FALSE(shown.met());
}

TEST(DelayedCondition, GoneWhileWaitingNothingFires)
{
    korvo::testing::VirtualClock clock;
    korvo::testing::DelayTimersOn timers(clock);
    {
        DelayedCondition hold;
        hold.setDelay(100);
        hold.setCondition(true);
        EXPECT_EQ(clock.pendingTimers(), 1);
    }
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(200);
}
