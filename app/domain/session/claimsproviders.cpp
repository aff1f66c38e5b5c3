/*
 * Decides whose claims the features see. flClaimsProvider looks at the view-as session first and
 * at realClaimsProvider after it, while realSuperAdminProvider reads the real claims directly, so
 * viewing another user does not change its answer.
 */
#include "domain/session/claimsproviders.h"

#include "domain/session/actingas.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::optional<FlClaims>> realClaimsProvider = unimplementedProvider<std::optional<FlClaims>>(
    u"realClaimsProvider"_s,
    u"realClaimsProvider must be overridden with the session's claims (the sign-in feature's at start-up)."_s);

const Provider<std::optional<FlClaims>> flClaimsProvider(
    u"flClaimsProvider"_s, [](Ref &ref) -> std::optional<FlClaims> {
        const std::optional<ActingAs> acting = ref.watch(actingAsProvider);
        // A session whose claims pointer is null falls through to the signed-in user's own.
        if (acting && acting->claims)
            return *acting->claims;
        return ref.watch(realClaimsProvider);
    });

const Provider<bool> realSuperAdminProvider(u"realSuperAdminProvider"_s, [](Ref &ref) {
    const std::optional<FlClaims> claims = ref.watch(realClaimsProvider);
    return claims && claims->superAdmin;
});

} // namespace korvo
