/*
 * Registers the administration routes and the account-deletion request on the backend's server.
 * The handlers that change something keep one order: check the caller, check the request, act,
 * log, answer, so a refused request changes nothing. The three /admin routes need a super admin,
 * while the deletion needs only a valid ID token. The constructor does all the work; afterwards
 * the handlers run from what they captured.
 */
#include "adminroutes.h"

#include "admindirectory.h"
#include "core/kernel/clock.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonDocument>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

constexpr qint64 kDeletionGraceDays = 14;

// Uses the same nested body as the access gate's coded refusals, so a client can read both alike.
QHttpServerResponse adminRefusal(Status status, const QString &code, const QString &detail)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, code}, {u"detail"_s, detail}}}},
                               status);
}

// The refusal for a caller who is not a signed-in super admin; none for one.
std::optional<QHttpServerResponse> refuseUnlessAdmin(const IdentityServer &identity, const QHttpServerRequest &request)
{
    const std::optional<QJsonObject> claims = identity.verifyIdToken(bearerToken(request));
    if (!claims)
        return adminRefusal(Status::Unauthorized, u"unauthenticated"_s, u"Sign in again."_s);
    // A token without the claim gives an undefined value, which differs from true and is refused
    // just like false.
    if (claims->value(u"fl_super_admin"_s) != QJsonValue(true))
        return adminRefusal(Status::Forbidden, u"forbidden"_s, u"Only staff can manage people."_s);
    return std::nullopt;
}

} // namespace

// The handlers capture identity and clock by reference, so both must live as long as the server
// can take requests. The directory is shared, demo and log are copied, and none of the handlers
// captures this object.
AdminRoutes::AdminRoutes(QHttpServer &server, IdentityServer &identity, std::shared_ptr<AdminDirectory> directory,
                         DemoAccount demo, Clock &clock, std::function<void(const QString &)> log)
{
    server.route(u"/admin/users"_s, Method::Get, [&identity, directory](const QHttpServerRequest &request) {
        // A QHttpServerResponse can be moved but not copied, so it has to be moved out of the
        // optional.
        if (auto refused = refuseUnlessAdmin(identity, request))
            return std::move(*refused);
        return QHttpServerResponse(directory->users());
    });

    server.route(u"/admin/users/<arg>/beta-access"_s, Method::Put,
                 [&identity, directory, log](const QString &sub, const QHttpServerRequest &request) {
                     if (auto refused = refuseUnlessAdmin(identity, request))
                         return std::move(*refused);
                     // A body that is not a JSON object ends as an undefined value here, so it
                     // gets the same 400 as a wrong type such as 1 or "true".
                     const QJsonValue enabled = QJsonDocument::fromJson(request.body()).object().value(u"enabled"_s);
                     if (!enabled.isBool())
                         return adminRefusal(Status::BadRequest, u"bad_request"_s, u"enabled must be true or false."_s);
                     const std::optional<bool> held = directory->setBetaAccess(sub, enabled.toBool());
                     // Tests whether there is an answer, not what it says: a held value of false
                     // is a success and goes on to the reply.
                     if (!held)
                         return adminRefusal(Status::NotFound, u"not_found"_s, u"Nobody has that account."_s);
                     if (log)
                         log(directory->lastEvent());
                     // Reports the value the directory holds, which for a super admin is true even
                     // when the request asked for false.
                     return QHttpServerResponse(QJsonObject{{u"betaAccess"_s, *held}});
                 });

    server.route(u"/admin/security/import-phones"_s, Method::Post,
                 [&identity, directory, log](const QHttpServerRequest &request) {
                     if (auto refused = refuseUnlessAdmin(identity, request))
                         return std::move(*refused);
                     const QString dryRun = request.query().queryItemValue(u"dry_run"_s);
                     // A missing parameter reads as empty text and is refused too, so a real
                     // import needs an explicit dry_run=false.
                     if (dryRun != u"true"_s && dryRun != u"false"_s)
                         return adminRefusal(Status::BadRequest, u"bad_request"_s, u"dry_run must be true or false."_s);
                     const QJsonObject report = directory->importPhones(dryRun == u"true"_s);
                     if (log)
                         log(directory->lastEvent());
                     return QHttpServerResponse(report);
                 });

    server.route(u"/me/account-deletion"_s, Method::Post,
                 [&identity, demo, &clock, log](const QHttpServerRequest &request) {
                     // The signed-in account's own, whoever it views the app as.
                     const std::optional<QJsonObject> claims = identity.verifyIdToken(bearerToken(request));
                     if (!claims)
                         return adminRefusal(Status::Unauthorized, u"unauthenticated"_s, u"Sign in again."_s);
                     const QString email = claims->value(u"email"_s).toString();
                     // Checked before anything changes, because turning off the shared account
                     // would shut out everyone who uses it. Letter case is ignored, so another
                     // spelling of the same address is caught as well.
                     if (email.compare(demo.email, Qt::CaseInsensitive) == 0) {
                         return QHttpServerResponse(QJsonObject{{u"error"_s, u"demo_account"_s},
                                                                {u"message"_s, u"The shared demo account can't be deleted."_s}},
                                                    Status::Conflict);
                     }
                     const QDateTime deleteBy = clock.nowUtc().addDays(kDeletionGraceDays);
                     // The account is turned off at once, not after the grace days; the date 14
                     // days ahead only goes into the log line and the answer.
                     identity.disableAccount(claims->value(u"sub"_s).toString());
                     if (log)
                         log(u"account of %1 turned off, deleted by %2"_s.arg(email, deleteBy.toString(Qt::ISODate)));
                     return QHttpServerResponse(QJsonObject{{u"status"_s, u"scheduled"_s},
                                                            {u"deleteBy"_s, deleteBy.toString(Qt::ISODate)}});
                 });
}

} // namespace korvo::dev
