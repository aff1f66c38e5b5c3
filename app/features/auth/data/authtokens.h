#pragma once
// The token set of one native sign-in or refresh.

#include <QDateTime>
#include <QString>

namespace korvo {

struct AuthTokens {
    // The ID token (a JWT); never empty in a stored set.
    QString idToken;
    // Empty when the identity provider gave none.
    QString accessToken;
    QString refreshToken;
    // End of validity: UTC or local time, as the sign-in path gives it.
    QDateTime expiresAt;

    bool operator==(const AuthTokens &) const = default;
};

} // namespace korvo
