#pragma once
// The provider container: holds the live state of every provider used through
// it, applies the overrides it was created with, and is the entry point for
// code outside builds (start-up, view models, tests).

#include "core/kernel/ref.h"

namespace korvo {

// A listener registration; destroying or closing it unsubscribes.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::ListenerNode> node);
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    ~Subscription();
    void close();
    [[nodiscard]] bool isActive() const;

private:
    std::shared_ptr<detail::ListenerNode> m_node;
};

class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<Override> overrides = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The current value; builds it first when new or invalidated. A plain
    // provider whose build failed rethrows the failure.
    template<typename L>
    typename L::Result read(const L &source)
    {
        auto &element = m_graph->obtain(source.target());
        m_graph->ensureBuilt(element);
        m_graph->noteRead(element);
        return L::get(static_cast<typename L::ElementType &>(element));
    }

    // `onChange(const State *previous, const State &next)` or `onChange(next)`
    // on each change; `onError(std::exception_ptr)` when a plain provider's
    // build fails. Keeps the provider alive while the subscription lives.
    template<typename L, typename F>
    [[nodiscard]] Subscription listen(const L &source, F onChange, bool fireImmediately = false)
    {
        return Subscription(detail::subscribe(*m_graph, source,
                                              detail::wrapListener<typename L::State>(std::move(onChange)), {},
                                              fireImmediately));
    }
    template<typename L, typename F, typename G>
        requires std::invocable<G &, std::exception_ptr>
    [[nodiscard]] Subscription listen(const L &source, F onChange, G onError, bool fireImmediately = false)
    {
        return Subscription(detail::subscribe(*m_graph, source,
                                              detail::wrapListener<typename L::State>(std::move(onChange)),
                                              std::move(onError), fireImmediately));
    }

    // Marks it for a rebuild on the next turn (or at its next read).
    void invalidate(const detail::ProviderBase &provider);
    // Every member the family has made so far.
    void invalidate(const detail::FamilyBase &family);
    // Invalidates and reads at once.
    template<typename L>
    typename L::Result refresh(const L &source)
    {
        invalidate(source.target());
        return read(source);
    }
    [[nodiscard]] bool exists(const detail::ProviderBase &provider) const;
    // Disposes every provider, dependents first; later use throws ProviderDisposedError.
    void dispose();
    [[nodiscard]] bool isDisposed() const;

private:
    std::unique_ptr<detail::Graph> m_graph;
};

} // namespace korvo
