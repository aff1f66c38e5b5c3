/*
 * Lets staff start, inspect, change and end a session in which they see the app as a demo team
 * member. Each handler first calls adminOf, which gives either the admin's claims or a finished
 * refusal, and then works on the sessions the identity server keeps under the admin's subject. A
 * start also has viewAsTarget collect the person's roles from the teams into one JSON record. The
 * session holds that record as it was at the start, so its state does not follow later role
 * changes.
 */
#include "viewasroutes.h"

#include "demopeople.h"
#include "demosite.h"
#include "demoteam.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

// Counted in QString's UTF-16 units and applied after trimming: a reason of 250 units is cut to
// its first 200, not refused.
constexpr qsizetype kReasonMax = 200;

QHttpServerResponse refusal(Status status, const QString &code, const QString &detail)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, code}, {u"detail"_s, detail}}}},
                               status);
}

// Makes roles comparable: "client_admin" is 2, "manager" is 1, and any other text, also an empty
// one, is 0.
int targetRank(const QString &role)
{
    return role == u"client_admin"_s ? 2 : role == u"manager"_s ? 1 : 0;
}

// The admin behind a request, or the refusal: the token's own claims, never
// the viewed person's.
struct Admin {
    // Set exactly when the refusal is not: adminOf fills one of the two.
    std::optional<QJsonObject> claims;
    std::optional<QHttpServerResponse> refusal;

    // The key of the admin's session. This and email() dereference the claims, so they may be
    // called only after the refusal was found empty.
    [[nodiscard]] QString sub() const { return claims->value(u"sub"_s).toString(); }
    [[nodiscard]] QString email() const { return claims->value(u"email"_s).toString(); }
};

Admin adminOf(const IdentityServer &identity, const QHttpServerRequest &request)
{
    // Reads the bearer token itself where the team routes use callerOf; an admin in a live session
    // could otherwise count as the viewed person and fail the staff check, even when ending that
    // session.
    const std::optional<QJsonObject> claims = identity.verifyIdToken(bearerToken(request));
    if (!claims)
        return {std::nullopt, refusal(Status::Unauthorized, u"unauthenticated"_s, u"Sign in again."_s)};
    // Only the JSON boolean true passes; a missing claim, the string "true" or the number 1 is
    // answered 403.
    if (claims->value(u"fl_super_admin"_s) != QJsonValue(true))
        return {std::nullopt, refusal(Status::Forbidden, u"forbidden"_s, u"Only staff can view as someone."_s)};
    return {claims, std::nullopt};
}

} // namespace

std::optional<QJsonObject> viewAsTarget(const DemoTeams &teams, const QString &username)
{
    QJsonObject roles;
    QJsonObject partnerRoles;
    QJsonArray sites;
    std::optional<DemoTeamMember> person;
    // The sites are searched in this order and the partner last. The first match supplies email,
    // name and enabled state, also when later teams list the person with other details.
    for (const QString &site : {QString::fromLatin1(northBasin), QString::fromLatin1(southWorks)}) {
        for (const DemoTeamMember &member : teams.membersOf({false, site})) {
            if (member.username != username)
                continue;
            if (!person)
                person = member;
            // A member listed twice holds the higher role.
            const QString held = roles.value(site).toString();
            // Listed first as manager (1) and then as client_admin (2), the person gets the second
            // role, as 1 >= 2 is false; in the opposite order 2 >= 1 skips the lower one.
            if (!held.isEmpty() && targetRank(held) >= targetRank(member.role))
                continue;
            // Only the first role at a site adds the site, so a later, higher role replaces the
            // earlier one without listing the site twice.
            if (held.isEmpty())
                sites.append(QJsonObject{{u"slug"_s, site}, {u"name"_s, demoSiteName(site)}});
            roles.insert(site, member.role);
        }
    }
    // Partner roles go into a map of their own and add no site: someone found only here has empty
    // "fl_roles" and "sites".
    for (const DemoTeamMember &member : teams.membersOf({true, QLatin1String(demoPartner)})) {
        if (member.username != username)
            continue;
        if (!person)
            person = member;
        partnerRoles.insert(QLatin1String(demoPartner), member.role);
    }
    if (!person)
        return std::nullopt;
    QJsonObject target{{u"username"_s, username},
                       {u"sub"_s, demoSubject(username)},
                       {u"email"_s, person->email},
                       {u"enabled"_s, person->enabled},
                       {u"claims"_s, QJsonObject{{u"fl_roles"_s, roles}, {u"fl_partner_roles"_s, partnerRoles}}},
                       {u"sites"_s, sites}};
    // The key is left out when there is no name, instead of being sent as an empty string.
    if (!person->name.isEmpty())
        target.insert(u"name"_s, person->name);
    return target;
}

