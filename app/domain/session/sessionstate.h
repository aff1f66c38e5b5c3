#pragma once
// The session's state as the app shell reads it: restoring (loading), a
// failure, or the signed-in or signed-out state. The sign-in feature provides
// it at start-up (features/auth/state/sessionoverrides.h) from its session
// notifier, so that the shell links none of the sign-in feature.

#include "core/kernel/providers.h"
#include "domain/entities/authstate.h"

#include <QCoroTask>

#include <functional>

namespace korvo {

extern const Provider<AsyncValue<AuthState>> sessionStateProvider;

// The user's own sign-out (it also clears a beta-access denial), for screens
// outside the sign-in feature. Provided by the sign-in feature at start-up.
using SessionSignOut = std::function<QCoro::Task<>()>;
extern const Provider<SessionSignOut> sessionSignOutProvider;

} // namespace korvo
