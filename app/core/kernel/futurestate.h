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
// Runs the continuations of a future that just settled on the next turn, so
// no awaiter resumes inside the code (often a build) that settled it.
// `keep` holds the settled state until they ran.
void runContinuationsLater(std::vector<std::function<void()>> continuations, std::shared_ptr<const void> keep);
// Fails `fail` on the next turn (a promise dropped unsettled).
void deferBrokenPromise(std::function<void()> fail);

template<typename T>
struct FutureState : std::enable_shared_from_this<FutureState<T>> {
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
        auto list = std::move(continuations);
        continuations.clear();
        if (!list.empty())
            runContinuationsLater(std::move(list), this->shared_from_this());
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
