/*
 * Decides whether a request may go on to the backend's own routes. refusalFor() holds the whole
 * decision as an ordered chain of checks and gives either a finished refusal or none. The router
 * rule calls it to choose whether to take the request, and the route's handler calls it again to
 * build the answer. It must therefore change nothing itself; ending a view-as session that has run
 * out is left to the handler.
 */
#include "accessgate.h"

#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QHttpServerRouterRule>
#include <QJsonDocument>
#include <QRegularExpression>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

struct GateRefusal {
    Status status = Status::Forbidden;
    QJsonObject body;
    // The caller's view-as session has run out: end it when answering.
    QString expiredActor;
};

QJsonObject gateCoded(const QString &code, const QString &detail)
{
    return QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, code}, {u"detail"_s, detail}}}};
}

// The trailing slash counts: /admin/users matches, a bare /admin does not.
bool actorsOwn(const QString &path)
{
    return path.startsWith(u"/admin/"_s) || path == u"/me/account-deletion"_s;
}

// POSTs that only read: the sites' data queries and their alert searches.
bool readsWithPost(const QHttpServerRequest &request)
{
    const QString path = request.url().path();
    // Both patterns are anchored and allow exactly one path segment in the middle, so
    // /grafana/a/ds/batch matches and /grafana/a/b/ds/batch does not.
    static const QRegularExpression batch(u"^/grafana/[^/]+/ds/batch$"_s);
    static const QRegularExpression graphQl(u"^/goalert/[^/]+/graphql$"_s);
    if (batch.match(path).hasMatch())
        return true;
    if (!graphQl.match(path).hasMatch())
        return false;
    const QString query = QJsonDocument::fromJson(request.body()).object().value(u"query"_s).toString().trimmed();
    return !query.startsWith(u"mutation"_s);
}

bool gateIsWrite(const QHttpServerRequest &request)
{
    switch (request.method()) {
    case Method::Post:
        return !readsWithPost(request);
    case Method::Put:
    case Method::Patch:
    case Method::Delete:
        return true;
    default:
        return false;
    }
}

std::optional<GateRefusal> refusalFor(const IdentityServer &identity, const QHttpServerRequest &request)
{
    const std::optional<QJsonObject> claims = identity.verifyIdToken(bearerToken(request));
    if (!claims)
        return std::nullopt;
    const QString actor = claims->value(u"sub"_s).toString();
    // Compared with a JSON true, so a missing claim or the text "true" does not make a super
    // admin.
    const bool superAdmin = claims->value(u"fl_super_admin"_s) == QJsonValue(true);
    if (!superAdmin && !identity.hasBetaAccess(actor)) {
        return GateRefusal{Status::Forbidden,
                       QJsonObject{{u"error"_s, u"beta_access_required"_s},
                                   {u"message"_s, u"This account has no access to the beta."_s},
                                   {u"productionUrl"_s, QStringLiteral(KORVO_DEV_WEB_APP_URL)}},
                       {}};
    }
    // The beta check above has already run, so it also covers the administration routes; only the
    // view-as checks below are skipped for them.
    const QString viewed = actingAsHeader(request);
    if (viewed.isEmpty() || actorsOwn(request.url().path()))
        return std::nullopt;
    if (!superAdmin)
        return GateRefusal{Status::Forbidden, gateCoded(u"acting_not_allowed"_s, u"Only staff can view as someone."_s), {}};
    // Asked before live(), so that a session that has run out gets its own 410 answer instead of
    // falling into one of the checks below.
    if (identity.viewAs().hasExpired(actor)) {
        return GateRefusal{Status::Gone, gateCoded(u"impersonation_expired"_s, u"The view-as session has run out."_s),
                       actor};
    }
    const std::optional<ViewAsSessions::Session> session = identity.viewAs().live(actor);
    if (!session)
        return GateRefusal{Status::Forbidden, gateCoded(u"not_impersonating"_s, u"No view-as session is active."_s), {}};
    if (session->username() != viewed) {
        return GateRefusal{Status::Forbidden,
                       gateCoded(u"impersonation_mismatch"_s, u"The view-as session is on someone else."_s), {}};
    }
    // Comes last, so allowActions counts only once the session is known to be live and on the
    // person named in the header.
    if (!session->allowActions && gateIsWrite(request)) {
        return GateRefusal{Status::Forbidden,
                       gateCoded(u"impersonating_read_only"_s,
                             u"Actions are off while you view as someone. Turn them on to make changes."_s),
                       {}};
    }
    return std::nullopt;
}

// Takes a request only when it is to be refused; every other request goes on
// to the routes registered after it.
class AccessGateRule final : public QHttpServerRouterRule {
public:
    // The identity comes as a pointer and is dereferenced at once, so it must not be null.
    AccessGateRule(const IdentityServer *identity, const QString &pathPattern, RouterHandler handler)
        : QHttpServerRouterRule(pathPattern, std::move(handler))
        , m_identity(*identity)
    {
    }

protected:
    // Replaces the base class's own test, so the path pattern given at registration plays no part
    // in the choice. The match argument stays unfilled, which is fine because the handler takes no
    // path arguments.
    bool matches(const QHttpServerRequest &request, QRegularExpressionMatch *) const override
    {
        return refusalFor(m_identity, request).has_value();
    }

private:
    const IdentityServer &m_identity;
};

} // namespace

void installAccessGate(QHttpServer &server, IdentityServer &identity)
{
    const IdentityServer *gateIdentity = &identity;
    server.route<AccessGateRule>(gateIdentity, u"/"_s, [&identity](const QHttpServerRequest &request) {
        std::optional<GateRefusal> refusal = refusalFor(identity, request);
        if (!refusal) // cannot happen: the rule took the request because of one
            return QHttpServerResponse(gateCoded(u"forbidden"_s, u"Refused."_s), Status::Forbidden);
        // Done here and not in refusalFor(), which runs twice for a refused request: if the first
        // run ended the session, the second could no longer report it as expired.
        if (!refusal->expiredActor.isEmpty())
            identity.viewAs().stop(refusal->expiredActor);
        return QHttpServerResponse(refusal->body, refusal->status);
    });
}

} // namespace korvo::dev
