#pragma once
// A stand-in for the identity provider's user pool: the JSON API operations
// that the app uses (InitiateAuth with USER_SRP_AUTH and REFRESH_TOKEN_AUTH,
// RespondToAuthChallenge with PASSWORD_VERIFIER and NEW_PASSWORD_REQUIRED,
// ConfirmForgotPassword), with the server side of SRP, the pool's error
// types and JWT-shaped tokens. No transport here: FakeIdpServer serves it on
// loopback, and the dev backend may serve it from its own server.

#include "core/kernel/clock.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace korvo::testing {

struct FakeIdpUser {
    // The name the user signs in with.
    QString email{};
    // Kept only as SRP's salt and verifier.
    QString password{};
    // The pool's own name of the account (USER_ID_FOR_SRP, "cognito:username");
    // a made-up UUID when empty.
    QString username{};
    // Extra ID-token claims: "fl_roles", "fl_super_admin", "fl_partner_roles"...
    QJsonObject claims{};
    // Made with a temporary password: sign-in asks for a new one first.
    bool mustSetNewPassword = false;
    // The pool demands a password reset before any sign-in.
    bool mustResetPassword = false;
};

// One operation as the fake received it. Bodies hold passwords and tokens as
// sent: the log is for tests to inspect and is never printed.
struct FakeIdpRequest {
    QString operation;
    QJsonObject body;
};

struct FakeIdpAnswer {
    int status = 200;
    QJsonObject body;
    // The error type of a refusal ("NotAuthorizedException"), empty on success.
    QString errorType;
};

struct FakeIdpOptions {
    QString poolId = QStringLiteral("local_fakepool");
    QString clientId = QStringLiteral("fakeclient");
    // "iss" of the tokens; "https://cognito-idp.fake/<poolId>" when empty.
    QString issuer;
    // HS256 key of the tokens; empty: unsigned tokens (alg "none").
    QByteArray signingKey;
    qint64 tokenLifetimeS = 3600;
    // Refresh answers carry a new refresh token (and the old one stops working).
    bool rotateRefreshTokens = false;
};

class FakeIdentityProvider {
public:
    using Options = FakeIdpOptions;

    // `clock` stamps the tokens and checks claim time stamps and code expiry;
    // it must outlive the fake.
    explicit FakeIdentityProvider(Options options = {}, Clock &clock = defaultClock());
    ~FakeIdentityProvider();
    FakeIdentityProvider(const FakeIdentityProvider &) = delete;
    FakeIdentityProvider &operator=(const FakeIdentityProvider &) = delete;

    // Adds or replaces the account of `user.email` (compared without case).
    void addUser(const FakeIdpUser &user);
    // Whether an account signs in as `name`: its e-mail (without case) or username.
    [[nodiscard]] bool hasUser(const QString &name) const;
    // A password-reset code for the account, valid for `lifetimeS` from now
    // (zero or less: already expired). Replaces an earlier code.
    void addResetCode(const QString &email, const QString &code, qint64 lifetimeS = 3600);
    // A working refresh token for the account, as a sign-in would give.
    [[nodiscard]] QString issueRefreshToken(const QString &email);
    void setRotateRefreshTokens(bool on);
    [[nodiscard]] const Options &options() const;

    // Answers one operation ("InitiateAuth") with its JSON body.
    [[nodiscard]] FakeIdpAnswer handle(const QString &operation, const QByteArray &body);

    [[nodiscard]] const QList<FakeIdpRequest> &requests() const;
    void clearRequests();

    // Splits a JWT of this fake; an empty object for anything else.
    [[nodiscard]] static QJsonObject tokenPayload(const QString &token);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace korvo::testing
