// The automatic retry of future providers on the container's (virtual)
// timers, and the failure a build gets from a watched provider that failed.
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "kerneltesthelpers.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using korvo::test::nextTurns;

namespace {

struct RetryLog {
    std::vector<int> counts;
    std::vector<std::exception_ptr> errors;
    std::vector<std::optional<std::chrono::milliseconds>> answers;
    RetryPolicy policy()
    {
        return [this](int count, std::exception_ptr error) -> std::optional<std::chrono::milliseconds> {
            counts.push_back(count);
            errors.push_back(error);
            const auto index = counts.size() - 1;
            return index < answers.size() ? answers[index] : std::nullopt;
        };
    }
};

class RetryStep : public Notifier<int> {
public:
    int build() override { return 0; }
    void set(int v) { setState(v); }
};

QCoro::Task<int> retryFailing(int *builds)
{
    ++*builds;
    throw std::runtime_error("service down");
    co_return 0;
}

// Fails after `ms` on the container's timers.
QCoro::Task<int> retryFailingLater(int *builds, TimerFactory &timers, qint64 ms)
{
    ++*builds;
    co_await timers.sleep(ms);
    throw std::runtime_error("service down");
}

} // namespace

TEST(RetryPolicy, RetriesAfterTheGivenDelaysOnTheContainerTimersAndStopsWhenToldNothing)
{
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    RetryLog log;
    log.answers = {2000ms, 4000ms, std::nullopt};
    int builds = 0;
    const FutureProvider<int> value(
        u"value"_s, [&](Ref) { return retryFailingLater(&builds, *clock, 10); }, log.policy());
    ProviderContainer container({overrideClock(clock)});
    auto sub = container.listen(value, [](const AsyncValue<int> &) {});
    clock->advance(10);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(container.read(value).hasError());

    clock->advance(1999);
    EXPECT_EQ(builds, 1) << "not before the delay";
    clock->advance(1);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(container.read(value).isLoading());
    EXPECT_TRUE(container.read(value).hasError()) << "the retry keeps the previous error while it loads";

    clock->advance(4010);
    EXPECT_EQ(builds, 3);
    clock->advance(60000);
    EXPECT_EQ(builds, 3) << "nothing means stay failed";
    EXPECT_EQ(log.counts, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(container.read(value).hasError());
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST(RetryPolicy, SuccessInvalidationAndDependencyChangesResetTheCount)
{
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    RetryLog log;
    log.answers = {1000ms, 1000ms, 1000ms, 1000ms, 1000ms, 1000ms};
    const NotifierProvider<RetryStep> step(u"step"_s);
    int builds = 0;
    bool fail = true;
    const FutureProvider<int> value(
        u"value"_s,
        [&](Ref ref) -> QCoro::Task<int> {
            const int s = ref.watch(step);
            ++builds;
            if (fail)
                throw std::runtime_error("down");
            co_return s;
        },
        log.policy());
    ProviderContainer container({overrideClock(clock)});
    auto sub = container.listen(value, [](const AsyncValue<int> &) {});
    (void)container.read(value);
    clock->advance(1000); // retry 1 fails
    fail = false;
    clock->advance(1000); // retry 2 succeeds
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(container.read(value).value(), 0);

    fail = true;
    container.invalidate(value);
    nextTurns();
    EXPECT_EQ(log.counts, (std::vector<int>{0, 1, 0})) << "a success resets the count";

    clock->advance(500);
    container.read(step.notifier()).set(1); // rebuilt for another reason before the retry is due
    nextTurns();
    EXPECT_EQ(builds, 5);
    clock->advance(999);
    EXPECT_EQ(builds, 5) << "the earlier retry timer was dropped with its run";
    clock->advance(1);
    EXPECT_EQ(builds, 6);
    EXPECT_EQ(log.counts, (std::vector<int>{0, 1, 0, 0, 1}));
}

TEST(RetryPolicy, DisposalDropsThePendingRetry)
{
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    RetryLog log;
    log.answers = {5000ms};
    int builds = 0;
    const FutureProvider<int> value(u"value"_s, [&](Ref) { return retryFailing(&builds); }, log.policy());
    ProviderContainer container({overrideClock(clock)});
    {
        auto sub = container.listen(value, [](const AsyncValue<int> &) {});
        (void)container.read(value);
    }
    nextTurns();
    EXPECT_FALSE(container.exists(value));
    EXPECT_EQ(clock->pendingTimers(), 0);
    clock->advance(10000);
    EXPECT_EQ(builds, 1);
}

TEST(RetryPolicy, AWatchedProviderThatFailedReachesTheBuildAsADependencyFailure)
{
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    RetryLog log;
    int dashboardBuilds = 0;
    const FutureProvider<int> dashboard(u"dashboard"_s, [&](Ref) { return retryFailing(&dashboardBuilds); });
    const FutureProvider<int> query(
        u"query"_s, [&](Ref ref) -> QCoro::Task<int> { co_return co_await ref.watch(dashboard.future()) + 1; },
        log.policy());
    const FutureProvider<int> panel(u"panel"_s, [&](Ref ref) -> QCoro::Task<int> {
        co_return co_await ref.watch(query.future()) + 1;
    });
    ProviderContainer container({overrideClock(clock)});
    auto sub = container.listen(panel, [](const AsyncValue<int> &) {});
    (void)container.read(panel);
    nextTurns();

    ASSERT_EQ(log.errors.size(), 1u);
    try {
        std::rethrow_exception(log.errors[0]);
    } catch (const ProviderDependencyError &e) {
        EXPECT_EQ(e.provider(), u"dashboard"_s);
        try {
            std::rethrow_exception(e.underlying());
        } catch (const std::runtime_error &inner) {
            EXPECT_STREQ(inner.what(), "service down");
        }
    } catch (...) {
        ADD_FAILURE() << "the policy should see ProviderDependencyError";
    }
    // One level further up the same report passes on unchanged.
    EXPECT_EQ(container.read(panel).error(), container.read(query).error());
    // Read from outside, the failed provider's own error is unwrapped.
    EXPECT_THROW(std::rethrow_exception(container.read(dashboard).error()), std::runtime_error);
    EXPECT_THROW((void)container.read(dashboard.future()).value(), std::runtime_error);
}

TEST(RetryPolicy, FamiliesTakeThePolicyForEveryMember)
{
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    RetryLog log;
    log.answers = {100ms, 100ms};
    int builds = 0;
    const auto values = family<int>(
        u"values"_s, [&](Ref, int) { return retryFailing(&builds); }, log.policy());
    ProviderContainer container({overrideClock(clock)});
    auto a = container.listen(values(1), [](const AsyncValue<int> &) {});
    auto b = container.listen(values(2), [](const AsyncValue<int> &) {});
    nextTurns();
    clock->advance(100);
    EXPECT_EQ(builds, 4);
}
