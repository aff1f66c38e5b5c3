#pragma once
// The view-as step of the HTTP clients: names the viewed user in
// "X-Acting-As" unless the request is actor-only, and ends the session when
// the server reports it expired. Actor-only requests (actorOnlyOptions in
// core/network/requestoptions.h) go without it.

#include "core/kernel/providers.h"
#include "core/network/interceptor.h"
#include "domain/session/actingas.h"

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

using ActingAsSessionHook = std::function<std::optional<ActingAs>()>;
using ActingAsExpiryHook = std::function<void()>;

[[nodiscard]] std::shared_ptr<Interceptor> actingAsInterceptor(ActingAsSessionHook session, ActingAsExpiryHook expired);

// The step on the app's view-as session (actingAsProvider) while the provider
// that `ref` builds is alive; nothing once it is gone.
[[nodiscard]] std::shared_ptr<Interceptor> actingAsInterceptorFor(const Ref &ref);

// The shared clients' view-as step (actingAsStepProvider), installed at start-up.
[[nodiscard]] Override actingAsStepOverride();

} // namespace korvo
