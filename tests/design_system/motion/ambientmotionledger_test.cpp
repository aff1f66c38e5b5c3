/*
 * Exercises the ledger that shares two animation slots among any number of claimants. Handles sort
 * by priority and then by the order of their requests; the first two hold the grants and the
 * others wait. Each request or release leads to a regrant, at once between frames or gathered into
 * one at the end of a running frame. The tests hold the handles, watch their signals and use a
 * manual scheduler or a window's signals to mark the frames.
 */
#include "design_system/motion/ambientmotionledger.h"
#include "design_system/motion/framescheduler.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSignalSpy>

using korvo::ds::AmbientHandle;
using korvo::ds::AmbientMotionLedger;
using korvo::ds::AmbientPriority;
using korvo::ds::ManualFrameScheduler;

namespace {

TEST(AmbientMotionLedger, ThirdClaimantWaitsUntilASlotFrees)
{
    AmbientMotionLedger ledger;
    auto first = ledger.acquire(AmbientPriority::AlarmBreath);
    auto second = ledger.acquire(AmbientPriority::AlarmBreath);
    auto third = ledger.acquire(AmbientPriority::AlarmBreath);
    EXPECT_TRUE(first->granted());
    EXPECT_TRUE(second->granted());
    EXPECT_FALSE(third->granted());
    // The sequence rises with each request and settles ties within one priority in favour of the
    // earlier one.
    EXPECT_LT(first->sequence(), second->sequence());

    // Attached after the request, so the spy counts only the grant passed on by the release.
    QSignalSpy thirdGrant(third.get(), &AmbientHandle::grantedChanged);
    first->release();
    EXPECT_TRUE(third->granted());
    EXPECT_EQ(thirdGrant.count(), 1);
    // Counts the handles not yet released, granted or waiting.
    EXPECT_EQ(ledger.handleCount(), 2);
}

TEST(AmbientMotionLedger, EarlierPriorityTakesTheGrantOfTheOneThatSortsLast)
{
    AmbientMotionLedger ledger;
    auto heroA = ledger.acquire(AmbientPriority::HeroSweep);
    auto heroB = ledger.acquire(AmbientPriority::HeroSweep);
    QSignalSpy aSpy(heroA.get(), &AmbientHandle::grantedChanged);
    QSignalSpy bSpy(heroB.get(), &AmbientHandle::grantedChanged);

    // The order is now alarm, heroA, heroB. With two slots the last one loses its grant although
    // it was already running.
    auto alarm = ledger.acquire(AmbientPriority::AlarmBreath);
    EXPECT_TRUE(alarm->granted());
    EXPECT_TRUE(heroA->granted());
    EXPECT_FALSE(heroB->granted());
    EXPECT_EQ(aSpy.count(), 0); // untouched handles are not notified
    ASSERT_EQ(bSpy.count(), 1);
    // The signal carries the new state, so false means the grant was taken away.
    EXPECT_FALSE(bSpy.at(0).at(0).toBool());

    // ConnectionLumo sorts between the other two priorities: alarm, lumo, heroA, heroB. That
    // pushes heroA out as well.
    auto lumo = ledger.acquire(AmbientPriority::ConnectionLumo);
    EXPECT_TRUE(alarm->granted());
    EXPECT_TRUE(lumo->granted());
    EXPECT_FALSE(heroA->granted());

    alarm->release();
    EXPECT_TRUE(lumo->granted());
    // heroA gets the free slot before heroB because its request came first.
    EXPECT_TRUE(heroA->granted());
    EXPECT_FALSE(heroB->granted());
}

TEST(AmbientMotionLedger, RequestsWithinAFrameApplyOnceAtItsEnd)
{
    AmbientMotionLedger ledger;
    auto frames = std::make_shared<ManualFrameScheduler>();
    ledger.setFrameScheduler(frames);
    QSignalSpy applied(&ledger, &AmbientMotionLedger::grantsApplied);

    frames->beginFrame();
    auto a = ledger.acquire(AmbientPriority::ConnectionLumo);
    auto b = ledger.acquire(AmbientPriority::AlarmBreath);
    // Both slots are free, yet nothing is granted until the frame ends, so grants do not change in
    // the middle of a frame.
    EXPECT_FALSE(a->granted());
    EXPECT_FALSE(b->granted());
    EXPECT_TRUE(ledger.regrantPending());
    EXPECT_EQ(applied.count(), 0);

    frames->endFrame();
    // Two requests lead to a single regrant.
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(a->granted());
    EXPECT_TRUE(b->granted());
    EXPECT_FALSE(ledger.regrantPending());

    // Outside a frame a request applies at once.
    auto c = ledger.acquire(AmbientPriority::HeroSweep);
    EXPECT_EQ(applied.count(), 2);
    // The regrant ran, but both slots are held by handles that sort ahead of c.
    EXPECT_FALSE(c->granted());
}

TEST(AmbientMotionLedger, PendingRegrantRunsEvenWhenEverythingWasReleased)
{
    AmbientMotionLedger ledger;
    auto frames = std::make_shared<ManualFrameScheduler>();
    ledger.setFrameScheduler(frames);
    QSignalSpy applied(&ledger, &AmbientMotionLedger::grantsApplied);

    frames->beginFrame();
    auto a = ledger.acquire(AmbientPriority::AlarmBreath);
    // Releasing does not cancel the regrant already planned for the end of the frame; it runs with
    // no handles left, and the released handle gets no grant.
    a->release();
    frames->endFrame();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_FALSE(a->granted());
    EXPECT_EQ(ledger.handleCount(), 0);
}

TEST(AmbientMotionLedger, ReleasingTwiceHasNoFurtherEffectAndDropsListeners)
{
    AmbientMotionLedger ledger;
    auto a = ledger.acquire(AmbientPriority::AlarmBreath);
    auto b = ledger.acquire(AmbientPriority::AlarmBreath);
    auto c = ledger.acquire(AmbientPriority::AlarmBreath);
    int heard = 0;
    // Connected while a holds a grant. The count must stay 0 because release drops the listeners,
    // so whoever releases a handle learns nothing through this signal and must update its own
    // state.
    QObject::connect(a.get(), &AmbientHandle::grantedChanged, [&heard] { ++heard; });
    QSignalSpy applied(&ledger, &AmbientMotionLedger::grantsApplied);

    a->release();
    EXPECT_TRUE(a->released());
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(c->granted());
    // A handle that is already released must not cause another regrant, so callers may release
    // without checking first.
    a->release();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(ledger.handleCount(), 2);
    // A released handle is never granted again, and nobody hears it.
    b->release();
    c->release();
    EXPECT_EQ(heard, 0);
    // With a, b and c all released, no slot may remain counted as taken.
    EXPECT_EQ(ledger.grantedCount(), 0);
}

TEST(AmbientMotionLedger, ListenersAreNotifiedAfterEveryRegrantEvenWithoutChanges)
{
    AmbientMotionLedger ledger;
    auto a = ledger.acquire(AmbientPriority::AlarmBreath);
    auto b = ledger.acquire(AmbientPriority::AlarmBreath);
    QSignalSpy applied(&ledger, &AmbientMotionLedger::grantsApplied);
    auto c = ledger.acquire(AmbientPriority::HeroSweep); // waits; no grant changes
    // grantsApplied reports that a regrant ran, not that anything changed; a listener interested
    // in changes has to compare or use grantedChanged.
    EXPECT_EQ(applied.count(), 1);
    EXPECT_FALSE(c->granted());
}

TEST(AmbientMotionLedger, AListenerThatReleasesOnLosingItsGrantLeavesConsistentGrants)
{
    AmbientMotionLedger ledger;
    auto heroA = ledger.acquire(AmbientPriority::HeroSweep);
    auto heroB = ledger.acquire(AmbientPriority::HeroSweep);
    // The release happens inside the notification, so the ledger is entered again while it is
    // still handing out the results of a regrant.
    QObject::connect(heroB.get(), &AmbientHandle::grantedChanged, [&heroB](bool granted) {
        if (!granted) {
            heroB->release();
        }
    });
    auto alarm = ledger.acquire(AmbientPriority::AlarmBreath);
    EXPECT_TRUE(alarm->granted());
    EXPECT_TRUE(heroA->granted());
    EXPECT_TRUE(heroB->released());
    // The nested release must neither free a slot twice nor lose one: alarm and heroA remain.
    EXPECT_EQ(ledger.grantedCount(), 2);
}

TEST(AmbientMotionLedger, FollowsTheFramesOfItsWindow)
{
    QQuickWindow window;
    AmbientMotionLedger ledger;
    ledger.followWindow(&window);

    // The window is not shown and draws no frames, so the signal is sent by hand to mark the start
    // of one.
    Q_EMIT window.afterAnimating(); // a frame starts: polish and sync follow
    auto a = ledger.acquire(AmbientPriority::AlarmBreath);
    EXPECT_FALSE(a->granted());
    EXPECT_TRUE(ledger.regrantPending());

    korvo::testing::settleUntilQuiet(); // back in the event loop: the frame is over
    EXPECT_TRUE(a->granted());
    EXPECT_FALSE(ledger.regrantPending());

    // Between frames grants apply at once.
    auto b = ledger.acquire(AmbientPriority::AlarmBreath);
    EXPECT_TRUE(b->granted());
}

TEST(AmbientMotionLedger, AHandSetSchedulerWinsOverTheWindow)
{
    QQuickWindow window;
    AmbientMotionLedger ledger;
    auto frames = std::make_shared<ManualFrameScheduler>();
    ledger.setFrameScheduler(frames);
    // Called after setFrameScheduler to show that the later call does not replace the scheduler
    // set by hand.
    ledger.followWindow(&window);
    frames->beginFrame();
    auto a = ledger.acquire(AmbientPriority::AlarmBreath);
    // Only the manual scheduler is inside a frame here. Had the ledger followed the window, which
    // has started none, the grant would have come at once.
    EXPECT_FALSE(a->granted());
    frames->endFrame();
    EXPECT_TRUE(a->granted());
}

} // namespace
