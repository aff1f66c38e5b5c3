#include "viewasroutes.h"

#include "core/kernel/clock.h"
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

constexpr qsizetype kReasonMax = 200;

QHttpServerResponse refusal(Status status, const QString &code, const QString &detail)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, code}, {u"detail"_s, detail}}}},
                               status);
}

QString isoUtc(const QDateTime &t) { return t.toUTC().toString(Qt::ISODate); }

} // namespace

std::optional<QJsonObject> viewAsTarget(const DemoTeams &teams, const QString &username)
{
    const QJsonObject staff{{u"fl_super_admin"_s, true}};
    QJsonObject roles;
    QJsonArray sites;
    QJsonObject person;
    for (const QString &site : {QString::fromLatin1(northBasin), QString::fromLatin1(southWorks)}) {
        const TeamAnswer answer = teams.siteTeam(staff, site);
        for (const QJsonValue &value : answer.body.toArray()) {
            const QJsonObject member = value.toObject();
            if (member.value(u"username"_s).toString() != username)
                continue;
            if (person.isEmpty())
                person = member;
            roles.insert(site, member.value(u"role"_s));
            sites.append(QJsonObject{{u"slug"_s, site}, {u"name"_s, demoSiteName(site)}});
        }
    }
    if (person.isEmpty())
        return std::nullopt;
    return QJsonObject{{u"username"_s, username},
                       {u"email"_s, person.value(u"email"_s)},
                       {u"name"_s, person.value(u"name"_s)},
                       {u"enabled"_s, person.value(u"enabled"_s).toBool(true)},
                       {u"claims"_s, QJsonObject{{u"fl_roles"_s, roles}}},
                       {u"sites"_s, sites}};
}

ViewAsRoutes::ViewAsRoutes(QHttpServer &server, IdentityServer &identity, std::shared_ptr<const DemoTeams> teams,
                           Clock &clock, std::function<void(const QString &)> log)
{
    server.route(u"/admin/impersonate"_s, Method::Post,
                 [&identity, teams, &clock, log](const QHttpServerRequest &request) {
                     const std::optional<QJsonObject> claims = identity.verifyIdToken(bearerToken(request));
                     if (!claims)
                         return refusal(Status::Unauthorized, u"unauthenticated"_s, u"Sign in again."_s);
                     if (claims->value(u"fl_super_admin"_s) != QJsonValue(true))
                         return refusal(Status::Forbidden, u"forbidden"_s, u"Only staff can view as someone."_s);
                     const QJsonDocument document = QJsonDocument::fromJson(request.body());
                     const QJsonValue username = document.object().value(u"username"_s);
                     const QJsonValue reasonValue = document.object().value(u"reason"_s);
                     if (!document.isObject() || !username.isString() || username.toString().isEmpty() ||
                         !(reasonValue.isUndefined() || reasonValue.isNull() || reasonValue.isString()))
                         return refusal(Status::BadRequest, u"bad_request"_s, u"A user name is needed."_s);
                     const std::optional<QJsonObject> target = viewAsTarget(*teams, username.toString());
                     if (!target)
                         return refusal(Status::NotFound, u"not_found"_s, u"Nobody has that user name."_s);
                     const QString reason = reasonValue.toString().trimmed().left(kReasonMax);
                     const QDateTime now = clock.nowUtc();
                     if (log)
                         log(u"view as "_s + username.toString() + u" by "_s + claims->value(u"email"_s).toString());
                     return QHttpServerResponse(QJsonObject{{u"active"_s, true},
                                                            {u"target"_s, *target},
                                                            {u"allow_actions"_s, false},
                                                            {u"reason"_s, reason.isEmpty() ? QJsonValue() : reason},
                                                            {u"started_at"_s, isoUtc(now)},
                                                            {u"expires_at"_s, isoUtc(now.addSecs(3600))}});
                 });
}

} // namespace korvo::dev
