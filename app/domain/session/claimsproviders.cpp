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
        if (acting && acting->claims)
            return *acting->claims;
        return ref.watch(realClaimsProvider);
    });

} // namespace korvo
