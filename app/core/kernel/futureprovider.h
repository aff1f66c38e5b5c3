#pragma once
// An asynchronous provider: a coroutine build whose state is an AsyncValue.
// A rebuild shows loading with the previous value kept; the answer of a build
// that a newer one replaced is dropped. An optional retry policy rebuilds it
// after a failure, on the container's timers.

#include "core/kernel/asyncelement.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/ref.h"

#include <chrono>
#include <optional>

namespace korvo {

// Asked after every failed run with the number of automatic retries made so
// far (0 after the first failure) and the failure: a delay rebuilds the
// provider after it, nothing leaves it failed. A build that awaited a watched
// provider which failed gets ProviderDependencyError.
using RetryPolicy = std::function<std::optional<std::chrono::milliseconds>(int retryCount, std::exception_ptr error)>;

namespace detail {

template<typename T>
struct FutureRecipe {
    std::function<QCoro::Task<T>(Ref)> build;
    std::optional<typename AsyncValue<T>::Stored> value; // a fixed value
};

template<typename T>
class FutureProviderElement final : public AsyncElement<T> {
public:
    FutureProviderElement(Graph &graph, const ProviderBase &provider, const FutureRecipe<T> &how,
                          const RetryPolicy &retry)
        : AsyncElement<T>(graph, provider)
        , m_how(how)
        , m_retry(retry)
    {
    }
    [[nodiscard]] bool isFixed() const override { return m_how.value.has_value(); }

    void completeWithValue(typename AsyncValue<T>::Stored value) override
    {
        m_retries = 0;
        AsyncElement<T>::completeWithValue(std::move(value));
    }
    void completeWithError(std::exception_ptr error, StackTrace stack) override
    {
        AsyncElement<T>::completeWithError(error, std::move(stack));
        scheduleRetry(error);
    }

protected:
    void build(const std::shared_ptr<BuildScope> &scope, RebuildReason reason) override
    {
        // Only the rebuild that a retry timer asked for keeps counting.
        if (!std::exchange(m_retryDue, false) || reason == RebuildReason::Dependency)
            m_retries = 0;
        AsyncElement<T>::build(scope, reason);
    }

    void start(const std::shared_ptr<BuildScope> &scope) override
    {
        if (m_how.value) {
            this->setState(AsyncValue<T>::data(*m_how.value));
            return;
        }
        std::optional<QCoro::Task<T>> task;
        try {
            task.emplace(m_how.build(Ref(scope)));
        } catch (...) {
            scheduleRetry(std::current_exception());
            throw;
        }
        driveBuild<T>(scope, std::move(*task));
    }

private:
    void scheduleRetry(const std::exception_ptr &error)
    {
        const std::shared_ptr<BuildScope> scope = this->scope();
        if (!m_retry || !scope || scope->element != this)
            return;
        std::optional<std::chrono::milliseconds> delay;
        Graph::runGuarded([&] { delay = m_retry(m_retries, error); });
        if (!delay)
            return;
        ++m_retries;
        // The handle goes before the time services it came from.
        struct Pending {
            TimeServices time;
            TimerHandle timer;
        };
        auto pending = std::make_shared<Pending>();
        pending->time = Ref(scope).read(clockProvider);
        pending->timer = pending->time.timers->singleShot(
            std::max<qint64>(0, delay->count()), [this, weak = std::weak_ptr<BuildScope>(scope)] {
                const auto current = weak.lock();
                if (!current || current->element != this)
                    return;
                m_retryDue = true;
                this->graph().invalidate(*this);
            });
        scope->onDispose.push_back([pending] { pending->timer.stop(); });
    }

    const FutureRecipe<T> &m_how;
    const RetryPolicy &m_retry;
    int m_retries = 0;
    bool m_retryDue = false;
};

} // namespace detail

template<typename T>
class FutureProvider : public detail::ProviderBase {
public:
    using State = AsyncValue<T>;
    using Result = AsyncValue<T>;
    using ElementType = detail::AsyncElement<T>;
    // A coroutine taking the Ref by value: `[](Ref ref) -> QCoro::Task<T> {...}`.
    using Build = std::function<QCoro::Task<T>(Ref)>;
    static constexpr unsigned char watchMode = detail::WatchValue;

    FutureProvider(QString name, Build build, Lifetime lifetime = AutoDispose, RetryPolicy retry = {})
        : ProviderBase(std::move(name), lifetime)
        , m_recipe{std::move(build), std::nullopt}
        , m_retry(std::move(retry))
    {
    }
    FutureProvider(QString name, Build build, RetryPolicy retry, Lifetime lifetime = AutoDispose)
        : FutureProvider(std::move(name), std::move(build), lifetime, std::move(retry))
    {
    }

    [[nodiscard]] const ProviderBase &target() const { return *this; }
    static Result get(ElementType &element) { return element.get(); }
    // `ref.watch(p.future())`: the value once settled, as a Future.
    [[nodiscard]] detail::FutureOf<T> future() const { return {*this}; }

    [[nodiscard]] std::unique_ptr<detail::Element> createElement(detail::Graph &graph,
                                                                 const void *overrideData) const override
    {
        const auto &how = overrideData ? *static_cast<const detail::FutureRecipe<T> *>(overrideData) : m_recipe;
        return std::make_unique<detail::FutureProviderElement<T>>(graph, *this, how, m_retry);
    }
    [[nodiscard]] const RetryPolicy &retryPolicy() const { return m_retry; }

private:
    detail::FutureRecipe<T> m_recipe;
    RetryPolicy m_retry;
};

template<typename T>
Override overrideWithValue(const FutureProvider<T> &provider, typename AsyncValue<T>::Stored value)
{
    auto payload = std::make_shared<detail::FutureRecipe<T>>();
    payload->value = std::move(value);
    return Override(provider, std::move(payload));
}

template<typename T>
Override overrideWith(const FutureProvider<T> &provider, typename FutureProvider<T>::Build build)
{
    auto payload = std::make_shared<detail::FutureRecipe<T>>();
    payload->build = std::move(build);
    return Override(provider, std::move(payload));
}

} // namespace korvo
