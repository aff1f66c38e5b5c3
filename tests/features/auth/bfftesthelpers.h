/*
 * Gives the tests two short forms: finish() runs a coroutine and hands back its result, and
 * reply() fills in a scripted answer for the fake server.
 */
#pragma once
// Running sign-in coroutines to their end in tests, with real loopback I/O.

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "http/spin.h"
#include "http/fakehttpserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <stdexcept>

namespace korvo::test {

using korvo::testing::spinUntil;

// An exception thrown by the task comes out of this call, where tests catch it.
template<typename T>
T finish(QCoro::Task<T> task)
{
    return korvo::testing::runTask(std::move(task));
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
