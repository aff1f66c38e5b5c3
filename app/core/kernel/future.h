#pragma once
// A result that settles once, with a value or an error, and that any number of
// coroutines may co_await (a QCoro::Task can be awaited by one owner only).
// Promise<T> settles it; dropping every Promise unsettled fails it with
// BrokenPromiseError on the next turn, so no awaiter waits forever. Awaiters
// and callbacks waiting when it settles run on the next turn, never inside
// the code that settled it; a future already settled does not suspend.

#include "core/kernel/futurestate.h"

#include <QCoroTask>

#include <coroutine>

namespace korvo {

template<typename T>
class Future {
public:
    using Stored = typename detail::FutureState<T>::Stored;

    Future() = default; // empty: isValid() is false
    [[nodiscard]] static Future ready(Stored value = Stored{});
    [[nodiscard]] static Future failed(std::exception_ptr error);
    // Settles with the task's result; the task runs on (QCoro tasks start eagerly).
    [[nodiscard]] static Future fromTask(QCoro::Task<T> task);

    [[nodiscard]] bool isValid() const { return m_state != nullptr; }
    [[nodiscard]] bool isSettled() const { return m_state && m_state->settled; }
    [[nodiscard]] bool hasValue() const { return isSettled() && !m_state->error; }
    [[nodiscard]] bool hasError() const { return isSettled() && m_state->error; }
    // The value once settled; rethrows the error; std::logic_error while pending.
    [[nodiscard]] const Stored &value() const
    {
        if (!isSettled())
            throw std::logic_error("Future is not settled");
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return *m_state->value;
    }
    [[nodiscard]] std::exception_ptr error() const { return isSettled() ? m_state->error : nullptr; }
    // The same pending result (not merely equal values).
    [[nodiscard]] bool isSameAs(const Future &other) const { return m_state == other.m_state; }

    // Calls `fn` on the turn after it settles (at once when it already is), with the settled
    // Future or with nothing. Prefer the first: a callback that captures its
    // own future keeps it alive for as long as it stays pending.
    template<typename F>
    void whenSettled(F fn) const
    {
        if (!m_state || m_state->settled) {
            detail::runContinuation([&] {
                if constexpr (std::is_invocable_v<F &, const Future &>)
                    fn(*this);
                else
                    fn();
            });
        } else if constexpr (std::is_invocable_v<F &, const Future &>) {
            m_state->continuations.push_back([state = std::weak_ptr(m_state), fn = std::move(fn)]() mutable {
                if (const auto settled = state.lock())
                    fn(Future(settled));
            });
        } else {
            m_state->continuations.push_back(std::move(fn));
        }
    }
    // Calls `onValue` (with the value, or nothing for void) or `onError` once settled.
    template<typename OnValue>
    void then(OnValue onValue, std::function<void(std::exception_ptr)> onError = {}) const
    {
        whenSettled([onValue = std::move(onValue), onError = std::move(onError)](const Future &settled) mutable {
            if (!settled.isValid())
                return;
            if (settled.m_state->error) {
                if (onError)
                    onError(settled.m_state->error);
            } else if constexpr (std::is_invocable_v<OnValue &>) {
                onValue();
            } else {
                onValue(*settled.m_state->value);
            }
        });
    }

    struct Awaiter {
        std::shared_ptr<detail::FutureState<T>> state;
        bool await_ready() const noexcept { return !state || state->settled; }
        void await_suspend(std::coroutine_handle<> handle) const
        {
            state->continuations.push_back([handle] { handle.resume(); });
        }
        T await_resume() const
        {
            if (!state)
                throw std::logic_error("awaited an empty Future");
            if (state->error)
                std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>)
                return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    friend class Promise<T>;
    explicit Future(std::shared_ptr<detail::FutureState<T>> state)
        : m_state(std::move(state))
    {
    }
    std::shared_ptr<detail::FutureState<T>> m_state;
};

template<typename T>
class Promise {
public:
    using Stored = typename detail::FutureState<T>::Stored;

    [[nodiscard]] Future<T> future() const { return Future<T>(m_core->state); }
    // Each returns false when the future had already settled.
    bool setValue(Stored value = Stored{}) { return m_core->state->settle(std::move(value), nullptr); }
    bool setError(std::exception_ptr error) { return m_core->state->settle(std::nullopt, std::move(error)); }
    [[nodiscard]] bool isSettled() const { return m_core->state->settled; }

private:
    std::shared_ptr<detail::PromiseCore<T>> m_core = std::make_shared<detail::PromiseCore<T>>();
};

namespace detail {
template<typename T>
QCoro::Task<> settleFromTask(Promise<T> promise, QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            promise.setValue();
        } else {
            promise.setValue(co_await task);
        }
    } catch (...) {
        promise.setError(std::current_exception());
    }
}
} // namespace detail

template<typename T>
Future<T> Future<T>::ready(Stored value)
{
    Promise<T> promise;
    promise.setValue(std::move(value));
    return promise.future();
}

template<typename T>
Future<T> Future<T>::failed(std::exception_ptr error)
{
    Promise<T> promise;
    promise.setError(std::move(error));
    return promise.future();
}

template<typename T>
Future<T> Future<T>::fromTask(QCoro::Task<T> task)
{
    Promise<T> promise;
    Future<T> result = promise.future();
    detail::settleFromTask<T>(std::move(promise), std::move(task));
    return result;
}

} // namespace korvo
