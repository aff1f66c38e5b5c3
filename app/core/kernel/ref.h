#pragma once
// What a build (or a notifier) uses to reach other providers. Ref is a cheap
// copyable handle: coroutine builds take it by value and check mounted()
// after each co_await, since a newer build or disposal may have replaced them.

#include "core/kernel/graph.h"

#include <concepts>
#include <type_traits>

namespace korvo {

// Keeps an auto-dispose provider alive until closed or destroyed; a rebuild of
// the provider closes every link of the old build.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    explicit KeepAliveLink(std::weak_ptr<detail::BuildScope> scope);
    KeepAliveLink(KeepAliveLink &&other) noexcept;
    KeepAliveLink &operator=(KeepAliveLink &&other) noexcept;
    ~KeepAliveLink();
    void close();

private:
    std::weak_ptr<detail::BuildScope> m_scope;
};

namespace detail {

// Adapts a typed listener, (const S *previous, const S &next) or (const S &next).
template<typename S, typename F>
std::function<void(const void *, const void *)> wrapListener(F fn)
{
    return [fn = std::move(fn)](const void *previous, const void *next) mutable {
        const auto &value = *static_cast<const S *>(next);
        if constexpr (std::is_invocable_v<F &, const S *, const S &>)
            fn(static_cast<const S *>(previous), value);
        else
            fn(value);
    };
}

template<typename L>
std::shared_ptr<ListenerNode> subscribe(Graph &graph, const L &source,
                                        std::function<void(const void *, const void *)> onChange,
                                        std::function<void(std::exception_ptr)> onError, bool fireImmediately)
{
    auto &element = static_cast<typename L::ElementType &>(graph.obtain(source.target()));
    graph.ensureBuilt(element);
    auto node = graph.listen(element, std::move(onChange), std::move(onError));
    if (fireImmediately) {
        if (const auto *current = element.current()) {
            const auto snapshot = *current;
            Graph::runGuarded([&] { node->onChange(nullptr, &snapshot); });
        } else if (node->onError && element.failure()) {
            Graph::runGuarded([&] { node->onError(element.failure()); });
        }
    }
    return node;
}

} // namespace detail

class Ref {
public:
    explicit Ref(std::shared_ptr<detail::BuildScope> scope);

    // False once a newer build replaced this one or the provider was disposed.
    [[nodiscard]] bool mounted() const { return m_scope && m_scope->element; }

    // The current value; this provider rebuilds when it changes.
    template<typename L>
    typename L::Result watch(const L &source) const
    {
        auto &graph = this->graph();
        auto &element = graph.obtain(source.target());
        graph.watch(self(), element, L::watchMode);
        if constexpr (requires(typename L::ElementType &e) { L::getWatched(e); })
            return L::getWatched(static_cast<typename L::ElementType &>(element));
        else
            return L::get(static_cast<typename L::ElementType &>(element));
    }
    // The current value, without subscribing.
    template<typename L>
    typename L::Result read(const L &source) const
    {
        auto &graph = this->graph();
        auto &element = graph.obtain(source.target());
        graph.ensureBuilt(element);
        graph.noteRead(element);
        return L::get(static_cast<typename L::ElementType &>(element));
    }
    // Calls `onChange` on each change until this build ends; keeps the source alive.
    template<typename L, typename F>
    void listen(const L &source, F onChange, bool fireImmediately = false) const
    {
        listenTo(source, detail::wrapListener<typename L::State>(std::move(onChange)), {}, fireImmediately);
    }
    template<typename L, typename F, typename G>
        requires std::invocable<G &, std::exception_ptr>
    void listen(const L &source, F onChange, G onError, bool fireImmediately = false) const
    {
        listenTo(source, detail::wrapListener<typename L::State>(std::move(onChange)), std::move(onError),
                 fireImmediately);
    }

    void invalidate(const detail::ProviderBase &provider) const;
    void invalidate(const detail::FamilyBase &family) const;
    void invalidateSelf() const;
    // Runs at the next rebuild or at disposal, newest first; at once when the
    // build is already over.
    void onDispose(std::function<void()> fn) const;
    // The provider lost its last listener / got one back after losing them.
    void onCancel(std::function<void()> fn) const;
    void onResume(std::function<void()> fn) const;
    // Runs when the element goes away for good (disposal), never at a
    // rebuild; at once when it is already gone, dropped when a newer build
    // replaced this one.
    void onRemoved(std::function<void()> fn) const;
    [[nodiscard]] KeepAliveLink keepAlive() const;

private:
    template<typename L>
    void listenTo(const L &source, std::function<void(const void *, const void *)> onChange,
                  std::function<void(std::exception_ptr)> onError, bool fireImmediately) const
    {
        auto node = detail::subscribe(graph(), source, std::move(onChange), std::move(onError), fireImmediately);
        m_scope->listens.push_back(std::move(node));
    }
    void requireMounted() const;
    [[nodiscard]] detail::Graph &graph() const;
    [[nodiscard]] detail::Element &self() const;

    std::shared_ptr<detail::BuildScope> m_scope;
};

} // namespace korvo
