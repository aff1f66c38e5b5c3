#pragma once
// The typed state of synchronous providers and notifiers: a value, or the
// error their build threw (which a read rethrows).

#include "core/kernel/graph.h"

#include <concepts>
#include <optional>
#include <stdexcept>

namespace korvo::detail {

// States without == count as changed on every update.
template<typename T>
bool sameState(const T &a, const T &b)
{
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

template<typename T>
class ValueElement : public Element {
public:
    using Element::Element;

    // The value, or null while the state is an error.
    [[nodiscard]] const T *current() const { return m_error || !m_value ? nullptr : &*m_value; }
    [[nodiscard]] std::exception_ptr failure() const { return m_error; }
    [[nodiscard]] const T &get() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error(provider().name().toStdString() + " has no state yet");
        return *m_value;
    }
    // A new value from outside the build; tells everyone when it differs.
    void setValue(T value)
    {
        if (isBuilding()) {
            m_value = std::move(value);
            m_error = nullptr;
            return;
        }
        const bool hadValue = m_value && !m_error;
        std::optional<T> previous = std::exchange(m_value, std::move(value));
        m_error = nullptr;
        if (hadValue && sameState(*previous, *m_value))
            return;
        const T next = *m_value;
        notify(hadValue ? &*previous : nullptr, &next, nullptr, WatchValue);
    }

protected:
    virtual T compute(const std::shared_ptr<BuildScope> &scope) = 0;

    void build(const std::shared_ptr<BuildScope> &scope, RebuildReason) override
    {
        // The old state stays readable during the build (a notifier may use it).
        m_previous = m_value;
        m_previousError = m_error;
        try {
            T value = compute(scope);
            m_value = std::move(value);
            m_error = nullptr;
        } catch (...) {
            m_value.reset();
            m_error = std::current_exception();
        }
    }

    void afterBuild() override
    {
        auto previous = std::exchange(m_previous, std::nullopt);
        const auto previousError = std::exchange(m_previousError, nullptr);
        if (!std::exchange(m_everBuilt, true))
            return;
        if (m_error) {
            if (m_error != previousError)
                notify(nullptr, nullptr, m_error, WatchValue);
            return;
        }
        const bool hadValue = previous && !previousError;
        if (hadValue && sameState(*previous, *m_value))
            return;
        const T next = *m_value;
        notify(hadValue ? &*previous : nullptr, &next, nullptr, WatchValue);
    }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::optional<T> m_previous;
    std::exception_ptr m_previousError;
    bool m_everBuilt = false;
};

} // namespace korvo::detail
