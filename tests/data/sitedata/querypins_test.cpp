// Query pins, the window choice that waits for them, failure pinning and the
// retry table of the panel data pipeline, on the virtual clock.
#include "clock/virtualclock.h"
#include "core/json/modelreaderror.h"
#include "core/kernel/kernelerrors.h"
#include "core/kernel/nextturn.h"
#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "data/sitedata/pipeline/panelqueryretry.h"
#include "data/sitedata/pipeline/querypins.h"
#include "data/sitedata/source/queryfailures.h"
#include "core/errors/stateerror.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The window is given by its end and its length, so a test can slide it or change its length
// separately. An end of 1'700'000'060'000 with 3'600'000 gives a start of 1'699'996'460'000.
TimeRange pinsWindow(qint64 endMs, qint64 durationMs)
{
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(endMs, Qt::UTC);
    return TimeRange{end.addMSecs(-durationMs), end, std::nullopt};
}

// Without a status the failure carries no response at all, as when a time-out ends the request
// before an answer. With one it carries a response holding just that code.
std::exception_ptr pinsHttp(HttpFailureKind kind, std::optional<int> status = std::nullopt)
{
    std::optional<HttpResponse> response;
    if (status) {
        response.emplace();
        response->statusCode = *status;
    }
    return std::make_exception_ptr(HttpFailure(kind, RequestOptions{}, response));
}

class QueryPinsTest : public ::testing::Test {
protected:
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    // The one virtual clock fills both slots of TimeServices, so due times and waits move together
    // when a test advances it.
    std::shared_ptr<QueryPins> pins = std::make_shared<QueryPins>(TimeServices{clock, clock});
    const LoadKey panel = PanelKey{u"pumps"_s, 4, u"north"_s};
    // The window sits at a fixed moment unrelated to the virtual clock. A pin's due time is
    // counted from the clock, not from the window it holds.
    const TimeRange hour = pinsWindow(1'700'000'000'000, 3'600'000);
};

} // namespace

TEST_F(QueryPinsTest, TakeHandsOutOnlyPinsOfTheSameDurationAndRemovesEitherWay)
{
    const QDateTime due = pins->pin(panel, hour, 12s);
    EXPECT_EQ(due, clock->nowUtc().addSecs(12));
    EXPECT_TRUE(pins->pending(panel));
    // A day against the pinned hour: the lengths differ, so nothing is handed out, yet the pin is
    // gone afterwards.
    EXPECT_FALSE(pins->take(panel, pinsWindow(1'700'000'000'000, 86'400'000)));
    EXPECT_FALSE(pins->pending(panel)) << "a pin of another length is dropped";

    pins->pin(panel, hour, 12s);
    // This window ends 60 seconds later but is still 3'600'000 ms long, and only the length has to
    // match.
    const auto slid = pins->take(panel, pinsWindow(1'700'000'060'000, 3'600'000));
    ASSERT_TRUE(slid);
    EXPECT_EQ(slid->range, hour) << "a window that only slid gets the pinned one";
    // The clock has not moved between the two pins, so now plus 12 seconds is the same moment both
    // times.
    EXPECT_EQ(slid->due, due);

    pins->pin(panel, hour, 1s);
    // Clearing asks for no window, so no length is compared. It hands back what it removed, which
    // is why the second call finds nothing.
    EXPECT_EQ(pins->clear(panel)->range, hour);
    EXPECT_FALSE(pins->clear(panel));
}

TEST_F(QueryPinsTest, PendingForPanelCoversItsOwnKeyAndBothConsolidatedKeys)
{
    EXPECT_FALSE(pins->pendingForPanel(u"north"_s, u"pumps"_s, 4));
    // A consolidated key names the site and the dashboard but no panel id, so a pin under it holds
    // for whichever panel of that dashboard asks. The flag makes two separate keys, and each is
    // tried alone here.
    pins->pin(ConsolidatedQueryKey{u"north"_s, u"pumps"_s, false}, hour, 5s);
    EXPECT_TRUE(pins->pendingForPanel(u"north"_s, u"pumps"_s, 4));
    EXPECT_FALSE(pins->pendingForPanel(u"north"_s, u"valves"_s, 4));
    pins->clear(ConsolidatedQueryKey{u"north"_s, u"pumps"_s, false});
    pins->pin(ConsolidatedQueryKey{u"north"_s, u"pumps"_s, true}, hour, 5s);
    // Panel 9 has no pin of its own; the consolidated one answers for it.
    EXPECT_TRUE(pins->pendingForPanel(u"north"_s, u"pumps"_s, 9));
    pins->clear(ConsolidatedQueryKey{u"north"_s, u"pumps"_s, true});
    pins->pin(panel, hour, 5s);
    EXPECT_TRUE(pins->pendingForPanel(u"north"_s, u"pumps"_s, 4));
    // A panel's own key does include the id, so a pin for panel 4 says nothing about panel 5.
    EXPECT_FALSE(pins->pendingForPanel(u"north"_s, u"pumps"_s, 5));
}

