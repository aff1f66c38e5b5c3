#pragma once
// The small steps that every sign-in flow shares, as plain functions.

#include "domain/entities/authstate.h"
#include "features/auth/data/authtokens.h"

#include <QDateTime>
#include <QString>

#include <exception>

namespace korvo {

// Trimmed and in lower case. Passwords, codes and invitation tokens pass unchanged.
[[nodiscard]] QString normaliseEmail(const QString &email);

// The session of a token set: claims, "cognito:username" (else "sub") and
// "email" from the ID token's payload. Throws FormatException for a
// malformed ID token.
[[nodiscard]] Authenticated authenticatedFrom(const AuthTokens &tokens);

// Renewal is due when `now` is after `expiresAt` minus 60 s.
[[nodiscard]] bool isNearExpiry(const QDateTime &expiresAt, const QDateTime &now);

// The identity provider answered and refused (an AuthException that is not
// about reaching it), as opposed to a failure to reach it.
[[nodiscard]] bool isRefusal(const std::exception_ptr &error);

// The states the sign-in steps set.
[[nodiscard]] AuthState signedOut(bool isExplicit);
[[nodiscard]] AuthState loadingState();
[[nodiscard]] AuthState newPasswordState();
[[nodiscard]] AuthState totpState();

} // namespace korvo
