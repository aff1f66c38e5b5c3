/*
 * Serves the demo sites' lists, dashboards and query results to signed-in callers. Routes that
 * name a site first pass one shared access check, while the two lists across sites only need valid
 * claims and hand them on to the function that builds the list. Query batches are answered one by
 * one by the simulated plant. When a live-routes object is given, it supplies the dashboard
 * version and is told about each query that succeeded; without it, these routes work the same but
 * skip both steps.
 */
#include "siteroutes.h"

#include "demosite.h"
#include "identityserver.h"
#include "liveroutes.h"
#include "signinroutes.h"
#include "simulatedplant.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

// The batch endpoint takes no more requests than the app puts in one.
constexpr qsizetype maxBatchRequests = 200;

QHttpServerResponse siteDetail(const QString &text, Status status)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, text}}, status);
}

// The refusal for a caller who may not read the site, or none when they may.
std::optional<QHttpServerResponse> refusal(const IdentityServer &identity, const QString &slug,
                                           const QHttpServerRequest &request)
{
    // The order of the checks decides the answer: no valid token gives 401 before anything is said
    // about the site, and an unknown slug gives 404 even to staff.
    const std::optional<QJsonObject> claims = identity.callerOf(request);
    if (!claims)
        return siteDetail(u"not_authenticated"_s, Status::Unauthorized);
    if (!isDemoSite(slug))
        return siteDetail(u"site_not_found"_s, Status::NotFound);
    // Only a JSON true counts as staff; the text "true" or the number 1 does not.
    const bool staff = claims->value(u"fl_super_admin"_s) == QJsonValue(true);
    // Having the slug as a key is enough; the role stored under it is not looked at. A missing
    // claim reads as an empty object and so is refused.
    if (!staff && !claims->value(u"fl_roles"_s).toObject().contains(slug))
        return siteDetail(u"forbidden"_s, Status::Forbidden);
    return std::nullopt;
}

} // namespace

SiteRoutes::SiteRoutes(QHttpServer &server, IdentityServer &identity, LiveRoutes *live)
{
    // Read now: a dashboard missing from the build fails here, not in a handler.
    (void)demoDashboards();

    server.route(u"/clients"_s, Method::Get, [&identity](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = identity.callerOf(request);
        if (!claims)
            return siteDetail(u"not_authenticated"_s, Status::Unauthorized);
        return QHttpServerResponse(demoClients(*claims));
    });

    server.route(u"/me/fleet"_s, Method::Get, [&identity](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = identity.callerOf(request);
        if (!claims)
            return siteDetail(u"not_authenticated"_s, Status::Unauthorized);
        return QHttpServerResponse(demoFleet(*claims, QDateTime::currentDateTimeUtc()));
    });

    server.route(u"/dashboards/<arg>"_s, Method::Get, [&identity](const QString &slug, const QHttpServerRequest &request) {
        // The response type can be moved but not copied, so it has to be moved out of the
        // optional.
        if (std::optional<QHttpServerResponse> refused = refusal(identity, slug, request))
            return std::move(*refused);
        return QHttpServerResponse(demoDashboardList(slug));
    });

    server.route(u"/grafana/<arg>/api/dashboards/uid/<arg>"_s, Method::Get,
                 [&identity, live](const QString &slug, const QString &uid, const QHttpServerRequest &request) {
                     if (std::optional<QHttpServerResponse> refused = refusal(identity, slug, request))
                         return std::move(*refused);
                     const std::optional<QJsonObject> dashboard = demoDashboardAt(slug, uid);
                     // This answer carries its text under "message", unlike the "detail" of the
                     // other refusals.
                     if (!dashboard)
                         return QHttpServerResponse(QJsonObject{{u"message"_s, u"Dashboard not found"_s}}, Status::NotFound);
                     QJsonObject answer = demoDashboardAnswer(*dashboard, slug);
                     if (live) {
                         // toObject returns a copy, so the changed model must be put back into the
                         // answer for the new version to show.
                         QJsonObject model = answer.value(u"dashboard"_s).toObject();
                         model.insert(u"version"_s, live->dashboardVersion(slug, uid));
                         answer.insert(u"dashboard"_s, model);
                     }
                     return QHttpServerResponse(answer);
                 });

    server.route(u"/grafana/<arg>/ds/batch"_s, Method::Post, [&identity, live](const QString &slug, const QHttpServerRequest &request) {
        if (std::optional<QHttpServerResponse> refused = refusal(identity, slug, request))
            return std::move(*refused);
        // A malformed body or a missing key ends as an undefined value, which is no array and gets
        // the 400 below.
        const QJsonValue requests = QJsonDocument::fromJson(request.body()).object().value(u"requests"_s);
        if (!requests.isArray())
            return siteDetail(u"requests_required"_s, Status::BadRequest);
        // Checked before any work is done, so a batch over the limit is refused as a whole;
        // exactly 200 requests still pass.
        if (requests.toArray().size() > maxBatchRequests)
            return siteDetail(u"too_many_requests_in_batch"_s, Status::BadRequest);
        QJsonArray results;
        for (const QJsonValue &one : requests.toArray()) {
            const QJsonObject answer = answerBatchRequest(slug, one);
            // A refused request has no cache key, so there is nothing to remember. Status 200 also
            // means the request was an object, so the conversion loses nothing.
            if (live && answer.value(u"status"_s).toInt() == 200)
                live->rememberQuery(slug, answer.value(u"cacheKey"_s).toString(), one.toObject());
            // Refused requests are appended too, so each result stands at the index of its
            // request, and the HTTP status stays 200 even when single entries say 400.
            results.append(answer);
        }
        return QHttpServerResponse(QJsonObject{{u"results"_s, results}});
    });
}

} // namespace korvo::dev
