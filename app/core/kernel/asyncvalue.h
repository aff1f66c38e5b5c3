#pragma once
// The state of an asynchronous provider as one value: loading, data or error.
// A reload keeps the previous data (and error) visible while it runs, and a
// failed reload keeps the previous data beside the error, so screens can keep
// showing what they had.

#include "core/errors/stacktrace.h"

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace korvo {

template<typename T>
class AsyncValue {
public:
    // The stored value type; `void` providers store std::monostate.
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    AsyncValue() = default; // loading, nothing yet

    [[nodiscard]] static AsyncValue loading() { return {}; }
    [[nodiscard]] static AsyncValue data(Stored value)
    {
        AsyncValue v;
        v.m_value.emplace(std::move(value));
        v.m_loading = false;
        return v;
    }
    [[nodiscard]] static AsyncValue error(std::exception_ptr error, StackTrace stack = {})
    {
        AsyncValue v;
        v.m_error = std::move(error);
        v.m_stack = std::move(stack);
        v.m_loading = false;
        return v;
    }

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasValue() const { return m_value.has_value(); }
    [[nodiscard]] bool hasError() const { return m_error != nullptr; }
    // Loading again after an invalidation or refresh, earlier data or error kept.
    [[nodiscard]] bool isRefreshing() const { return m_loading && !m_reloading && (hasValue() || hasError()); }
    // Loading again because something it watches changed, earlier data or error kept.
    [[nodiscard]] bool isReloading() const { return m_loading && m_reloading; }

    // The data; rethrows the error when there is no data, and throws
    // std::logic_error while the first load runs.
    [[nodiscard]] const Stored &value() const
    {
        if (m_value)
            return *m_value;
        if (m_error)
            std::rethrow_exception(m_error);
        throw std::logic_error("AsyncValue has no value yet");
    }
    [[nodiscard]] const Stored *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    [[nodiscard]] std::exception_ptr error() const { return m_error; }
    [[nodiscard]] const StackTrace &stackTrace() const { return m_stack; }

    // This value as the start of a reload: loading, with its data and error kept.
    [[nodiscard]] AsyncValue asLoading(bool reloading) const
    {
        AsyncValue v = *this;
        v.m_loading = true;
        v.m_reloading = reloading;
        return v;
    }
    // A failure that keeps the data of `previous`.
    [[nodiscard]] static AsyncValue errorAfter(const AsyncValue &previous, std::exception_ptr error,
                                               StackTrace stack = {})
    {
        AsyncValue v = AsyncValue::error(std::move(error), std::move(stack));
        v.m_value = previous.m_value;
        return v;
    }

    friend bool operator==(const AsyncValue &a, const AsyncValue &b)
        requires std::equality_comparable<Stored>
    {
        return a.m_loading == b.m_loading && a.m_reloading == b.m_reloading && a.m_error == b.m_error
               && a.m_value == b.m_value;
    }

private:
    std::optional<Stored> m_value;
    std::exception_ptr m_error;
    StackTrace m_stack;
    bool m_loading = true;
    bool m_reloading = false;
};

} // namespace korvo
