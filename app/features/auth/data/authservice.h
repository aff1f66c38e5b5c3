#pragma once
// The sign-in service that start-up installs: password sign-in through the
// identity provider's user pool and browser sign-in on the desktop.

#include "core/kernel/providers.h"

#include <QString>

#include <memory>

namespace korvo {

class AppConfig;

// The identity provider's user pool and app client of this build.
struct CognitoUserPool {
    QString poolId;
    QString clientId;
};

// Runs the browser sign-in of the desktop build.
class DesktopIdpAuthenticator {};

class AuthService {
public:
    virtual ~AuthService() = default;
};

class CognitoAuthService final : public AuthService {
public:
    CognitoAuthService(std::shared_ptr<const AppConfig> config, CognitoUserPool pool,
                       std::shared_ptr<DesktopIdpAuthenticator> browser)
        : m_config(std::move(config)), m_pool(std::move(pool)), m_browser(std::move(browser))
    {
    }
    [[nodiscard]] const CognitoUserPool &pool() const { return m_pool; }

private:
    std::shared_ptr<const AppConfig> m_config;
    CognitoUserPool m_pool;
    std::shared_ptr<DesktopIdpAuthenticator> m_browser;
};

// The service of this build: the pool and client from the build settings.
[[nodiscard]] std::shared_ptr<AuthService> makeCognitoAuthService(std::shared_ptr<const AppConfig> config);

inline const auto authServiceProvider = unimplementedProvider<std::shared_ptr<AuthService>>(
    QStringLiteral("authServiceProvider"),
    QStringLiteral("authServiceProvider has no default: it is overridden at start-up in bootstrap()"), KeepAlive);

} // namespace korvo
