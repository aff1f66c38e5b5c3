#pragma once
// The session: one of five states, the value of the session provider.

#include "core/network/appexception.h"
#include "domain/entities/flclaims.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace korvo {

// A sign-in flow is running.
struct AuthLoading {
    bool operator==(const AuthLoading &) const = default;
};

// Signed out. `isExplicit` is true only after the user's own sign-out; the
// router then forgets where the user was. `reason` says why the app signed a
// session out by itself (`expired`: the backend no longer accepted it), for
// the sign-in screen to tell the user.
struct Unauthenticated {
    bool isExplicit = false;
    std::optional<AuthFailureReason> reason = std::nullopt;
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
