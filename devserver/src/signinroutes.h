#pragma once
// The backend's sign-in routes on the dev backend's HTTPS server: the demo
// credential, the password-reset e-mail, invitations (the dev site has sent
// none) and GET /me, which answers the claims of a valid ID token of the
// identity server (the viewed person's during a view-as session,
// IdentityServer::callerOf) and whether it is the demo account's.

#include "devfolder.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QUrl>

#include <functional>

namespace korvo::dev {

class IdentityServer;

// The token of the request's "Authorization: Bearer" header; empty without one.
[[nodiscard]] QString bearerToken(const QHttpServerRequest &request);

// Delivers a password-reset link: the dev backend has no mail, it prints it.
using ResetMailer = std::function<void(const QString &email, const QUrl &link)>;

class SignInRoutes {
public:
    // The link of a reset e-mail: this address with "reset=1", "email" and "code".
    static QUrl resetLinkBase();

    // `identity` must outlive the server's routes.
    SignInRoutes(QHttpServer &server, IdentityServer &identity, DemoAccount demo, ResetMailer mailer);
};

} // namespace korvo::dev
