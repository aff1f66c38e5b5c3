#pragma once
// The session: one of five states, the value of the session provider.

#include "domain/entities/flclaims.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <variant>

namespace korvo {

// A sign-in flow is running.
struct AuthLoading {
    bool operator==(const AuthLoading &) const = default;
};

// Signed out. `isExplicit` is true only after the user's own sign-out; the
// router then forgets where the user was.
struct Unauthenticated {
    bool isExplicit = false;
    bool operator==(const Unauthenticated &) const = default;
};

struct Authenticated {
    QString idToken;
    QString refreshToken;
    QDateTime expiresAt;
    QString sub;
    QString email;
    FlClaims claims;

    [[nodiscard]] QStringList entitledSites() const { return claims.entitledSites(); }
    bool operator==(const Authenticated &) const = default;
};

// The identity provider wants a new password before the first sign-in ends.
struct NewPasswordRequired {
    bool operator==(const NewPasswordRequired &) const = default;
};

// A passkey sign-in waits for an authenticator code.
struct PasskeyTotpRequired {
    bool operator==(const PasskeyTotpRequired &) const = default;
};

using AuthState = std::variant<AuthLoading, Unauthenticated, Authenticated, NewPasswordRequired, PasskeyTotpRequired>;

[[nodiscard]] bool isAuthenticated(const AuthState &state);
// The signed-in session, or null for every other state (and for null).
[[nodiscard]] const Authenticated *asAuthenticated(const AuthState &state);
[[nodiscard]] const Authenticated *asAuthenticated(const AuthState *state);

} // namespace korvo
