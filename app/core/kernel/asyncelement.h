#pragma once
// The typed state of asynchronous providers (future, stream, async notifier):
// one AsyncValue, answers of replaced builds dropped, and a Future for those
// who await the next settled value.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/future.h"
#include "core/kernel/kernelerrors.h"
#include "core/kernel/nextturn.h"
#include "core/kernel/valueelement.h"

namespace korvo::detail {

template<typename T>
class AsyncElement : public Element {
public:
    using Value = AsyncValue<T>;
    using Stored = typename Value::Stored;
    using Element::Element;

    [[nodiscard]] const Value *current() const { return &m_state; }
    [[nodiscard]] std::exception_ptr failure() const { return nullptr; }
    [[nodiscard]] const Value &get() const { return m_state; }

    void setState(Value next)
    {
        if (isBuilding()) {
            m_state = std::move(next);
            return;
        }
        const Value previous = std::exchange(m_state, std::move(next));
        publish(previous);
    }
    virtual void completeWithValue(Stored value) { setState(Value::data(std::move(value))); }
    virtual void completeWithError(std::exception_ptr error, StackTrace stack)
    {
        setState(Value::errorAfter(m_state, std::move(error), std::move(stack)));
    }

    // Settled now when the state is, else when the running load ends.
    [[nodiscard]] Future<T> future()
    {
        if (!m_state.isLoading())
            return m_state.hasError() ? Future<T>::failed(m_state.error()) : Future<T>::ready(m_state.value());
        if (!m_pending)
            m_pending.emplace();
        return m_pending->future();
    }

protected:
    // Starts the load; the result comes through setState / complete*.
    virtual void start(const std::shared_ptr<BuildScope> &scope) = 0;
    // Streams: every emission counts as a change, even an equal one.
    bool m_everyEmission = false;

    void build(const std::shared_ptr<BuildScope> &scope, RebuildReason reason) override
    {
        m_previous = m_state;
        m_state = m_everBuilt ? m_state.asLoading(reason == RebuildReason::Dependency) : Value::loading();
        try {
            start(scope);
        } catch (...) {
            m_state = Value::errorAfter(m_state, std::current_exception(), captureStackTrace());
        }
    }

    void afterBuild() override
    {
        const auto previous = std::exchange(m_previous, std::nullopt);
        if (!std::exchange(m_everBuilt, true)) {
            settlePending();
            return;
        }
        publish(*previous);
    }

    void disposed() override
    {
        if (!m_pending)
            return;
        nextTurn(nullptr, [promise = *m_pending, name = provider().name()]() mutable {
            promise.setError(std::make_exception_ptr(ProviderDisposedError(QStringLiteral("%1 was disposed before it settled").arg(name))));
        });
        m_pending.reset();
    }

private:
    void publish(const Value &previous)
    {
        const bool settled = !m_state.isLoading();
        const bool valueChanged = (settled && m_everyEmission) || !sameState(previous, m_state);
        // Watchers of the future rebuild when a new load starts or a settled
        // value is replaced directly; the end of a load settles their future.
        const bool futureChanged = !previous.isLoading() && (!settled || valueChanged);
        const unsigned char modes = (valueChanged ? WatchValue : 0) | (futureChanged ? WatchFuture : 0);
        if (modes != 0) {
            const Value next = m_state;
            notify(&previous, &next, nullptr, modes, valueChanged);
        }
        settlePending();
    }

    void settlePending()
    {
        if (!m_pending || m_state.isLoading())
            return;
        auto promise = std::move(*m_pending);
        m_pending.reset();
        if (m_state.hasError())
            promise.setError(m_state.error());
        else
            promise.setValue(m_state.value());
    }

    Value m_state;
    std::optional<Value> m_previous;
    std::optional<Promise<T>> m_pending;
    bool m_everBuilt = false;
};

// Runs a build's task to its end and hands the result to the element, unless
// a newer build or disposal replaced that build meanwhile, or `stillCounts`
// (when given) says something newer overtook it.
template<typename T>
QCoro::Task<> driveBuild(std::shared_ptr<BuildScope> scope, QCoro::Task<T> task,
                         std::function<bool()> stillCounts = {})
{
    std::optional<typename AsyncValue<T>::Stored> value;
    std::exception_ptr error;
    StackTrace stack;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            value.emplace();
        } else {
            value.emplace(co_await task);
        }
    } catch (...) {
        error = std::current_exception();
        stack = captureStackTrace();
    }
    if (!scope->element || (stillCounts && !stillCounts()))
        co_return;
    auto &element = static_cast<AsyncElement<T> &>(*scope->element);
    if (error)
        element.completeWithError(error, std::move(stack));
    else
        element.completeWithValue(std::move(*value));
}

// The pending result of an async provider, for `ref.watch(p.future())`.
template<typename T>
struct FutureOf {
    const ProviderBase &provider;
    using ElementType = AsyncElement<T>;
    using Result = Future<T>;
    static constexpr unsigned char watchMode = WatchFuture;
    [[nodiscard]] const ProviderBase &target() const { return provider; }
    static Result get(ElementType &element) { return element.future(); }
    // For a build that watches it: a failure arrives as ProviderDependencyError.
    static Result getWatched(ElementType &element)
    {
        Future<T> settled = element.future();
        if (settled.isSettled() && !settled.hasError())
            return settled;
        const QString name = element.provider().name();
        if (settled.isSettled())
            return Future<T>::failed(asDependencyFailure(name, settled.error()));
        Promise<T> wrapped;
        settled.whenSettled([wrapped, name](const Future<T> &done) mutable {
            if (done.hasError())
                wrapped.setError(asDependencyFailure(name, done.error()));
            else
                wrapped.setValue(done.value());
        });
        return wrapped.future();
    }
};

} // namespace korvo::detail
