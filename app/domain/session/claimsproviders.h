#pragma once
// The claims that features gate on. While a staff member views the app as
// another user, those are the viewed user's claims, so every feature follows
// view-as without knowing of it.

#include "core/kernel/providers.h"
#include "domain/entities/flclaims.h"

#include <optional>

namespace korvo {

// The signed-in user's own claims; none unless the session is Authenticated.
// The sign-in feature provides it at start-up; there is no default.
extern const Provider<std::optional<FlClaims>> realClaimsProvider;

// The viewed user's claims while a view-as session carries them, else the
// signed-in user's own; none when signed out.
extern const Provider<std::optional<FlClaims>> flClaimsProvider;

// True only when the signed-in user themself (not a user viewed as) is a
// super admin.
extern const Provider<bool> realSuperAdminProvider;

} // namespace korvo