TEST_F(QueryPinsTest, WindowForWaitsForTheDuePinAndThenGivesThePinnedWindow)
{
    const TimeRange later = pinsWindow(1'700'000'010'000, 3'600'000);
    // Without a pin: the given window at once.
    auto plain = Future<TimeRange>::fromTask(windowFor(pins, panel, later, QueryCancel()));
    // The clock stands still here: running the queued turns has to be enough to settle the task
    // when there is nothing to wait for.
    runPendingTurns();
    ASSERT_TRUE(plain.isSettled());
    EXPECT_EQ(plain.value(), later);

    // A pin already due: no wait.
    pins->pin(panel, hour, 2s);
    // Exactly the 2 seconds of the pin, so a due time equal to now already counts as reached.
    clock->advance(2000);
    auto due = Future<TimeRange>::fromTask(windowFor(pins, panel, later, QueryCancel()));
    runPendingTurns();
    ASSERT_TRUE(due.isSettled());
    EXPECT_EQ(due.value(), hour);

    pins->pin(panel, hour, 30s);
    auto waiting = Future<TimeRange>::fromTask(windowFor(pins, panel, later, QueryCancel()));
    // One millisecond short of the 30 seconds. The next step of 1 ms reaches the due time and must
    // settle the wait by itself, without extra turns being run.
    clock->advance(29'999);
    EXPECT_FALSE(waiting.isSettled());
    clock->advance(1);
    ASSERT_TRUE(waiting.isSettled());
    // The caller asked for the later window and gets the pinned one, as both are an hour long.
    EXPECT_EQ(waiting.value(), hour);
    EXPECT_FALSE(pins->pending(panel));
}

TEST_F(QueryPinsTest, CancellingTheWaitFailsTheRunAndLeavesThePinWithItsDueTime)
{
    const QDateTime dueAt = pins->pin(panel, hour, 10s);
    QueryCancel cancel;
    auto waiting = Future<TimeRange>::fromTask(windowFor(pins, panel, hour, cancel));
    clock->advance(4000);
    EXPECT_FALSE(pins->pending(panel)) << "taken while the run waits";
    cancel.cancel();
    // Time stays at 4 of the 10 seconds, so the run can end only through the cancel and not
    // because the pin fell due.
    clock->advance(0);
    runPendingTurns();
    ASSERT_TRUE(waiting.isSettled());
    EXPECT_THROW((void)waiting.value(), QueryCancelledException);
    ASSERT_TRUE(pins->pending(panel));
    const auto back = pins->clear(panel);
    // The pin returns with its original moment. Counting 10 seconds anew from the cancel would
    // make each rebuild push the query further back.
    EXPECT_EQ(back->due, dueAt);
    EXPECT_EQ(back->range, hour);
}

TEST_F(QueryPinsTest, TheRunThatReplacesACancelledWaiterFindsThePinAtOnce)
{
    pins->pin(panel, hour, 10s);
    QueryCancel first;
    auto cancelled = Future<TimeRange>::fromTask(windowFor(pins, panel, hour, first));
    clock->advance(4000);
    // A rebuild cancels the old run and starts the new one in the same turn.
    first.cancel();
    // No turn runs between the cancel and this start, so the pin must already be back, or be found
    // some other way, before the cancelled task has finished unwinding. The window is 30 seconds
    // later but equally long, so the pin still fits it.
    auto next = Future<TimeRange>::fromTask(windowFor(pins, panel, pinsWindow(1'700'000'030'000, 3'600'000), QueryCancel()));
    runPendingTurns();
    EXPECT_THROW((void)cancelled.value(), QueryCancelledException);
    EXPECT_FALSE(next.isSettled()) << "the new run waits for the pin";
    // 4000 and 6000 ms make up the 10 seconds of the first pin; the handover adds no delay.
    clock->advance(6000);
    ASSERT_TRUE(next.isSettled());
    EXPECT_EQ(next.value(), hour);
    EXPECT_FALSE(pins->pending(panel)) << "no stale pin is left behind";
}

TEST_F(QueryPinsTest, FailurePinningByKindOfFailure)
{
    // The time-out carries its own delay, and those 7 seconds become the due time.
    pinQueryFailure(*pins, panel, hour, std::make_exception_ptr(QueryTimeoutException(u"slow"_s, 7s)));
    EXPECT_EQ(pins->clear(panel)->due, clock->nowUtc().addSecs(7));
    // A receive time-out brings no delay with it, so a fixed 30 seconds is used.
    pinQueryFailure(*pins, panel, hour, pinsHttp(HttpFailureKind::receiveTimeout));
    EXPECT_EQ(pins->clear(panel)->due, clock->nowUtc().addSecs(30));
    // Neither this 503 nor the cancellation may leave a pin. One check covers both because the
    // clear above emptied the key.
    pinQueryFailure(*pins, panel, hour, pinsHttp(HttpFailureKind::badResponse, 503));
    pinQueryFailure(*pins, panel, hour, std::make_exception_ptr(QueryCancelledException()));
    EXPECT_FALSE(pins->pending(panel));
}

TEST(PanelQueryRetry, RetryTable)
{
    using std::chrono::milliseconds;
    const auto timeout = std::make_exception_ptr(QueryTimeoutException(u"slow"_s, 12s));
    const auto unavailable = pinsHttp(HttpFailureKind::badResponse, 503);
    // The wrapped error is the same 503 that is retried when it arrives bare. Inside a dependency
    // error it must not be, so the wrapper has to be looked at before its cause.
    const auto dependency =
        std::make_exception_ptr(ProviderDependencyError(u"dashboardProvider(north/pumps)"_s, unavailable));
    // The count is the number of retries already made, starting at 0, and an empty expected value
    // means that no further retry follows.
    struct Row {
        const char *what;
        std::exception_ptr error;
        int count;
        std::optional<milliseconds> expected;
    };
    // The general delay doubles from 2000 to 4000 ms and ends at count 2. A service time-out
    // instead uses its own 12 seconds, once. Receive and connect time-outs are not retried here,
    // although a connection error is.
    const std::vector<Row> rows = {
        {"cancelled", std::make_exception_ptr(QueryCancelledException()), 0, std::nullopt},
        {"state error", std::make_exception_ptr(StateError(u"panel 9 not found in pumps"_s)), 0, std::nullopt},
        {"type error", std::make_exception_ptr(ModelTypeError(u"panels"_s)), 0, std::nullopt},
        {"range error", std::make_exception_ptr(std::out_of_range("index")), 0, std::nullopt},
        {"watched provider failed", dependency, 0, std::nullopt},
        {"rejected", std::make_exception_ptr(QueryRejectedException(400)), 0, std::nullopt},
        {"404", pinsHttp(HttpFailureKind::badResponse, 404), 0, std::nullopt},
        {"service time-out, first", timeout, 0, milliseconds(12'000)},
        {"service time-out, second", timeout, 1, std::nullopt},
        {"receive time-out", pinsHttp(HttpFailureKind::receiveTimeout), 0, std::nullopt},
        {"connect time-out", pinsHttp(HttpFailureKind::connectionTimeout), 0, std::nullopt},
        {"503 count 0", unavailable, 0, milliseconds(2000)},
        {"503 count 1", unavailable, 1, milliseconds(4000)},
        {"503 count 2", unavailable, 2, std::nullopt},
        {"connection error", pinsHttp(HttpFailureKind::connectionError), 0, milliseconds(2000)},
        {"offline without cache", std::make_exception_ptr(CacheException(u"Offline with no cached query result"_s)), 1,
         milliseconds(4000)},
        {"api", std::make_exception_ptr(ApiException(u"bad answer"_s)), 0, milliseconds(2000)},
    };
    for (const Row &row : rows)
        EXPECT_EQ(panelQueryRetry(row.count, row.error), row.expected) << row.what;
}
