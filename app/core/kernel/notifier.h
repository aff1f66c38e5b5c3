#pragma once
// A notifier: state plus the methods that change it. build() makes the first
// state and runs again when something it watches changes; setState() tells
// listeners and watchers when the new state differs.

#include "core/kernel/kernelerrors.h"
#include "core/kernel/notifiercore.h"
#include "core/kernel/valueelement.h"

namespace korvo {

template<typename S>
class Notifier : public detail::NotifierCore {
public:
    using ValueType = S;

    [[nodiscard]] virtual S build() = 0;
    // The current state; rethrows the error of a failed build.
    [[nodiscard]] const S &state() const
    {
        if (!m_element)
            throw ProviderDisposedError(QStringLiteral("a notifier's state was read after its provider was disposed"));
        return m_element->get();
    }

protected:
    // Ignored once the provider is disposed.
    void setState(S next)
    {
        if (m_element)
            m_element->setValue(std::move(next));
    }

private:
    template<typename N>
    friend class detail::NotifierElement;
    detail::ValueElement<S> *m_element = nullptr;
};

namespace detail {

template<typename N>
class NotifierElement final : public ValueElement<typename N::ValueType> {
public:
    using Create = std::function<std::unique_ptr<N>()>;
    NotifierElement(Graph &graph, const ProviderBase &provider, const Create &create)
        : ValueElement<typename N::ValueType>(graph, provider)
        , m_create(create)
    {
    }
    ~NotifierElement() override
    {
        if (m_notifier) {
            m_notifier->m_element = nullptr;
            m_notifier->markGone();
        }
    }
    [[nodiscard]] N &notifier()
    {
        if (!m_notifier)
            (void)this->get(); // rethrows why it could not be made
        return *m_notifier;
    }

protected:
    typename N::ValueType compute(const std::shared_ptr<BuildScope> &scope) override
    {
        if (!m_notifier) {
            m_notifier = std::shared_ptr<N>(m_create());
            m_notifier->m_element = this;
        }
        m_notifier->startBuild(scope);
        return m_notifier->build();
    }

private:
    const Create &m_create;
    std::shared_ptr<N> m_notifier;
};

} // namespace detail

template<typename N>
class NotifierProvider : public detail::ProviderBase {
public:
    using NotifierType = N;
    using State = typename N::ValueType;
    using Result = State;
    using ElementType = detail::NotifierElement<N>;
    using Create = std::function<std::unique_ptr<N>()>;
    static constexpr unsigned char watchMode = detail::WatchValue;

    explicit NotifierProvider(QString name, Lifetime lifetime = AutoDispose)
        requires std::default_initializable<N>
        : NotifierProvider(std::move(name), Create([] { return std::make_unique<N>(); }), lifetime)
    {
    }
    NotifierProvider(QString name, Create create, Lifetime lifetime = AutoDispose)
        : ProviderBase(std::move(name), lifetime)
        , m_create(std::move(create))
    {
    }

    [[nodiscard]] const ProviderBase &target() const { return *this; }
    static Result get(ElementType &element) { return element.get(); }
    [[nodiscard]] detail::NotifierOf<NotifierProvider> notifier() const { return {*this}; }

    [[nodiscard]] std::unique_ptr<detail::Element> createElement(detail::Graph &graph,
                                                                 const void *overrideData) const override
    {
        const Create &create = overrideData ? *static_cast<const Create *>(overrideData) : m_create;
        return std::make_unique<ElementType>(graph, *this, create);
    }

private:
    Create m_create;
};

// Makes the notifier with `create` (a test double deriving from N, say).
template<typename N>
Override overrideWith(const NotifierProvider<N> &provider, typename NotifierProvider<N>::Create create)
{
    return Override(provider, std::make_shared<typename NotifierProvider<N>::Create>(std::move(create)));
}

} // namespace korvo
