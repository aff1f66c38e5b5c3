#pragma once
// The AuthService of the native session: password sign-in by SRP against the
// user pool, the new-password challenge, password-reset confirmation and the
// refresh-token exchange, each mapped to the session's AuthException reasons;
// browser sign-in is handed to the DesktopIdpAuthenticator.

#include "core/kernel/clock.h"
#include "features/auth/data/authservice.h"
#include "features/auth/data/desktopidpauthenticator.h"

#include <QString>

#include <memory>

namespace korvo {

class AppConfig;
class CognitoUserPool;

// Where the user pool lives.
struct CognitoSettings {
    QString poolId;
    QString clientId;
    // The pool's JSON API: "https://cognito-idp.<region>.amazonaws.com/".
    QString endpoint;
    // The pool's token issuer, base of its OpenID discovery document.
    QString issuer;

    // The pool of this build.
    [[nodiscard]] static CognitoSettings fromBuild();
};

class CognitoAuthService final : public AuthService {
public:
    // Sign-in, new password and reset each get this long, requests included.
    static constexpr qint64 operationTimeoutMs = 30'000;

    // `clock` and `timers` must outlive the service. Without `browser`,
    // browser sign-in fails with UnimplementedError.
    CognitoAuthService(std::shared_ptr<const AppConfig> config, CognitoSettings settings,
                       std::shared_ptr<DesktopIdpAuthenticator> browser, Clock &clock,
                       TimerFactory &timers);
    ~CognitoAuthService() override;

    QCoro::Task<PasswordLoginResult> loginWithPassword(QString email, QString password) override;
    QCoro::Task<AuthTokens> completeNewPassword(CognitoNewPasswordChallenge challenge, QString newPassword) override;
    QCoro::Task<PasswordResetResult> confirmPasswordReset(QString email, QString code, QString newPassword) override;
    QCoro::Task<AuthTokens> loginWithIdp(QString identityProviderName, QString loginHint) override;
    QCoro::Task<AuthTokens> refresh(QString refreshToken) override;
    QCoro::Task<> signOut() override;

    [[nodiscard]] const CognitoUserPool &pool() const { return *m_pool; }
    // The issuer followed by "/.well-known/openid-configuration".
    [[nodiscard]] QString discoveryUrl() const;

private:
    std::shared_ptr<const AppConfig> m_config;
    CognitoSettings m_settings;
    std::shared_ptr<CognitoUserPool> m_pool;
    std::shared_ptr<DesktopIdpAuthenticator> m_browser;
    TimerFactory &m_timers;
};

// The service of this build, on the build's pool, signing in through
// `browser` where the pool sends the user to a browser. `clock` and `timers`
// must outlive it.
[[nodiscard]] std::shared_ptr<AuthService> makeCognitoAuthService(std::shared_ptr<const AppConfig> config,
                                                                  std::shared_ptr<DesktopIdpAuthenticator> browser,
                                                                  Clock &clock, TimerFactory &timers);

} // namespace korvo
