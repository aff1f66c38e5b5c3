#pragma once
// Running sign-in coroutines to their end in tests, with real loopback I/O.

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "http/fakehttpserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <stdexcept>

namespace korvo::test {

// Spins the Qt loop and the next-turn queue until `done` or `ms` of wall time.
inline bool spinUntil(const std::function<bool()> &done, int ms = 5000)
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

// Runs a task to its end and returns its value (or rethrows its failure).
template<typename T>
T finish(QCoro::Task<T> task)
{
    const Future<T> future = Future<T>::fromTask(std::move(task));
    if (!spinUntil([&] { return future.isSettled(); }))
        throw std::runtime_error("the call did not end");
    if constexpr (std::is_void_v<T>)
        (void)future.value();
    else
        return future.value();
}

inline korvo::testing::ScriptedResponse reply(int status, const QByteArray &body = {},
                                              QList<QPair<QByteArray, QByteArray>> headers = {})
{
    korvo::testing::ScriptedResponse r;
    r.status = status;
    r.body = body;
    r.headers = std::move(headers);
    return r;
}

} // namespace korvo::test
