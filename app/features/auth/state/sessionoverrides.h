#pragma once
// What the sign-in feature gives the layers below it, as overrides that
// start-up installs: the session's token source for the shared HTTP clients
// (authTokenControllerProvider), the session's ID token for the live
// connections (sessionIdTokenProvider) with the user's subject
// (sessionSubjectProvider) and e-mail (sessionEmailProvider), the signed-in user's own claims
// (realClaimsProvider), how the session began (signInMethodProvider) and the
// session's state as the app shell reads it (sessionStateProvider) with the
// user's own sign-out (sessionSignOutProvider).
// Tests that run a session install them too.

#include "core/kernel/providers.h"

#include <vector>

namespace korvo {

[[nodiscard]] std::vector<Override> sessionOverrides();

} // namespace korvo
