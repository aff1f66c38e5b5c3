/*
 * Turns a build that pushes values into a provider of AsyncValue<T>. createElement() picks the
 * provider's own recipe or an override's, and the element's start() then publishes the fixed value
 * or calls the build with a Ref and an Emitter. Both handles share one BuildScope, so they stop
 * working together when that scope loses its element. Coroutine builds are wrapped to fit the same
 * signature as plain ones.
 */
#pragma once
// A stream provider: its build gets an Emitter and sends values or errors over
// time (from signals, timers or a coroutine). Every emission reaches the
// listeners, even one equal to the last; an error keeps the last value.

#include "core/kernel/asyncelement.h"
#include "core/kernel/ref.h"

namespace korvo {

// A copyable handle that holds the scope weakly, so a signal handler or timer that keeps an
// emitter does not keep the build's scope alive.
template<typename T>
class Emitter {
public:
    explicit Emitter(std::weak_ptr<detail::BuildScope> scope)
        : m_scope(std::move(scope))
    {
    }
    // Both do nothing once the build that got this emitter was replaced.
    void add(T value) const
    {
        if (auto *element = this->element())
            element->setState(AsyncValue<T>::data(std::move(value)));
    }
    // The default argument is evaluated at each call that omits it, so the trace is taken where
    // the error is reported.
    void addError(std::exception_ptr error, StackTrace stack = captureStackTrace()) const
    {
        if (auto *element = this->element())
            element->completeWithError(std::move(error), std::move(stack));
    }
    [[nodiscard]] bool active() const { return element() != nullptr; }

private:
    // Looked up afresh for each emission, because the element can go away between two of them. The
    // cast relies on the scope belonging to an AsyncElement<T>, as it does for the emitters made
    // in StreamProviderElement::start().
    [[nodiscard]] detail::AsyncElement<T> *element() const
    {
        const auto scope = m_scope.lock();
        return scope && scope->element ? static_cast<detail::AsyncElement<T> *>(scope->element) : nullptr;
    }
    std::weak_ptr<detail::BuildScope> m_scope;
};

namespace detail {

// Runs a coroutine stream build; an escaping error becomes the stream's error.
template<typename T>
QCoro::Task<> driveStream(Emitter<T> emitter, QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (...) {
        // If the build was replaced while the task was suspended, the emitter finds no element and
        // the late error is dropped.
        emitter.addError(std::current_exception());
    }
}

template<typename T>
using StreamBuild = std::function<void(Ref &, Emitter<T>)>;

// Accepts `void(Ref &, Emitter<T>)` or a coroutine `QCoro::Task<>(Ref, Emitter<T>)`.
template<typename T, typename F>
StreamBuild<T> toStreamBuild(F build)
{
    // Chosen at compile time from the build's return type: only one returning QCoro::Task<> takes
    // the coroutine branch.
    if constexpr (std::is_same_v<std::invoke_result_t<F &, Ref &, Emitter<T>>, QCoro::Task<>>) {
        return [build = std::move(build)](Ref &ref, Emitter<T> emitter) {
            // The coroutine gets its own copy of the Ref, since the one passed in is a local of
            // start() and is gone after the first suspension.
            driveStream<T>(emitter, build(Ref(ref), emitter));
        };
    } else {
        return StreamBuild<T>(std::move(build));
    }
}

// Either a build or a fixed value. When value is set, start() never calls build, which may then be
// empty.
template<typename T>
struct StreamRecipe {
    StreamBuild<T> build;
    std::optional<T> value; // a fixed value
};

template<typename T>
class StreamProviderElement final : public AsyncElement<T> {
public:
    StreamProviderElement(Graph &graph, const ProviderBase &provider, const StreamRecipe<T> &how)
        : AsyncElement<T>(graph, provider)
        , m_how(how)
    {
        this->m_everyEmission = true;
    }
    [[nodiscard]] bool isFixed() const override { return m_how.value.has_value(); }

protected:
    void start(const std::shared_ptr<BuildScope> &scope) override
    {
        // Must come before the build call: overrideWithValue() leaves build empty, and calling an
        // empty std::function throws.
        if (m_how.value) {
            this->setState(AsyncValue<T>::data(*m_how.value));
            return;
        }
        Ref ref(scope);
        m_how.build(ref, Emitter<T>(scope));
    }

private:
    // A reference, not a copy, so the provider or override payload that owns the recipe must
    // outlive this element.
    const StreamRecipe<T> &m_how;
};

} // namespace detail

// Ref finds its types here: it obtains an untyped element through target(), casts it to
// ElementType and reads it with get().
template<typename T>
class StreamProvider : public detail::ProviderBase {
public:
    using State = AsyncValue<T>;
    using Result = AsyncValue<T>;
    using ElementType = detail::AsyncElement<T>;
    static constexpr unsigned char watchMode = detail::WatchValue;

    template<typename F>
    StreamProvider(QString name, F build, Lifetime lifetime = AutoDispose)
        : ProviderBase(std::move(name), lifetime)
        , m_recipe{detail::toStreamBuild<T>(std::move(build)), std::nullopt}
    {
    }

    [[nodiscard]] const ProviderBase &target() const { return *this; }
    static Result get(ElementType &element) { return element.get(); }
    [[nodiscard]] detail::FutureOf<T> future() const { return {*this}; }

    [[nodiscard]] std::unique_ptr<detail::Element> createElement(detail::Graph &graph,
                                                                 const void *overrideData) const override
    {
        // The untyped pointer must be a StreamRecipe<T> for the same T, which is the payload both
        // override helpers below create.
        const auto &how = overrideData ? *static_cast<const detail::StreamRecipe<T> *>(overrideData) : m_recipe;
        return std::make_unique<detail::StreamProviderElement<T>>(graph, *this, how);
    }

private:
    detail::StreamRecipe<T> m_recipe;
};

template<typename T>
Override overrideWithValue(const StreamProvider<T> &provider, T value)
{
    auto payload = std::make_shared<detail::StreamRecipe<T>>();
    payload->value = std::move(value);
    return Override(provider, std::move(payload));
}

// Leaves value unset, so the element is not fixed and start() runs the replacement build.
template<typename T, typename F>
Override overrideWith(const StreamProvider<T> &provider, F build)
{
    auto payload = std::make_shared<detail::StreamRecipe<T>>();
    payload->build = detail::toStreamBuild<T>(std::move(build));
    return Override(provider, std::move(payload));
}

} // namespace korvo
