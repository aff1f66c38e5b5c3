/*
 * Joins a state built by a coroutine to an object whose methods can change it. The provider's
 * element makes the notifier on its first build, then on each build calls the notifier's coroutine
 * and hands the task to driveBuild. The state lives in the element, not in the notifier: state()
 * and setState() reach it through m_element. The element's destructor clears that link, so a
 * notifier that outlives its provider is cut off instead of pointing at a destroyed element.
 */
#pragma once
// An async notifier: a notifier whose build is a coroutine and whose state is
// an AsyncValue, with methods that set loading, data or error states.

#include "core/kernel/asyncelement.h"
#include "core/kernel/notifiercore.h"

namespace korvo {

template<typename S>
class AsyncNotifier : public detail::NotifierCore {
public:
    using ValueType = S;

    [[nodiscard]] virtual QCoro::Task<S> build() = 0;
    [[nodiscard]] const AsyncValue<S> &state() const
    {
        if (!m_element)
            throw ProviderDisposedError(QStringLiteral("a notifier's state was read after its provider was disposed"));
        return m_element->get();
    }

protected:
    // Ignored once the provider is disposed.
    void setState(AsyncValue<S> next)
    {
        if (m_element)
            m_element->setState(std::move(next));
    }

private:
    template<typename N>
    friend class detail::AsyncNotifierElement;
    // Borrowed, not owned: set by the element before the first build() and nulled by its
    // destructor.
    detail::AsyncElement<S> *m_element = nullptr;
};

namespace detail {

// Keeps the notifier object alive until its build coroutine ends, even when
// the provider is disposed meanwhile.
template<typename S>
QCoro::Task<S> keepWhileBuilding(std::shared_ptr<void> owner, QCoro::Task<S> task)
{
    // `owner` is never read. Being a by-value parameter it moves into the coroutine frame, and
    // holding it there is its whole use; taken by reference it would not keep the notifier alive.
    if constexpr (std::is_void_v<S>)
        co_await task;
    else
        co_return co_await task;
}

template<typename N>
class AsyncNotifierElement final : public AsyncElement<typename N::ValueType> {
public:
    using Create = std::function<std::unique_ptr<N>()>;
    AsyncNotifierElement(Graph &graph, const ProviderBase &provider, const Create &create)
        : AsyncElement<typename N::ValueType>(graph, provider)
        , m_create(create)
    {
    }
    ~AsyncNotifierElement() override
    {
        // Null when no build got as far as making the notifier. A running build coroutine may
        // still own the object, so the link is cut here: from then on its setState() does nothing
        // and its state() throws.
        if (m_notifier) {
            m_notifier->m_element = nullptr;
            m_notifier->markGone();
        }
    }
    [[nodiscard]] N &notifier()
    {
        if (!m_notifier)
            (void)this->get().value(); // rethrows why it could not be made
        return *m_notifier;
    }

protected:
    void start(const std::shared_ptr<BuildScope> &scope) override
    {
        using S = typename N::ValueType;
        // Made once per element and kept across rebuilds, so a first build and two rebuilds call
        // build() three times on the same object and its fields carry over. If m_create throws,
        // m_notifier stays null and the next start tries again.
        if (!m_notifier) {
            m_notifier = std::shared_ptr<N>(m_create());
            m_notifier->m_element = this;
        }
        m_notifier->startBuild(scope);
        // QCoro tasks start eagerly, so build() runs to its first suspension inside this call.
        // m_element and the new scope must therefore be in place before it.
        QCoro::Task<S> task = m_notifier->build();
        // Counted from here, so guards the build takes itself do not drop its answer.
        auto stillCounts = m_notifier->buildStillCounts();
        driveBuild<S>(scope, keepWhileBuilding<S>(m_notifier, std::move(task)), std::move(stillCounts));
    }

private:
    // Refers to the provider's own function or to an override's payload, so whichever it is must
    // outlive the element.
    const Create &m_create;
    std::shared_ptr<N> m_notifier;
};

} // namespace detail

template<typename N>
class AsyncNotifierProvider : public detail::ProviderBase {
public:
    using NotifierType = N;
    using State = AsyncValue<typename N::ValueType>;
    using Result = State;
    using ElementType = detail::AsyncNotifierElement<N>;
    using Create = std::function<std::unique_ptr<N>()>;
    static constexpr unsigned char watchMode = detail::WatchValue;

    explicit AsyncNotifierProvider(QString name, Lifetime lifetime = AutoDispose)
        requires std::default_initializable<N>
        : AsyncNotifierProvider(std::move(name), Create([] { return std::make_unique<N>(); }), lifetime)
    {
    }
    AsyncNotifierProvider(QString name, Create create, Lifetime lifetime = AutoDispose)
        : ProviderBase(std::move(name), lifetime)
        , m_create(std::move(create))
    {
    }

    [[nodiscard]] const ProviderBase &target() const { return *this; }
    static Result get(ElementType &element) { return element.get(); }
    [[nodiscard]] detail::NotifierOf<AsyncNotifierProvider> notifier() const { return {*this}; }
    [[nodiscard]] detail::FutureOf<typename N::ValueType> future() const { return {*this}; }

    [[nodiscard]] std::unique_ptr<detail::Element> createElement(detail::Graph &graph,
                                                                 const void *overrideData) const override
    {
        // The untyped pointer is the Create that overrideWith stored, so the cast must name
        // exactly that type; null means there is no override.
        const Create &create = overrideData ? *static_cast<const Create *>(overrideData) : m_create;
        return std::make_unique<ElementType>(graph, *this, create);
    }

private:
    Create m_create;
};

template<typename N>
Override overrideWith(const AsyncNotifierProvider<N> &provider, typename AsyncNotifierProvider<N>::Create create)
{
    return Override(provider, std::make_shared<typename AsyncNotifierProvider<N>::Create>(std::move(create)));
}

} // namespace korvo
