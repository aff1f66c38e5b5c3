#pragma once
// What the session reaches of the identity provider: password sign-in, the
// new-password challenge of a first sign-in, password reset, token refresh
// and the hand-over to the browser sign-in. CognitoAuthService
// (cognitoauthservice.h) is the one implementation; tests use fakes.

#include "core/kernel/providers.h"
#include "features/auth/data/authtokens.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <variant>

namespace korvo {

// The identity-provider client's user handle (cognitouser.h).
class CognitoUser;

// A first sign-in that waits for a new password: the handle that holds the
// pending challenge and the e-mail it was opened for.
struct CognitoNewPasswordChallenge {
    std::shared_ptr<CognitoUser> user;
    QString email;
};

struct PasswordLoginSuccess {
    AuthTokens tokens;
};

struct PasswordLoginNewPasswordRequired {
    CognitoNewPasswordChallenge challenge;
};

using PasswordLoginResult = std::variant<PasswordLoginSuccess, PasswordLoginNewPasswordRequired>;

enum class PasswordResetResult {
    // Reset done (in the browser build: and signed in).
    ok,
    // Password changed, but the user is not signed in.
    passwordSet,
    // The code is wrong or expired, or the account is unknown.
    codeInvalid,
    // The new password breaks the pool's password policy.
    passwordPolicy,
    failed,
};

// Failures are AuthException with the reasons the session expects; see
// CognitoAuthService for which.
class AuthService {
public:
    virtual ~AuthService() = default;
    virtual QCoro::Task<PasswordLoginResult> loginWithPassword(QString email, QString password) = 0;
    virtual QCoro::Task<AuthTokens> completeNewPassword(CognitoNewPasswordChallenge challenge, QString newPassword) = 0;
    // Never fails: every failure is one of the results.
    virtual QCoro::Task<PasswordResetResult> confirmPasswordReset(QString email, QString code, QString newPassword) = 0;
    // An empty hint counts as none.
    virtual QCoro::Task<AuthTokens> loginWithIdp(QString identityProviderName, QString loginHint) = 0;
    virtual QCoro::Task<AuthTokens> refresh(QString refreshToken) = 0;
    virtual QCoro::Task<> signOut() = 0;
};

inline const auto authServiceProvider = unimplementedProvider<std::shared_ptr<AuthService>>(
    QStringLiteral("authServiceProvider"),
    QStringLiteral("authServiceProvider must be overridden with a concrete AuthService (CognitoAuthService at "
                   "bootstrap, or a fake in tests)."),
    KeepAlive);

} // namespace korvo
