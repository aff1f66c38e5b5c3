#pragma once
// The browser sign-in of the desktop build: OAuth 2.0 authorization code with
// PKCE (S256) against the user pool's hosted sign-in. It opens the authorize
// address in the system browser, takes the redirect on a loopback HTTP
// server and exchanges the code for tokens. It keeps no state between
// sign-ins; while one waits for the browser it holds the loopback port, so a
// second one fails at once.

#include "core/config/buildsettings.h"
#include "core/kernel/clock.h"
#include "features/auth/data/desktopidpauthenticator.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace korvo {

// Opens an address in the user's browser; false when it could not.
using UrlLauncher = std::function<bool(const QUrl &)>;

// QDesktopServices: the system's default browser.
[[nodiscard]] UrlLauncher systemBrowserLauncher();

// The two lines of the page the browser shows after the redirect.
struct BrowserIdpPage {
    QString signedIn;
    QString failed;
};

struct BrowserIdpSettings {
    // The user pool's app client.
    QString clientId;
    // The redirect's port, registered with the app client; tests use a free one.
    quint16 loopbackPort = 8770;
    // Only the dev build's identity provider serves http, on a loopback host.
    bool allowLoopbackHttp = build::devBuild;
    BrowserIdpPage page = {};
};

class BrowserIdpAuthenticator final : public DesktopIdpAuthenticator {
public:
    static constexpr qint64 callbackWaitMs = 300'000;
    static constexpr qint64 pageDeliveryPauseMs = 900;
    static constexpr qint64 requestTimeoutMs = 30'000;

    BrowserIdpAuthenticator(BrowserIdpSettings settings, UrlLauncher launcher, Clock &clock,
                            TimerFactory &timers);

    QCoro::Task<AuthTokens> signIn(QString discoveryUrl, QString identityProviderName,
                                   std::optional<QString> loginHint) override;

    // "http://localhost:<port>/callback", sent byte for byte the same in the
    // authorize request and the code exchange.
    [[nodiscard]] QString redirectUri() const;

private:
    BrowserIdpSettings m_settings;
    UrlLauncher m_launcher;
    Clock &m_clock;
    TimerFactory &m_timers;
};

// The authenticator of this build: the pool's app client and the system
// browser, showing `page` after the redirect. `clock` and `timers` must
// outlive it.
[[nodiscard]] std::shared_ptr<DesktopIdpAuthenticator> makeDesktopIdpAuthenticator(BrowserIdpPage page, Clock &clock,
                                                                                 TimerFactory &timers);

} // namespace korvo
