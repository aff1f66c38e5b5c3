#pragma once
// Running coroutines to their end in tests of the identity-provider client:
// the Qt loop spins (real loopback I/O) while virtual time stands still.

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <stdexcept>

namespace korvo::test {

// Spins the Qt loop and the next-turn queue until `done` or `ms` of wall time.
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

// Runs `task` to its end; its value, or its failure rethrown.
template<typename T>
T run(QCoro::Task<T> task)
{
    const Future<T> future = Future<T>::fromTask(std::move(task));
    if (!spinUntil([&] { return future.isSettled(); }))
        throw std::runtime_error("the call did not end");
    if constexpr (!std::is_void_v<T>)
        return future.value();
    else
        (void)future.value();
}

} // namespace korvo::test
