/*
 * Works out the current identity from the view-as session or, without one, from the session's
 * e-mail and subject. Since the sources are watched, the identity is computed again when one
 * changes.
 */
#include "domain/session/effectiveidentity.h"

#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::optional<EffectiveIdentity>> effectiveIdentityProvider(
    u"effectiveIdentityProvider"_s, [](Ref &ref) -> std::optional<EffectiveIdentity> {
        const std::optional<ActingAs> acting = ref.watch(actingAsProvider);
        if (acting)
            return EffectiveIdentity{acting->email, acting->name, acting->username};
        std::optional<QString> email;
        std::optional<QString> subject;
        try {
            email = ref.watch(sessionEmailProvider);
            // The subject is watched only once there is an e-mail; a missing subject becomes an
            // empty user name.
            if (email)
                subject = ref.watch(sessionSubjectProvider);
        } catch (...) {
            return std::nullopt; // no session behind this container
        }
        if (!email)
            return std::nullopt;
        return EffectiveIdentity{*email, std::nullopt, subject.value_or(QString())};
    });

} // namespace korvo
