/*
 * Answers the dev server's sign-in requests with handlers registered on a shared QHttpServer. The
 * constructor does all the work: each handler keeps its own copy of the demo account and mailer
 * where it needs them, but only a reference to the identity server. The reset route writes a code
 * into the identity server's pool, and the profile route reads back the claims that the identity
 * server finds in a request.
 */
#include "signinroutes.h"

#include "identityserver.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

QHttpServerResponse detail(const QString &text, Status status)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, text}}, status);
}

QString sixDigits()
{
    // The bound is exclusive, so the draw runs from 0 to 999999 and is padded with zeros: 42
    // becomes "000042".
    return u"%1"_s.arg(QRandomGenerator::system()->bounded(1'000'000), 6, 10, QLatin1Char('0'));
}

} // namespace

QString bearerToken(const QHttpServerRequest &request)
{
    for (const auto &[name, value] : request.headers()) {
        // Header names ignore case, but the scheme must be written exactly "Bearer " with its
        // space; those are the 7 characters cut off.
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0 && value.startsWith("Bearer "))
            return QString::fromLatin1(value.mid(7)).trimmed();
    }
    return {};
}

QUrl SignInRoutes::resetLinkBase()
{
    return QUrl(QStringLiteral(KORVO_DEV_RESET_LINK_BASE));
}

SignInRoutes::SignInRoutes(QHttpServer &server, IdentityServer &identity, DemoAccount demo, ResetMailer mailer)
{
    server.route(u"/auth/demo-credential"_s, Method::Get, [demo] {
        return QHttpServerResponse(QJsonObject{{u"email"_s, demo.email}, {u"password"_s, demo.password}});
    });

    // Always 204, so the answer does not tell which accounts exist. The shared
    // demo account keeps its password.
    server.route(u"/auth/password/forgot"_s, Method::Post,
                 [&identity, demo, mailer](const QHttpServerRequest &request) {
                     // A body that is not JSON, not an object, or has no text under "email" falls
                     // through this chain as an empty string and gets the 400 below.
                     const QString email = QJsonDocument::fromJson(request.body())
                                               .object()
                                               .value(u"email"_s)
                                               .toString()
                                               .trimmed()
                                               .toLower();
                     if (email.isEmpty())
                         return detail(u"email_required"_s, Status::BadRequest);
                     if (email != demo.email.toLower() && identity.pool().hasUser(email)) {
                         const QString code = sixDigits();
                         // The code is in the pool before the link goes out, so a link that has
                         // been delivered refers to a known code.
                         identity.pool().addResetCode(email, code);
                         QUrl link = resetLinkBase();
                         link.setQuery(QUrlQuery{{u"reset"_s, u"1"_s}, {u"email"_s, email}, {u"code"_s, code}});
                         mailer(email, link);
                     }
                     return QHttpServerResponse(Status::NoContent);
                 });

    server.route(u"/auth/invite"_s, Method::Post, [] { return detail(u"invite_invalid"_s, Status::BadRequest); });

    server.route(u"/me"_s, Method::Get, [&identity, demo](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = identity.callerOf(request);
        if (!claims)
            return detail(u"not_authenticated"_s, Status::Unauthorized);
        QJsonObject me{
            {u"username"_s, claims->value(u"cognito:username"_s)},
            {u"email"_s, claims->value(u"email"_s)},
            {u"demo"_s, claims->value(u"email"_s).toString().compare(demo.email, Qt::CaseInsensitive) == 0},
        };
        // Role claims are copied only when the token has them, so a missing claim stays missing
        // instead of turning into null.
        for (const QString &key : {u"fl_roles"_s, u"fl_super_admin"_s, u"fl_partner_roles"_s}) {
            if (claims->contains(key))
                me.insert(key, claims->value(key));
        }
        return QHttpServerResponse(me);
    });
}

} // namespace korvo::dev
