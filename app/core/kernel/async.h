#pragma once
// Helpers for coroutines that nobody awaits and for waits with a time limit.

#include "core/kernel/clock.h"
#include "core/kernel/future.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace korvo {

// Starts `task` and lets it run on. An exception that escapes it goes to
// reportError with `context` and a stack: never lost, never fatal.
void fireAndForget(QCoro::Task<> task, QString context);

class Ref;
// Never settles while the build behind `ref` lasts; it breaks when that build
// is replaced or disposed, which ends a build that waits on it.
[[nodiscard]] Future<void> pendingUntilRebuilt(const Ref &ref);

namespace detail {
template<typename T>
QCoro::Task<> discardResult(QCoro::Task<T> task)
{
    co_await task;
}
} // namespace detail

template<typename T>
    requires(!std::is_void_v<T>)
void fireAndForget(QCoro::Task<T> task, QString context)
{
    fireAndForget(detail::discardResult<T>(std::move(task)), std::move(context));
}

// Settles like `future`, or fails with TimeoutError once `ms` have passed on
// `timers` first. The underlying work is not cancelled.
template<typename T>
Future<T> withTimeout(Future<T> future, qint64 ms, TimerFactory &timers = defaultTimerFactory())
{
    if (future.isSettled())
        return future;
    auto promise = std::make_shared<Promise<T>>();
    auto timer = std::make_shared<TimerHandle>(
        timers.singleShot(ms, [promise, ms] { promise->setError(std::make_exception_ptr(TimeoutError(ms))); }));
    future.whenSettled([promise, timer](const Future<T> &settled) {
        timer->stop();
        if (settled.hasError())
            promise->setError(settled.error());
        else
            promise->setValue(settled.value());
    });
    return promise->future();
}

template<typename T>
Future<T> withTimeout(QCoro::Task<T> task, qint64 ms, TimerFactory &timers = defaultTimerFactory())
{
    return withTimeout(Future<T>::fromTask(std::move(task)), ms, timers);
}

namespace detail {
// Runs `work` on Qt's global thread pool, then `settle` on the calling
// thread's event loop; `settle` is dropped unrun when that loop has gone.
void runOffThread(std::function<void()> work, std::function<void()> settle);
} // namespace detail

// Runs `work` on Qt's global thread pool and settles on the calling thread's
// event loop with its result or its exception: for pure work on values (a
// large answer parsed, a document written out) that would hold up the thread.
// Work that ends after the event loop has gone leaves its future unsettled.
template<typename T>
    requires(!std::is_void_v<T>)
Future<T> offThread(std::function<T()> work)
{
    // Owned by the settling call: a call dropped unrun (the application
    // going) leaves it behind rather than posting from its teardown.
    auto *promise = new Promise<T>;
    Future<T> future = promise->future();
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    detail::runOffThread(
        [outcome, work = std::move(work)] {
            try {
                outcome->value.emplace(work());
            } catch (...) {
                outcome->error = std::current_exception();
            }
        },
        [promise, outcome] {
            if (outcome->error)
                promise->setError(outcome->error);
            else
                promise->setValue(std::move(*outcome->value));
            delete promise;
        });
    return future;
}

} // namespace korvo
