#pragma once
// The desktop browser sign-in: the authorization-code flow with PKCE against
// the user pool's hosted sign-in, redirecting to a loopback port.

#include "features/auth/data/authtokens.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace korvo {

class DesktopIdpAuthenticator {
public:
    virtual ~DesktopIdpAuthenticator() = default;
    // Signs in through the external browser with the identity provider
    // `identityProviderName`; `discoveryUrl` is the pool's OpenID discovery
    // document. Fails with AuthException.
    virtual QCoro::Task<AuthTokens> signIn(QString discoveryUrl, QString identityProviderName,
                                           std::optional<QString> loginHint) = 0;
};

} // namespace korvo
