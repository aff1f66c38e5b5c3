#pragma once
// What every notifier has, whatever its state: the Ref of its current build
// and a guard that tells a suspended method whether the notifier still lives.

#include "core/kernel/ref.h"

namespace korvo {

namespace detail {
class NotifierCore;

// Shared by a notifier and the guards its methods hold.
struct NotifierLife {
    quint64 calls = 0; // counts guardLatest() calls and builds
    bool gone = false; // the provider was disposed
};
} // namespace detail

// What a notifier's coroutine method takes before its first co_await: it holds
// the notifier alive for the method's whole run and tells, after each
// co_await, whether the answer still counts.
class AliveGuard {
public:
    AliveGuard(std::shared_ptr<const detail::NotifierCore> owner, std::shared_ptr<const detail::NotifierLife> life,
               quint64 call)
        : m_owner(std::move(owner))
        , m_life(std::move(life))
        , m_call(call)
    {
    }
    // False once the provider was disposed; for guardLatest() also once a
    // newer such call or a rebuild started.
    [[nodiscard]] bool alive() const { return !m_life->gone && (m_call == 0 || m_call == m_life->calls); }
    [[nodiscard]] bool stale() const { return !alive(); }
    explicit operator bool() const { return alive(); }

private:
    std::shared_ptr<const detail::NotifierCore> m_owner;
    std::shared_ptr<const detail::NotifierLife> m_life;
    quint64 m_call;
};

namespace detail {

template<typename N>
class NotifierElement;
template<typename N>
class AsyncNotifierElement;

// The notifier object is created on first use and kept across rebuilds; it is
// destroyed when its provider is disposed.
class NotifierCore : public std::enable_shared_from_this<NotifierCore> {
public:
    NotifierCore() = default;
    virtual ~NotifierCore() { m_life->gone = true; }
    NotifierCore(const NotifierCore &) = delete;
    NotifierCore &operator=(const NotifierCore &) = delete;

    // Take it before the first co_await of a coroutine method; stale once the
    // provider is disposed.
    [[nodiscard]] AliveGuard guard() const { return AliveGuard(weak_from_this().lock(), m_life, 0); }
    // Like guard(), and also stale once a newer guardLatest() or a rebuild
    // started: for loads whose older answers must not overwrite newer ones.
    // It overtakes a running async build too, whose answer is then dropped.
    [[nodiscard]] AliveGuard guardLatest() const { return AliveGuard(weak_from_this().lock(), m_life, ++m_life->calls); }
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

    // A build starts: it overtakes running guardLatest() calls.
    void startBuild(std::shared_ptr<BuildScope> scope)
    {
        m_scope = std::move(scope);
        ++m_life->calls;
    }
    // Whether the running build's answer still counts: no guardLatest() call
    // or rebuild started since.
    [[nodiscard]] std::function<bool()> buildStillCounts() const
    {
        return [life = std::shared_ptr<const NotifierLife>(m_life), call = m_life->calls] {
            return life->calls == call;
        };
    }
    void markGone() { m_life->gone = true; }

    std::shared_ptr<BuildScope> m_scope;
    std::shared_ptr<NotifierLife> m_life = std::make_shared<NotifierLife>();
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
