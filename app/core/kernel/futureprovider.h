#pragma once
// An asynchronous provider: a coroutine build whose state is an AsyncValue.
// A rebuild shows loading with the previous value kept; the answer of a build
// that a newer one replaced is dropped.

#include "core/kernel/asyncelement.h"
#include "core/kernel/ref.h"

namespace korvo {

namespace detail {

template<typename T>
struct FutureRecipe {
    std::function<QCoro::Task<T>(Ref)> build;
    std::optional<typename AsyncValue<T>::Stored> value; // a fixed value
};

template<typename T>
class FutureProviderElement final : public AsyncElement<T> {
public:
    FutureProviderElement(Graph &graph, const ProviderBase &provider, const FutureRecipe<T> &how)
        : AsyncElement<T>(graph, provider)
        , m_how(how)
    {
    }
    [[nodiscard]] bool isFixed() const override { return m_how.value.has_value(); }

protected:
    void start(const std::shared_ptr<BuildScope> &scope) override
    {
        if (m_how.value) {
            this->setState(AsyncValue<T>::data(*m_how.value));
            return;
        }
        driveBuild<T>(scope, m_how.build(Ref(scope)));
    }

private:
    const FutureRecipe<T> &m_how;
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

    FutureProvider(QString name, Build build, Lifetime lifetime = AutoDispose)
        : ProviderBase(std::move(name), lifetime)
        , m_recipe{std::move(build), std::nullopt}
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
        return std::make_unique<detail::FutureProviderElement<T>>(graph, *this, how);
    }

private:
    detail::FutureRecipe<T> m_recipe;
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
