#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QVariantAnimation>

#include <memory>

namespace korvo::testing {
namespace {

std::unique_ptr<QVariantAnimation> steppedStarted(int durationMs)
{
    auto animation = std::make_unique<QVariantAnimation>();
    animation->setDuration(durationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start();
    return animation;
}

TEST(SteppedAnimationDriverTest, AnimationsMoveByExactlyTheSteppedTime)
{
    SteppedAnimationDriver clock;
    const auto animation = steppedStarted(1000);
    settleUntilQuiet();
    EXPECT_EQ(animation->currentTime(), 0);

    clock.advance(100);
    EXPECT_EQ(animation->currentTime(), 100);
    clock.advance(1);
    EXPECT_EQ(animation->currentTime(), 101);
    const auto later = steppedStarted(500);
    clock.advance(499);
    EXPECT_EQ(animation->currentTime(), 600);
    EXPECT_EQ(later->currentTime(), 499);
    clock.advance(1);
    EXPECT_EQ(later->state(), QAbstractAnimation::Stopped);
    clock.advance(400);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);

    // Started again after Qt stopped the clock.
    const auto again = steppedStarted(300);
    clock.advance(120);
    EXPECT_EQ(again->currentTime(), 120);
}

TEST(SteppedAnimationDriverTest, WallTimeWhileNoAnimationRunsDoesNotMoveTheNextOne)
{
    SteppedAnimationDriver clock;
    const auto first = steppedStarted(100);
    clock.advance(100);
    ASSERT_EQ(first->state(), QAbstractAnimation::Stopped);
    clock.advance(16); // Qt stops its clock with no animation left

    QThread::msleep(200);
    const auto next = steppedStarted(300);
    clock.advance(16);
    EXPECT_EQ(next->currentTime(), 16);
    EXPECT_EQ(next->state(), QAbstractAnimation::Running);
}

// A test waits on its condition stepping the clock at every turn, also
// while nothing animates: the animation that starts at last (a ring over a
// panel the page has scrolled to) still moves by the step alone.
TEST(SteppedAnimationDriverTest, StepsWhileNoAnimationRunsDoNotMoveTheNextOne)
{
    SteppedAnimationDriver clock;
    const auto first = steppedStarted(100);
    clock.advance(100);
    ASSERT_EQ(first->state(), QAbstractAnimation::Stopped);
    for (int step = 0; step < 200; ++step)
        clock.advance(16);

    const auto next = steppedStarted(2000);
    clock.advance(16);
    EXPECT_EQ(next->currentTime(), 16);
    EXPECT_EQ(next->state(), QAbstractAnimation::Running);
}

TEST(SteppedAnimationDriverTest, ANewClockStartsExactWhileAnOldAnimationStillRuns)
{
    auto clock = std::make_unique<SteppedAnimationDriver>();
    const auto left = steppedStarted(10'000);
    clock->advance(100);
    clock.reset(); // `left` goes on with the wall clock

    SteppedAnimationDriver next;
    const auto fresh = steppedStarted(1000);
    next.advance(100);
    EXPECT_EQ(fresh->currentTime(), 100);
    next.advance(250);
    EXPECT_EQ(fresh->currentTime(), 350);
}

} // namespace
} // namespace korvo::testing
