#pragma once
// A plain provider: a value computed by a synchronous build. A build that
// throws leaves an error state that every read rethrows.

#include "core/kernel/kernelerrors.h"
#include "core/kernel/ref.h"
#include "core/kernel/valueelement.h"

namespace korvo {

namespace detail {

// How a provider builds: its own recipe or an override's. Elements point at it
// (never copy it), so a build's captures live as long as the provider or the
// container's overrides, not just the element.
template<typename T>
struct ProviderRecipe {
    std::function<T(Ref &)> build;
    bool fixed = false;
};

template<typename T>
class ProviderElement final : public ValueElement<T> {
public:
    ProviderElement(Graph &graph, const ProviderBase &provider, const ProviderRecipe<T> &how)
        : ValueElement<T>(graph, provider)
        , m_how(how)
    {
    }
    [[nodiscard]] bool isFixed() const override { return m_how.fixed; }

protected:
    T compute(const std::shared_ptr<BuildScope> &scope) override
    {
        Ref ref(scope);
        return m_how.build(ref);
    }

private:
    const ProviderRecipe<T> &m_how;
};

} // namespace detail

template<typename T>
class Provider : public detail::ProviderBase {
public:
    using State = T;
    using Result = T;
    using ElementType = detail::ValueElement<T>;
    using Build = std::function<T(Ref &)>;
    static constexpr unsigned char watchMode = detail::WatchValue;

    Provider(QString name, Build build, Lifetime lifetime = AutoDispose)
        : ProviderBase(std::move(name), lifetime)
        , m_recipe{std::move(build), false}
    {
    }

    [[nodiscard]] const ProviderBase &target() const { return *this; }
    static Result get(ElementType &element) { return element.get(); }

    [[nodiscard]] std::unique_ptr<detail::Element> createElement(detail::Graph &graph,
                                                                 const void *overrideData) const override
    {
        const auto &how = overrideData ? *static_cast<const detail::ProviderRecipe<T> *>(overrideData) : m_recipe;
        return std::make_unique<detail::ProviderElement<T>>(graph, *this, how);
    }

private:
    detail::ProviderRecipe<T> m_recipe;
};

// A provider with no usable default: reading it fails with UnimplementedError
// carrying `message` until the container overrides it.
template<typename T>
Provider<T> unimplementedProvider(QString name, QString message, Lifetime lifetime = AutoDispose)
{
    return Provider<T>(
        std::move(name), [message = std::move(message)](Ref &) -> T { throw UnimplementedError(message); }, lifetime);
}

// Fixes the provider's value for the container's whole run.
template<typename T>
Override overrideWithValue(const Provider<T> &provider, T value)
{
    auto payload = std::make_shared<detail::ProviderRecipe<T>>();
    payload->build = [value = std::move(value)](Ref &) { return value; };
    payload->fixed = true;
    return Override(provider, std::move(payload));
}

// Replaces the build; it may watch other providers and rebuilds when they change.
template<typename T>
Override overrideWith(const Provider<T> &provider, typename Provider<T>::Build build)
{
    auto payload = std::make_shared<detail::ProviderRecipe<T>>();
    payload->build = std::move(build);
    return Override(provider, std::move(payload));
}

} // namespace korvo
