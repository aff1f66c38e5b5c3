#pragma once
// Running coroutines to their end in tests of the identity-provider client:
// the Qt loop spins (real loopback I/O) while virtual time stands still.

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "http/spin.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <stdexcept>

namespace korvo::test {

using korvo::testing::spinUntil;

template<typename T>
T run(QCoro::Task<T> task)
{
    return korvo::testing::runTask(std::move(task));
}

} // namespace korvo::test
