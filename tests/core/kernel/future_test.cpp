// Futures and promises, fire-and-forget, time-outs and the next turn.
#include "clock/virtualclock.h"
#include "core/kernel/async.h"
#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "kerneltesthelpers.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::test::nextTurns;
using korvo::test::RecordingReporter;

namespace {

// The future is taken by value, so the coroutine keeps its own copy while suspended. The list is
// only pointed to and must outlive the wait. Callers drop the returned task, and the coroutine
// still runs to its end.
QCoro::Task<> collect(Future<int> future, QStringList *out)
{
    try {
        out->append(QString::number(co_await future));
    } catch (const std::exception &e) {
        out->append(u"error: "_s + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<int> valueAfter(Future<int> gate) { co_return co_await gate + 1; }

QCoro::Task<> failAfter(Future<int> gate)
{
    co_await gate;
    throw std::runtime_error("late failure");
}

// The failure comes before any suspension, so the task has already failed when the caller receives
// it.
QCoro::Task<> failAtOnce()
{
    throw std::runtime_error("early failure");
    // This line is not reached, but it makes the function a coroutine. Without it the exception
    // would fly straight out of the call instead of being stored in the task.
    co_return;
}

QCoro::Task<> succeed(Future<int> gate) { co_await gate; }

} // namespace

TEST(Future, EveryAwaiterGetsTheSameOutcome)
{
    struct Case {
        const char *name;
        bool fail;
        QString expected;
    };
    for (const Case &c : {Case{"value", false, u"7"_s}, Case{"error", true, u"error: gone"_s}}) {
        SCOPED_TRACE(c.name);
        Promise<int> promise;
        QStringList seen;
        // Several awaiters share one future, so the outcome must be handed to each of them and not
        // be used up by the first.
        for (int i = 0; i < 3; ++i)
            collect(promise.future(), &seen);
        EXPECT_TRUE(seen.isEmpty());

        if (c.fail)
            promise.setError(std::make_exception_ptr(std::runtime_error("gone")));
        else
            promise.setValue(7);
        EXPECT_TRUE(seen.isEmpty()) << "resumed inside setValue/setError";
        nextTurns();
        EXPECT_EQ(seen, QStringList(3, c.expected));

        // The future is settled by now, so the entry is there as soon as the call returns. No turn
        // is run between this line and the check.
        collect(promise.future(), &seen); // late awaiter: no suspension
        EXPECT_EQ(seen.size(), 4);
        EXPECT_EQ(seen.last(), c.expected);
    }
}

TEST(Future, SettlesOnceAndThenCallbacksRunInOrder)
{
    RecordingReporter reporter;
    Promise<int> promise;
    QStringList events;
    promise.future().then([&](int v) { events << u"first %1"_s.arg(v); });
    // The broken callback sits between two good ones, which shows both that the order holds and
    // that an exception does not stop those after it.
    promise.future().then([](int) { throw std::runtime_error("callback broke"); });
    promise.future().then([&](int v) { events << u"second %1"_s.arg(v); });

    // The setters tell whether they settled the promise. The first wins with true, and the later
    // value and the later error are refused with false and change nothing.
    EXPECT_TRUE(promise.setValue(1));
    EXPECT_FALSE(promise.setValue(2));
    EXPECT_FALSE(promise.setError(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_TRUE(events.isEmpty());
    nextTurns();
    // On a settled future the callback runs inside then, so "late 1" is present without another
    // turn.
    promise.future().then([&](int v) { events << u"late %1"_s.arg(v); });

    EXPECT_EQ(events, (QStringList{u"first 1"_s, u"second 1"_s, u"late 1"_s}));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].context, u"zone"_s);
}

TEST(Future, ADroppedPromiseFailsItsFutureOnTheNextTurn)
{
    Future<int> orphan;
    {
        Promise<int> promise;
        orphan = promise.future();
    }
    // Destroying the promise does not fail the future on the spot. The error appears with the next
    // turn, as an ordinary outcome would.
    EXPECT_FALSE(orphan.isSettled());
    nextTurns();
    EXPECT_THROW((void)orphan.value(), BrokenPromiseError);
}

TEST(Future, FromTaskCarriesValuesAndErrors)
{
    Promise<int> gate;
    const auto ok = Future<int>::fromTask(valueAfter(gate.future()));
    const auto failed = Future<>::fromTask(failAfter(gate.future()));
    EXPECT_FALSE(ok.isSettled());
    // Both tasks wait for the same gate. One turns 41 into 42, the other ignores the value and
    // throws, and each future takes over the outcome of its own task.
    gate.setValue(41);
    nextTurns();
    EXPECT_EQ(ok.value(), 42);
    EXPECT_THROW((void)failed.value(), std::runtime_error);
}

TEST(FireAndForget, EscapingErrorsGoToTheReporterWithTheirContext)
{
    RecordingReporter reporter;
    Promise<int> gate;
    fireAndForget(failAtOnce(), u"device-id"_s);
    fireAndForget(failAfter(gate.future()), u"windows-push-capabilities"_s);
    // Tasks that finish well must leave no report, and a task's result, as in the line below, is
    // simply discarded. Their context must therefore never show up.
    fireAndForget(succeed(gate.future()), u"unused"_s);
    fireAndForget(valueAfter(gate.future()), u"unused"_s);
    // Only the task that failed before suspending has been reported so far, directly from its
    // fireAndForget call. The other three still wait for the gate.
    ASSERT_EQ(reporter.reports.size(), 1u);

    gate.setValue(1);
    nextTurns();

    ASSERT_EQ(reporter.reports.size(), 2u);
    EXPECT_EQ(reporter.reports[0].context, u"device-id"_s);
    EXPECT_EQ(reporter.reports[0].message, u"early failure"_s);
    EXPECT_EQ(reporter.reports[1].context, u"windows-push-capabilities"_s);
    EXPECT_EQ(reporter.reports[1].message, u"late failure"_s);
    EXPECT_TRUE(reporter.reports[1].hasStack);
}

TEST(WithTimeout, FailsExactlyWhenTheTimeIsUpOnTheInjectedClock)
{
    korvo::testing::VirtualClock clock;
    Promise<int> never;
    const auto limited = withTimeout(never.future(), 3000, clock);

    // The limit is tested from both sides: at 2999 ms the future is open, and one more millisecond
    // settles it within advance, with no turn needed.
    clock.advance(2999);
    EXPECT_FALSE(limited.isSettled());
    clock.advance(1);
    ASSERT_TRUE(limited.hasError());
    try {
        (void)limited.value();
    } catch (const TimeoutError &e) {
        EXPECT_EQ(e.milliseconds(), 3000);
        EXPECT_STREQ(e.what(), "timed out after 3000 ms");
    }
    never.setValue(5); // too late: nothing changes
    EXPECT_TRUE(limited.hasError());
}

TEST(WithTimeout, AnAnswerInTimeWinsAndStopsTheTimer)
{
    korvo::testing::VirtualClock clock;
    Promise<int> gate;
    // A task can be passed as well as a future. It answers at 1000 of 3000 ms with 9 + 1 = 10,
    // after which no timer may stay pending on the clock.
    const auto limited = withTimeout(valueAfter(gate.future()), 3000, clock);
    clock.advance(1000);
    gate.setValue(9);
    nextTurns();
    EXPECT_EQ(limited.value(), 10);
    EXPECT_EQ(clock.pendingTimers(), 0);

    Promise<int> failing;
    const auto failed = withTimeout(failing.future(), 3000, clock);
    // An error from the work itself also counts as an answer and passes through with its own type,
    // not as a time-out.
    failing.setError(std::make_exception_ptr(std::runtime_error("no host")));
    nextTurns();
    EXPECT_THROW((void)failed.value(), std::runtime_error);
}

TEST(NextTurn, RunsInOrderAfterTheCurrentTurnUnlessItsContextIsGone)
{
    RecordingReporter reporter;
    QStringList events;
    auto context = std::make_unique<QObject>();
    nextTurn(nullptr, [&] {
        events << u"a"_s;
        nextTurn(nullptr, [&] { events << u"queued during a turn"_s; });
    });
    nextTurn(context.get(), [&] { events << u"dropped"_s; });
    nextTurn(nullptr, [] { throw std::runtime_error("turn work broke"); });
    nextTurn(nullptr, [&] { events << u"b"_s; });
    // The context dies after its work was queued but before a turn runs, so that entry has to be
    // skipped when its time comes.
    context.reset();
    EXPECT_TRUE(events.isEmpty());

    // The limit of 1 runs a single turn. It covers "a", the throwing entry and "b", while the work
    // queued from within "a" stays for a later turn.
    EXPECT_EQ(runPendingTurns(1), 1);
    EXPECT_EQ(events, (QStringList{u"a"_s, u"b"_s}));
    nextTurns();
    EXPECT_EQ(events.last(), u"queued during a turn"_s);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].context, u"zone"_s);
}

TEST(NextTurn, ACoroutineCanWaitForIt)
{
    bool resumed = false;
    // The flag is a parameter and not a capture, because the lambda object dies at the end of this
    // statement while the coroutine is still suspended. Parameters are copied into the coroutine's
    // frame and survive.
    [](bool *flag) -> QCoro::Task<> {
        co_await nextTurnAwaitable();
        *flag = true;
    }(&resumed);
    EXPECT_FALSE(resumed);
    nextTurns();
    EXPECT_TRUE(resumed);
}

TEST(NextTurn, TheQtEventLoopRunsItToo)
{
    bool ran = false;
    nextTurn(nullptr, [&] { ran = true; });
    // Here Qt's own event processing has to run the work, without the helper the other tests use.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

namespace {
QCoro::Task<> readAfter(Future<void> gate, ProviderContainer *container, const Provider<int> *h, QString *out)
{
    co_await gate;
    // Errors are turned into text, so a read that fails would show up in the result instead of
    // being lost with the dropped task.
    try {
        *out = QString::number(container->read(*h));
    } catch (const std::exception &e) {
        *out = QString::fromUtf8(e.what());
    }
}
} // namespace

TEST(Future, AwaitersResumeOnTheTurnAfterTheBuildThatSettledIt)
{
    // The build of h settles the future; the awaiter then reads h itself.
    Promise<void> built;
    const Provider<int> h(u"h"_s, [&](Ref &) {
        built.setValue();
        return 7;
    });
    ProviderContainer container;
    QString seen;
    // The wait has to begin before the read, so that the awaiter is already suspended when the
    // builder settles the future. Resuming it there would read h in the middle of its own build.
    readAfter(built.future(), &container, &h, &seen);
    EXPECT_EQ(container.read(h), 7);
    EXPECT_TRUE(seen.isEmpty()) << "resumed inside the build";
    nextTurns();
    EXPECT_EQ(seen, u"7"_s);
}

TEST(Future, OffThreadWorkSettlesOnTheCallingThread)
{
    const QThread *caller = QThread::currentThread();
    const QThread *ranOn = nullptr;
    QStringList out;
    collect(offThread<int>([&] {
        ranOn = QThread::currentThread();
        return 41;
    }), &out);
    collect(offThread<int>([]() -> int { throw std::runtime_error("unreadable"); }), &out);
    // The work runs on real threads, so the test waits for both results instead of counting turns.
    // They may arrive in either order, which is why they are compared as a set.
    korvo::testing::waitUntil([&] { return out.size() >= 2; }, u"both results back on the caller's thread"_s);
    EXPECT_NE(ranOn, caller);
    // Both settle through the caller's event loop, so the awaiters run here.
    EXPECT_EQ(QSet<QString>(out.cbegin(), out.cend()), (QSet<QString>{u"41"_s, u"error: unreadable"_s}));
}