ViewAsRoutes::ViewAsRoutes(QHttpServer &server, IdentityServer &identity, std::shared_ptr<const DemoTeams> teams,
                           std::function<void(const QString &)> log)
{
    server.route(u"/admin/impersonate"_s, Method::Post, [&identity, teams, log](const QHttpServerRequest &request) {
        // Not const, because the refusal is moved out of it: a QHttpServerResponse cannot be
        // copied.
        Admin admin = adminOf(identity, request);
        if (admin.refusal)
            return std::move(*admin.refusal);
        const QJsonDocument document = QJsonDocument::fromJson(request.body());
        const QJsonValue username = document.object().value(u"username"_s);
        const QJsonValue reasonValue = document.object().value(u"reason"_s);
        // A body that is no object gives undefined for both values read above. The reason may be
        // absent, null or a string; a number there is answered 400, like a missing or empty user
        // name.
        if (!document.isObject() || !username.isString() || username.toString().isEmpty() ||
            !(reasonValue.isUndefined() || reasonValue.isNull() || reasonValue.isString()))
            return refusal(Status::BadRequest, u"bad_request"_s, u"A user name is needed."_s);
        const std::optional<QJsonObject> target = viewAsTarget(*teams, username.toString());
        if (!target)
            return refusal(Status::NotFound, u"not_found"_s, u"Nobody has that user name."_s);
        // An absent or null reason becomes an empty string here, which the session's state turns
        // back into null.
        const QString reason = reasonValue.toString().trimmed().left(kReasonMax);
        const ViewAsSessions::Session session = identity.viewAs().start(admin.sub(), *target, reason);
        if (log)
            log(u"view as "_s + username.toString() + u" by "_s + admin.email() + u" until "_s +
                session.expiresAt.toString(Qt::ISODate));
        return QHttpServerResponse(session.state());
    });

    server.route(u"/admin/impersonate"_s, Method::Get, [&identity](const QHttpServerRequest &request) {
        Admin admin = adminOf(identity, request);
        if (admin.refusal)
            return std::move(*admin.refusal);
        // Looking drops a session that has run out, so a PATCH after this GET is answered 404 and
        // no longer 410.
        const std::optional<ViewAsSessions::Session> session = identity.viewAs().current(admin.sub());
        return QHttpServerResponse(session ? session->state() : QJsonObject{{u"active"_s, false}});
    });

    server.route(u"/admin/impersonate"_s, Method::Patch, [&identity, log](const QHttpServerRequest &request) {
        Admin admin = adminOf(identity, request);
        if (admin.refusal)
            return std::move(*admin.refusal);
        const QJsonValue allow = QJsonDocument::fromJson(request.body()).object().value(u"allow_actions"_s);
        if (!allow.isBool())
            return refusal(Status::BadRequest, u"bad_request"_s, u"allow_actions must be true or false."_s);
        // Must come before setAllowActions, which drops an expired session and gives none, so the
        // 410 would become a 404. As the session is removed here, the 410 is given once and the
        // next PATCH gets 404.
        if (identity.viewAs().hasExpired(admin.sub())) {
            identity.viewAs().stop(admin.sub());
            return refusal(Status::Gone, u"impersonation_expired"_s, u"The view-as session has run out."_s);
        }
        const std::optional<ViewAsSessions::Session> session =
            identity.viewAs().setAllowActions(admin.sub(), allow.toBool());
        if (!session)
            return refusal(Status::NotFound, u"not_impersonating"_s, u"No view-as session is active."_s);
        if (log)
            log(u"view as "_s + session->username() + u" by "_s + admin.email() + u": actions "_s +
                (session->allowActions ? u"on"_s : u"off"_s));
        return QHttpServerResponse(session->state());
    });

    server.route(u"/admin/impersonate"_s, Method::Delete, [&identity, log](const QHttpServerRequest &request) {
        Admin admin = adminOf(identity, request);
        if (admin.refusal)
            return std::move(*admin.refusal);
        // stop stands first in the condition so that the session ends even without a log; the line
        // is written only if there was a session to end.
        if (identity.viewAs().stop(admin.sub()) && log)
            log(u"view as ended by "_s + admin.email());
        return QHttpServerResponse(Status::NoContent);
    });

    server.route(u"/admin/impersonate/recent"_s, Method::Get, [&identity](const QHttpServerRequest &request) {
        Admin admin = adminOf(identity, request);
        if (admin.refusal)
            return std::move(*admin.refusal);
        return QHttpServerResponse(identity.viewAs().recent(admin.sub()));
    });
}

} // namespace korvo::dev
