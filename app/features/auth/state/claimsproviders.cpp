/*
 * Derives the claims in force from the session: one provider gives the signed-in user's own, the
 * other puts the claims of an acting-as choice first and falls back on the user's own otherwise.
 */
#include "features/auth/state/claimsproviders.h"

#include "features/admin/state/actingas.h"
#include "features/auth/state/authnotifier.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::optional<FlClaims>> realClaimsProvider(
    u"realClaimsProvider"_s, [](Ref &ref) -> std::optional<FlClaims> {
        const AsyncValue<AuthState> session = ref.watch(authProvider);
        if (const Authenticated *signedIn = asAuthenticated(session.valueOrNull()))
            return signedIn->claims;
        return std::nullopt;
    });

const Provider<std::optional<FlClaims>> flClaimsProvider(
    u"flClaimsProvider"_s, [](Ref &ref) -> std::optional<FlClaims> {
        const std::optional<ActingAs> acting = ref.watch(actingAsProvider);
        // An acting-as entry that carries no claims leaves the user's own in force.
        if (acting && acting->claims)
            return *acting->claims;
        return ref.watch(realClaimsProvider);
    });

} // namespace korvo
