#pragma once
// The one session of the app: `authProvider` holds it as an asynchronous
// AuthState; loading only while the session is restored at start.

#include "core/kernel/providers.h"
#include "domain/entities/authstate.h"

namespace korvo {

class AuthNotifier : public AsyncNotifier<AuthState> {
public:
    // The first state of the run: nobody is signed in (no session is restored yet).
    [[nodiscard]] QCoro::Task<AuthState> build() override;
};

// Disposed when nobody watches it.
extern const AsyncNotifierProvider<AuthNotifier> authProvider;

} // namespace korvo
