#pragma once
// The dev backend's identity provider on one HTTPS port of 127.0.0.1: the user
// pool's JSON API at "/" (FakeIdentityProvider) and, for the browser sign-in,
// the OpenID discovery document under the pool's issuer with the authorize and
// token endpoints (FakeAuthServer). Both sign their tokens with one key made
// at start, which verifyIdToken checks for the backend's routes.

#include "authserver/fakeauthserver.h"
#include "idp/fakeidentityprovider.h"
#include "viewassessions.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QSslConfiguration>

#include <memory>
#include <optional>

namespace korvo::dev {

class IdentityServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Settings {
        QString poolId = QStringLiteral("local_devpool");
        QString clientId = QStringLiteral("devclient");
        // The host name in the issuer and the endpoints, as the app calls them.
        QString host = QStringLiteral("localhost");
        // How long the pool's access and ID tokens last.
        qint64 tokenLifetimeS = 3600;
    };

    // `clock` stamps and checks the tokens; it must outlive the server.
    IdentityServer(Settings settings, const QSslConfiguration &tls, Clock &clock = defaultClock());
    ~IdentityServer() override;

    // Listens on 127.0.0.1 (port 0: a free one) and opens the pool. False
    // when the port is taken.
    bool start(quint16 port);
    [[nodiscard]] quint16 port() const { return m_port; }
    // "https://<host>:<port>/": the pool's JSON API.
    [[nodiscard]] QUrl endpoint() const;
    // "https://<host>:<port>/<pool id>": the tokens' issuer.
    [[nodiscard]] QString issuer() const;

    // The pool and the browser sign-in, once started.
    [[nodiscard]] testing::FakeIdentityProvider &pool() { return *m_pool; }
    [[nodiscard]] testing::FakeAuthServer &browserSignIn() { return *m_browser; }

    // The payload of an ID token that this server signed, for this pool's
    // app client, not yet expired and of an account that is not turned off;
    // none for anything else.
    [[nodiscard]] std::optional<QJsonObject> verifyIdToken(const QString &token) const;

    // Who a backend request speaks for: the claims of its bearer ID token,
    // or, when it carries "X-Acting-As" from a super admin whose live view-as
    // session is on exactly that user name, the viewed person's claims (their
    // user name, e-mail, name and roles; never a super admin), with
    // "acting_by" set to the admin's e-mail. None without a valid token or
    // with a header that no live session of the caller backs (the access
    // gate, accessgate.h, refuses those before any route runs).
    [[nodiscard]] std::optional<QJsonObject> callerOf(const QHttpServerRequest &request) const;

    // The super admins' view-as sessions, on this server's clock.
    [[nodiscard]] ViewAsSessions &viewAs() { return m_viewAs; }
    [[nodiscard]] const ViewAsSessions &viewAs() const { return m_viewAs; }

    // Beta access of an account, by subject: on unless turned off.
    void setBetaAccess(const QString &sub, bool enabled);
    [[nodiscard]] bool hasBetaAccess(const QString &sub) const { return m_betaAccess.value(sub, true); }
    // Turns an account off: its tokens stop verifying and the pool and the
    // browser sign-in refuse to give it new ones.
    void disableAccount(const QString &sub) { m_disabled.insert(sub); }
    [[nodiscard]] bool isDisabled(const QString &sub) const { return m_disabled.contains(sub); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void answerPool(const QHttpServerRequest &request, QHttpServerResponder &responder);

    Settings m_settings;
    Clock &m_clock;
    QByteArray m_signingKey;
    quint16 m_port = 0;
    std::unique_ptr<testing::FakeIdentityProvider> m_pool;
    std::unique_ptr<testing::FakeAuthServer> m_browser;
    ViewAsSessions m_viewAs;
    QHash<QString, bool> m_betaAccess;
    QSet<QString> m_disabled;
};

// The "X-Acting-As" header's value; empty without one.
[[nodiscard]] QString actingAsHeader(const QHttpServerRequest &request);

} // namespace korvo::dev
