#pragma once
// The failure a task ends with, for tests of calls that must fail.

#include "http/spin.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>

namespace korvo::testing {

// Runs `task` and hands back the failure it ends with, as `E`; fails the
// test when it ends otherwise.
template<typename E, typename T>
std::optional<E> failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const E &e) {
        return e;
    } catch (const std::exception &e) {
        ADD_FAILURE() << "other failure: " << e.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "no failure";
    return std::nullopt;
}

} // namespace korvo::testing
