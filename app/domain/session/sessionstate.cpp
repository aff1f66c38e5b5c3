/*
 * Declares the session's state and sign-out as slots without a default, so each needs its override
 * before the first read.
 */
#include "domain/session/sessionstate.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<AsyncValue<AuthState>> sessionStateProvider = unimplementedProvider<AsyncValue<AuthState>>(
    u"sessionStateProvider"_s,
    u"sessionStateProvider must be overridden with the session's state (the sign-in feature's at start-up)."_s);

// KeepAlive holds this provider even when nobody watches it, unlike the state above.
const Provider<SessionSignOut> sessionSignOutProvider = unimplementedProvider<SessionSignOut>(
    u"sessionSignOutProvider"_s,
    u"sessionSignOutProvider must be overridden with the session's sign-out (the sign-in feature's at start-up)."_s,
    KeepAlive);

} // namespace korvo
