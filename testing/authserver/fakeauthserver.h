#pragma once
// A fake OpenID authorization server: the discovery document, an authorize
// endpoint that redirects straight back to the app's redirect address (no
// login page), and a token endpoint that checks the PKCE verifier against the
// challenge before it answers JWT-shaped tokens. It serves on a
// FakeHttpServer, or another server routes requests to its handlers.

#include "http/fakehttpserver.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

namespace korvo::testing {

// The user that the fake signs in; the claims go into the ID token.
struct FakeAuthAccount {
    QString sub = QStringLiteral("0f2c6a7e-user-1");
    QString username = QStringLiteral("ana");
    QString email = QStringLiteral("ana@example.com");
    QList<QPair<QString, QString>> roles;        // "fl_roles": site slug -> role, in this order
    bool superAdmin = false;                     // "fl_super_admin"
    QList<QPair<QString, QString>> partnerRoles; // "fl_partner_roles": partner id -> role
};

// What the authorize endpoint answers: a code, or an OAuth error.
enum class AuthorizeOutcome { grant, deny, fail };

class FakeAuthServer {
public:
    static constexpr char discoveryPath[] = "/.well-known/openid-configuration";
    static constexpr char authorizePath[] = "/oauth2/authorize";
    static constexpr char tokenPath[] = "/oauth2/token";

    explicit FakeAuthServer(QString clientId);

    // Registers the three endpoints on `server`. `publicBase` is the address
    // clients see (the server's own when empty).
    void attach(FakeHttpServer &server, QUrl publicBase = {});
    // The address clients see, for servers that route by themselves: the
    // issuer; the endpoints lie at the root of its host.
    void setPublicBase(QUrl base) { m_base = std::move(base); }
    [[nodiscard]] QUrl discoveryUrl() const;

    void setAccount(FakeAuthAccount account) { m_account = std::move(account); }
    void setAuthorizeOutcome(AuthorizeOutcome outcome) { m_outcome = outcome; }
    void setTokenLifetime(qint64 seconds) { m_lifetimeS = seconds; }
    // Signs the tokens with HS256 under `key`; empty (the default): unsigned.
    void setSigningKey(QByteArray key) { m_signingKey = std::move(key); }
    // The time the tokens are issued at (system time by default).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // The handlers, for servers that route by themselves.
    [[nodiscard]] ScriptedResponse discovery() const;
    [[nodiscard]] ScriptedResponse authorize(const RecordedRequest &request);
    [[nodiscard]] ScriptedResponse token(const RecordedRequest &request);

    // Codes handed out by authorize and not yet exchanged.
    [[nodiscard]] int pendingCodes() const { return static_cast<int>(m_codes.size()); }
    [[nodiscard]] int tokensIssued() const { return m_issued; }
    // The OAuth error of the last refused token request; empty after a success.
    [[nodiscard]] const QString &lastTokenError() const { return m_lastTokenError; }

private:
    struct Grant {
        QString challenge;
        QString redirectUri;
        FakeAuthAccount account;
    };

    [[nodiscard]] QByteArray jwt(const QByteArray &payload) const;
    [[nodiscard]] QByteArray idToken(const FakeAuthAccount &account, qint64 now) const;
    [[nodiscard]] QByteArray accessToken(const FakeAuthAccount &account, qint64 now) const;
    [[nodiscard]] ScriptedResponse tokenError(const QByteArray &error);

    QString m_clientId;
    QUrl m_base;
    FakeAuthAccount m_account;
    AuthorizeOutcome m_outcome = AuthorizeOutcome::grant;
    qint64 m_lifetimeS = 3600;
    QByteArray m_signingKey;
    std::function<QDateTime()> m_now;
    QHash<QString, Grant> m_codes;
    int m_issued = 0;
    QString m_lastTokenError;
};

// base64url without padding, as JWT segments and PKCE challenges use it.
[[nodiscard]] QByteArray base64Url(const QByteArray &bytes);

} // namespace korvo::testing
