#pragma once
// What every notifier has, whatever its state: the Ref of its current build
// and a guard that tells a suspended method whether the notifier still lives.

#include "core/kernel/ref.h"

namespace korvo {

// True while the object that handed it out lives; check it after co_await.
class AliveGuard {
public:
    explicit AliveGuard(std::weak_ptr<const int> token)
        : m_token(std::move(token))
    {
    }
    [[nodiscard]] bool alive() const { return !m_token.expired(); }
    explicit operator bool() const { return alive(); }

private:
    std::weak_ptr<const int> m_token;
};

namespace detail {

template<typename N>
class NotifierElement;
template<typename N>
class AsyncNotifierElement;

// The notifier object is created on first use and kept across rebuilds; it is
// destroyed when its provider is disposed.
class NotifierCore {
public:
    NotifierCore() = default;
    virtual ~NotifierCore() = default;
    NotifierCore(const NotifierCore &) = delete;
    NotifierCore &operator=(const NotifierCore &) = delete;

    // Alive while this object exists; take it before the first co_await of a
    // coroutine method and return when it is false after one.
    [[nodiscard]] AliveGuard guard() const { return AliveGuard(m_alive); }
    // False once the provider was disposed (the object may still run a build).
    [[nodiscard]] bool mounted() const { return m_scope && m_scope->element; }

protected:
    // The Ref of the current build (copy it into coroutines).
    [[nodiscard]] Ref ref() const
    {
        if (!m_scope)
            throw std::logic_error("a notifier's ref is only there once its build has started");
        return Ref(m_scope);
    }

private:
    template<typename N>
    friend class NotifierElement;
    template<typename N>
    friend class AsyncNotifierElement;

    std::shared_ptr<BuildScope> m_scope;
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

// `p.notifier()`: the notifier object itself. Watching it never rebuilds the
// watcher, since the object stays the same for the provider's whole life.
template<typename P>
struct NotifierOf {
    const P &provider;
    using ElementType = typename P::ElementType;
    using Result = typename P::NotifierType &;
    static constexpr unsigned char watchMode = WatchIdentity;
    [[nodiscard]] const ProviderBase &target() const { return provider; }
    static Result get(ElementType &element) { return element.notifier(); }
};

} // namespace detail
} // namespace korvo
