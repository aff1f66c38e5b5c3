#pragma once
// An async value's data passed through a pure function, its loading state,
// reload and error kept as they are: how a screen's state provider turns
// what its providers load into what the screen shows.

#include "core/kernel/asyncvalue.h"

#include <functional>
#include <type_traits>

namespace korvo {

template<typename T, typename F>
[[nodiscard]] auto mapAsync(const AsyncValue<T> &value, F &&f)
    -> AsyncValue<std::invoke_result_t<F &, const typename AsyncValue<T>::Stored &>>
{
    using U = std::invoke_result_t<F &, const typename AsyncValue<T>::Stored &>;
    AsyncValue<U> out; // loading, nothing yet
    if (const auto *data = value.valueOrNull())
        out = AsyncValue<U>::data(std::invoke(f, *data));
    if (value.hasError())
        out = AsyncValue<U>::errorAfter(out, value.error(), value.stackTrace());
    if (value.isLoading())
        out = out.asLoading(value.isReloading());
    return out;
}

} // namespace korvo
