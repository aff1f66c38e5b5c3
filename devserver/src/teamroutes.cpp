/*
 * Binds the team endpoints to one shared DemoTeams and turns each TeamAnswer it gives into an HTTP
 * response. Reads check for a signed-in caller and then ask the teams directly; writes go through
 * one shared lambda that checks the caller, applies the change, logs it if it succeeded and
 * answers. A route that needs a JSON body parses it before that lambda runs, so a bad body is
 * answered 400 even to a caller who is not signed in. The handlers test only that there are claims
 * and pass them on to DemoTeams with the request's values.
 */
#include "teamroutes.h"

#include "demoteam.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QUrlQuery>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

// The answer's number is the HTTP status itself, so 409 goes out as Conflict. An array or object
// body is sent as JSON; an answer with neither gives a response of the status alone.
QHttpServerResponse respond(const TeamAnswer &answer)
{
    const auto status = static_cast<Status>(answer.status);
    if (answer.body.isArray())
        return QHttpServerResponse(answer.body.toArray(), status);
    if (answer.body.isObject())
        return QHttpServerResponse(answer.body.toObject(), status);
    return QHttpServerResponse(status);
}

// The verified claims of the caller, or none.
std::optional<QJsonObject> claimsOf(const IdentityServer &identity, const QHttpServerRequest &request)
{
    return identity.callerOf(request);
}

QHttpServerResponse unauthenticated()
{
    return respond(teamRefusal(401, u"not_authenticated"_s, u"Sign in first."_s));
}

// The body as an object; none when it is not one.
std::optional<QJsonObject> objectBody(const QHttpServerRequest &request)
{
    // Malformed JSON parses to a null document and an array is not an object, so both end as none.
    // An empty object passes, and its missing fields are left to the team call.
    const QJsonDocument document = QJsonDocument::fromJson(request.body());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QHttpServerResponse badBody()
{
    return respond(teamRefusal(400, u"invalid_body"_s, u"The request's body is not a JSON object."_s));
}

} // namespace

TeamRoutes::TeamRoutes(QHttpServer &server, IdentityServer &identity, Clock &clock,
                       std::function<void(const QString &)> log)
    : m_teams(std::make_shared<DemoTeams>(clock))
{
    // A local copy for the handlers to capture by value: they share ownership of the teams and do
    // not use this object, so the teams live on in the routes after TeamRoutes is gone. The
    // identity server is only referenced.
    const std::shared_ptr<DemoTeams> teams = m_teams;
    // Runs a write for a verified caller and logs what it did.
    const auto write = [&identity, teams, log](const QHttpServerRequest &request, auto change) {
        const std::optional<QJsonObject> claims = claimsOf(identity, request);
        if (!claims)
            return unauthenticated();
        // The change runs before the handler returns, which is why the lambdas passed in may
        // capture the slug, user name and body by reference.
        const TeamAnswer answer = change(*claims);
        // A status below 300 counts as done: 201 is logged, 403 or 409 is not. lastEvent takes no
        // argument to say which write is meant, so it is read straight after the change.
        if (answer.status < 300 && log)
            log(teams->lastEvent());
        return respond(answer);
    };

    // Registers the same four routes for the sites and for the partners. The flag is captured by
    // value, so each handler keeps the kind of team it was registered for.
    for (const bool partner : {false, true}) {
        // The <arg> parts fill a handler's string parameters from left to right, with the request
        // last; a new placeholder needs a parameter at the same position.
        const QString base = partner ? u"/partners/<arg>/team"_s : u"/clients/<arg>/team"_s;
        server.route(base, Method::Get, [&identity, teams, partner](const QString &slug, const QHttpServerRequest &request) {
            const std::optional<QJsonObject> claims = claimsOf(identity, request);
            if (!claims)
                return unauthenticated();
            return respond(partner ? teams->partnerTeam(*claims, slug) : teams->siteTeam(*claims, slug));
        });
        server.route(base, Method::Post, [teams, write, partner](const QString &slug, const QHttpServerRequest &request) {
            const std::optional<QJsonObject> body = objectBody(request);
            if (!body)
                return badBody();
            return write(request, [&](const QJsonObject &claims) {
                return teams->invite(claims, DemoTeams::Team{partner, slug}, *body);
            });
        });
        server.route(base + u"/<arg>"_s, Method::Delete,
                     [teams, write, partner](const QString &slug, const QString &username, const QHttpServerRequest &request) {
                         // The current role travels in the query, as this route reads no body.
                         // Full decoding turns "client%5Fadmin" into "client_admin"; a missing
                         // role arrives at remove as an empty string.
                         const QString role = QUrlQuery(request.query()).queryItemValue(u"role"_s, QUrl::FullyDecoded);
                         return write(request, [&](const QJsonObject &claims) {
                             return teams->remove(claims, DemoTeams::Team{partner, slug}, username, role);
                         });
                     });
        server.route(base + u"/<arg>/role"_s, Method::Put,
                     [teams, write, partner](const QString &slug, const QString &username, const QHttpServerRequest &request) {
                         const std::optional<QJsonObject> body = objectBody(request);
                         if (!body)
                             return badBody();
                         return write(request, [&](const QJsonObject &claims) {
                             return teams->setRole(claims, DemoTeams::Team{partner, slug}, username, *body);
                         });
                     });
    }

    // This route and the two after it exist for sites only, so they stand outside the loop and
    // pass the bare slug instead of a Team.
    server.route(u"/clients/<arg>/team/<arg>/phone"_s, Method::Put,
                 [teams, write](const QString &slug, const QString &username, const QHttpServerRequest &request) {
                     const std::optional<QJsonObject> body = objectBody(request);
                     if (!body)
                         return badBody();
                     return write(request, [&](const QJsonObject &claims) {
                         return teams->setPhone(claims, slug, username, *body);
                     });
                 });
    // Neither this route nor the resend one reads a body; whatever a client sends in it is
    // ignored.
    server.route(u"/clients/<arg>/team/<arg>/reset-password"_s, Method::Post,
                 [teams, write](const QString &slug, const QString &username, const QHttpServerRequest &request) {
                     return write(request, [&](const QJsonObject &claims) {
                         return teams->resetPassword(claims, slug, username);
                     });
                 });
    server.route(u"/clients/<arg>/team/<arg>/resend-invite"_s, Method::Post,
                 [teams, write](const QString &slug, const QString &username, const QHttpServerRequest &request) {
                     return write(request, [&](const QJsonObject &claims) {
                         return teams->resendInvite(claims, slug, username);
                     });
                 });
    // No slug here: the caller's claims are all that the answer takes from the request.
    server.route(u"/partners"_s, Method::Get, [&identity, teams](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = claimsOf(identity, request);
        if (!claims)
            return unauthenticated();
        return respond(teams->partners(*claims));
    });
}

TeamRoutes::~TeamRoutes() = default;

} // namespace korvo::dev
