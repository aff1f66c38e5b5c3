#pragma once
// The state shared by a Future and its Promise: the outcome once settled and
// the continuations (resumed coroutines, callbacks) waiting for it.

#include "core/kernel/kernelerrors.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace korvo {

template<typename T = void>
class Future;
template<typename T = void>
class Promise;

namespace detail {

// Runs one continuation of a settled future; an escaping exception is reported ("zone").
void runContinuation(const std::function<void()> &fn) noexcept;
// Fails `fail` on the next turn (a promise dropped unsettled).
void deferBrokenPromise(std::function<void()> fail);

template<typename T>
struct FutureState {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::optional<Stored> value;
    std::exception_ptr error;
    bool settled = false;
    std::vector<std::function<void()>> continuations;

    bool settle(std::optional<Stored> v, std::exception_ptr e)
    {
        if (settled)
            return false;
        value = std::move(v);
        error = std::move(e);
        settled = true;
        const auto list = std::move(continuations);
        continuations.clear();
        for (const auto &fn : list)
            runContinuation(fn);
        return true;
    }
};

template<typename T>
struct PromiseCore {
    std::shared_ptr<FutureState<T>> state = std::make_shared<FutureState<T>>();
    PromiseCore() = default;
    PromiseCore(const PromiseCore &) = delete;
    PromiseCore &operator=(const PromiseCore &) = delete;
    ~PromiseCore()
    {
        if (!state->settled)
            deferBrokenPromise([s = state] { s->settle(std::nullopt, std::make_exception_ptr(BrokenPromiseError())); });
    }
};

} // namespace detail

} // namespace korvo
