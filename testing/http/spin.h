#pragma once
// Waiting in tests on real loopback peers: spin the Qt loop and the
// next-turn queue until something holds, with a wall-time limit.

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <stdexcept>

namespace korvo::testing {

// False when `ms` of wall time passed first. `drainTurns` also runs queued
// turns in a row after each pass of the event loop; without it they run one an
// event, as in the app (a bench that measures the loop's gaps wants that).
inline bool spinUntil(const std::function<bool()> &done, int ms = 10'000, bool drainTurns = true)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (drainTurns)
            runPendingTurns();
    }
    return true;
}

// Spins for `ms` of wall time, so that work needing no time (answers on
// loopback, next turns) happens.
inline void spinFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        runPendingTurns();
    }
}

// Runs `task` to its end: its value, or its failure rethrown.
template<typename T>
T runTask(QCoro::Task<T> task)
{
    const Future<T> future = Future<T>::fromTask(std::move(task));
    if (!spinUntil([&] { return future.isSettled(); }))
        throw std::runtime_error("the call did not end");
    if constexpr (std::is_void_v<T>)
        (void)future.value();
    else
        return future.value();
}

} // namespace korvo::testing
