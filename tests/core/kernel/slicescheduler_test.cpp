// Long work a slice at a time: a pass spends its budget on the container's
// clock, then waits a frame; each job may bring its own budget.
#include "core/kernel/slicescheduler.h"

#include "clock/virtualclock.h"
#include "core/kernel/nextturn.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <vector>

using namespace korvo;
using korvo::testing::VirtualClock;

namespace {

struct Slices : ::testing::Test {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    SliceScheduler scheduler{TimeServices{clock, clock}, 12, 16};
    QObject owner;

    // A job whose steps each take `stepMs` of the clock, `count` in all; it
    // writes down the pass each step ran in.
    SliceScheduler::Step job(std::vector<quint64> &passes, int count, qint64 stepMs)
    {
        return [this, &passes, count, stepMs] {
            passes.push_back(scheduler.passNumber());
            clock->advance(stepMs);
            return int(passes.size()) < count;
        };
    }
};

} // namespace

TEST_F(Slices, APassSpendsItsBudgetThenWaitsAFrame)
{
    std::vector<quint64> passes;
    scheduler.post(&owner, job(passes, 7, 5));
    EXPECT_TRUE(passes.empty()) << "the first pass runs on the next turn";
    runPendingTurns();
    // 0, 5, 10 ms: the third step ends at 15 ms, past the 12 ms budget.
    EXPECT_EQ(passes, (std::vector<quint64>{1, 1, 1}));
    clock->advance(15);
    EXPECT_EQ(passes.size(), 3u) << "the next pass waits a whole frame";
    clock->advance(1);
    EXPECT_EQ(passes, (std::vector<quint64>{1, 1, 1, 2, 2, 2}));
    clock->advance(16);
    EXPECT_EQ(passes.size(), 7u);
    EXPECT_TRUE(scheduler.idle());
    clock->advance(160);
    EXPECT_EQ(scheduler.passNumber(), 3u) << "no pass without a job";
}

TEST_F(Slices, EachJobSpendsItsOwnBudgetAndASlowStepStillRunsOneAPass)
{
    std::vector<quint64> roomy;
    std::vector<quint64> slow;
    scheduler.post(&owner, job(roomy, 8, 5), 30);
    scheduler.post(&owner, job(slow, 3, 50));
    runPendingTurns();
    // The first job's 30 ms: six steps; the second waits for the next pass.
    EXPECT_EQ(roomy.size(), 6u);
    EXPECT_TRUE(slow.empty());
    clock->advance(16);
    // The rest of the first job (10 ms), then one slow step: the second job's
    // 12 ms budget is spent by it alone, but a pass always takes one step.
    EXPECT_EQ(roomy.size(), 8u);
    EXPECT_EQ(slow, (std::vector<quint64>{2}));
    clock->advance(16);
    EXPECT_EQ(slow, (std::vector<quint64>{2, 3}));
    clock->advance(16);
    EXPECT_EQ(slow, (std::vector<quint64>{2, 3, 4}));
    EXPECT_TRUE(scheduler.idle());
}

TEST_F(Slices, AJobEndsWithItsContext)
{
    std::vector<quint64> passes;
    std::vector<quint64> others;
    auto context = std::make_unique<QObject>();
    scheduler.post(context.get(), job(passes, 10, 5));
    scheduler.post(&owner, job(others, 2, 1));
    runPendingTurns();
    EXPECT_EQ(passes.size(), 3u);
    EXPECT_EQ(SliceScheduler::queuedEverywhere(), 2);
    context.reset();
    EXPECT_EQ(SliceScheduler::queuedEverywhere(), 1);
    clock->advance(16);
    EXPECT_EQ(passes.size(), 3u) << "its steps are dropped";
    EXPECT_EQ(others.size(), 2u) << "the job behind it goes on";
    EXPECT_TRUE(scheduler.idle());
}
