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

// False when `ms` of wall time passed first.
inline bool spinUntil(const std::function<bool()> &done, int ms = 10'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
