#pragma once
// The session's state as the app shell reads it: restoring (loading), a
// failure, or the signed-in or signed-out state. The sign-in feature provides
// it at start-up (features/auth/state/sessionoverrides.h) from its session
// notifier, so that the shell links none of the sign-in feature.

#include "core/kernel/providers.h"
#include "domain/entities/authstate.h"

namespace korvo {

extern const Provider<AsyncValue<AuthState>> sessionStateProvider;

} // namespace korvo
