/*
 * Drives the controller of a switch row and the state of a disclosure row without any user
 * interface. A toggle either requests a change at once or, when turning off needs confirming,
 * hands out a confirmation object and stays busy until that is answered or fails. The controller
 * does not change its own value; it only emits requests, which Row records for the tests. The
 * disclosure tests follow whether a collapsing body is kept until its size animation ends.
 */
#include "design_system/components/rows/switchrowcontroller.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

#include <memory>

using namespace korvo::ds;

namespace {

// Owns a controller and records what it emits. The values are set before the signals are
// connected, so setup leaves no entries. The handlers capture this, so a Row must stay where it
// was constructed.
struct Row {
    std::unique_ptr<KorvoSwitchRowController> c = std::make_unique<KorvoSwitchRowController>();
    QList<bool> requests;
    // QPointer turns null when a confirmation is destroyed, so the list does not keep dangling
    // pointers.
    QList<QPointer<KorvoTurnOffConfirmation>> confirmations;
    Row(bool value, bool confirms)
    {
        c->setValue(value);
        c->setConfirmsTurnOff(confirms);
        QObject::connect(c.get(), &KorvoSwitchRowController::changeRequested, [this](bool v) { requests << v; });
        QObject::connect(c.get(), &KorvoSwitchRowController::turnOffConfirmationRequested,
                         [this](KorvoTurnOffConfirmation *k) { confirmations << k; });
    }
};

TEST(SwitchRowTest, ToggleWithoutConfirmation)
{
    Row off(false, true); // a confirmation only guards turning off
    off.c->toggle();
    EXPECT_EQ(off.requests, QList<bool>{true});
    EXPECT_TRUE(off.confirmations.isEmpty());

    Row on(true, false);
    on.c->toggle();
    EXPECT_EQ(on.requests, QList<bool>{false});
    EXPECT_EQ(on.c->value(), true); // the caller sets the value
}

TEST(SwitchRowTest, DoubleTapOpensOneConfirmationAndFalseKeepsTheValue)
{
    Row r(true, true);
    r.c->toggle();
    // The controller is busy by now, so the second toggle must not open another confirmation.
    r.c->toggle();
    ASSERT_EQ(r.confirmations.size(), 1);
    EXPECT_TRUE(r.c->busy());
    r.confirmations[0]->answer(false);
    EXPECT_FALSE(r.c->busy());
    EXPECT_TRUE(r.requests.isEmpty());
}

TEST(SwitchRowTest, ConfirmedTurnOffAsksOnceAndLateAnswersAreIgnored)
{
    Row r(true, true);
    r.c->toggle();
    auto *k = r.confirmations.at(0).data();
    k->answer(true);
    // The second answer must not add a request; the list below still holds a single false.
    k->answer(true);
    EXPECT_EQ(r.requests, QList<bool>{false});
    EXPECT_FALSE(r.c->busy());
}

TEST(SwitchRowTest, FailureClearsBusyWithoutChange)
{
    Row r(true, true);
    r.c->toggle();
    r.confirmations.at(0)->fail();
    EXPECT_FALSE(r.c->busy());
    EXPECT_TRUE(r.requests.isEmpty());
    r.c->toggle(); // a new attempt is possible
    EXPECT_EQ(r.confirmations.size(), 2);
}

TEST(SwitchRowTest, RowRemovedWhileConfirmationOpenCallsNothing)
{
    Row r(true, true);
    r.c->toggle();
    QPointer<KorvoTurnOffConfirmation> k = r.confirmations.at(0);
    bool called = false;
    QObject::connect(r.c.get(), &KorvoSwitchRowController::changeRequested, [&] { called = true; });
    // Destroys the controller while the confirmation is open. The answer that follows must not
    // reach into the destroyed object.
    r.c.reset();
    ASSERT_TRUE(k);
    k->answer(true);
    EXPECT_FALSE(called);
    // The confirmation outlived its controller, so the test has to delete it.
    delete k.data();
}

TEST(DiscloseRowTest, KeepBodyFollowsCollapseAndAnimationEnd)
{
    struct Case { bool animationsDisabled; bool keepAfterCollapse; };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        DiscloseBodyState s;
        EXPECT_FALSE(s.keepBody());
        // The arguments are the old state, the new state and whether animations are disabled.
        s.expandedChanged(false, true, c.animationsDisabled);
        EXPECT_FALSE(s.keepBody());
        s.expandedChanged(true, false, c.animationsDisabled);
        // With animations disabled there is no animation end to wait for, so the body is dropped
        // at once instead of being kept.
        EXPECT_EQ(s.keepBody(), c.keepAfterCollapse);
        EXPECT_EQ(s.bodyShown(false), c.keepAfterCollapse);
        // Returns whether the call changed anything: true when it dropped a kept body, false when
        // there was none.
        EXPECT_EQ(s.sizeAnimationEnded(true), c.keepAfterCollapse);
        EXPECT_FALSE(s.keepBody());
        EXPECT_FALSE(s.bodyShown(false));
    }
}

TEST(DiscloseRowTest, ExpandingAgainClearsKeepBodyAndUnmountedEndDoesNothing)
{
    DiscloseBodyState s;
    s.expandedChanged(true, false, false);
    s.expandedChanged(false, true, false);
    EXPECT_FALSE(s.keepBody());
    s.expandedChanged(true, false, false);
    // The argument is false for a row that is no longer mounted. The end is then ignored and the
    // body stays kept.
    EXPECT_FALSE(s.sizeAnimationEnded(false));
    EXPECT_TRUE(s.keepBody());
}

} // namespace
