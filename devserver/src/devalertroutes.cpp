/*
 * Serves a dev endpoint that raises a chlorine alert at a demo site on request. The caller is
 * checked first, then the site, and only then is the alert stored and its id sent back.
 */
#include "devalertroutes.h"

#include "demoalerts.h"
#include "demosite.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

// With no token configured nobody gets through. The sizes must match before the loop, which
// indexes both arrays by the length of one.
bool isDevCaller(const QByteArray &token, const QHttpServerRequest &request)
{
    const QByteArray given = request.value("X-Dev-Token");
    if (!request.remoteAddress().isLoopback() || token.isEmpty() || given.size() != token.size())
        return false;
    char diff = 0;
    // Gathers the differences of all bytes instead of stopping at the first, so the time taken
    // doesn't show how much of the token matched.
    for (qsizetype i = 0; i < given.size(); ++i)
        diff |= given[i] ^ token[i];
    return diff == 0;
}

// The handler captures `this`, so this object must live as long as the server can call it.
DevAlertRoutes::DevAlertRoutes(QHttpServer &server, DemoAlertStore &store, QByteArray devToken)
    : m_store(store), m_devToken(std::move(devToken))
{
    server.route(u"/dev/alerts/raise"_s, Method::Post, [this](const QHttpServerRequest &request) {
        if (!isDevCaller(m_devToken, request))
            return QHttpServerResponse(QJsonObject{{u"detail"_s, u"forbidden"_s}}, Status::Forbidden);
        // A body that isn't a JSON object reads as an empty one.
        const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
        const QString site = body.value(u"site"_s).toString();
        if (!isDemoSite(site))
            return QHttpServerResponse(QJsonObject{{u"detail"_s, u"unknown site"_s}}, Status::NotFound);
        // A critical by default; "warning" raises the same rule's warning, so
        // that two alerts of one rule can stand side by side.
        const bool warning = body.value(u"severity"_s).toString() == u"warning"_s;
        const DemoAlert alert = m_store.raise(site, {u"Chlorine residual low"_s, warning ? u"warning"_s : u"critical"_s,
                                                     warning ? u"Chlorine residual 0.35 mg/L"_s
                                                             : u"Chlorine residual 0.18 mg/L"_s,
                                                     u"CL-2"_s, u"plant-overview"_s, 4});
        return QHttpServerResponse(QJsonObject{{u"alertId"_s, alert.id}}, Status::Ok);
    });
}

} // namespace korvo::dev
