/*
 * Pushes fresh query results and dashboard change notices to WebSocket clients and serves the few
 * HTTP routes around them. The routes registered in the constructor let an upgrade through, and
 * onWebSocket then checks the token, sorts the socket by path and keeps it in a client record
 * until it disconnects. Data clients name the keys they watch, and a repeating timer runs the
 * queries stored by rememberQuery for those keys. Live clients connect and then subscribe, after
 * which touch sends them each new dashboard version of their site.
 */
#include "liveroutes.h"

#include "demosite.h"
#include "identityserver.h"
#include "signinroutes.h"
#include "simulatedplant.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QWebSocket>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

// One data socket and the keys it watches, each listed once. seq numbers the data frames sent to
// this client across all its keys.
struct LiveRoutes::DataClient {
    std::unique_ptr<QWebSocket> socket;
    QString slug;
    QStringList watched;
    qint64 seq = 0;
};

// One live socket. subscribed can only become true after connected, and touch sends to subscribed
// clients alone.
struct LiveRoutes::LiveClient {
    std::unique_ptr<QWebSocket> socket;
    QString slug;
    bool connected = false;
    bool subscribed = false;
};

namespace {

// Whether a caller with `claims` may read `slug`, the rule of the site routes.
bool liveMayRead(const std::optional<QJsonObject> &claims, const QString &slug)
{
    // An unknown site is refused for everyone, super admins included.
    if (!claims || !isDemoSite(slug))
        return false;
    const bool staff = claims->value(u"fl_super_admin"_s) == QJsonValue(true);
    // Having an entry for the site is enough; which role it holds is not looked at.
    return staff || claims->value(u"fl_roles"_s).toObject().contains(slug);
}

// The same for the holder of `token` (the sockets, which are their own user's).
bool liveMayRead(const IdentityServer &identity, const QString &slug, const QString &token)
{
    return liveMayRead(identity.verifyIdToken(token), slug);
}

// Drops the 7 characters of "Bearer " and returns the rest. Anything else gives an empty string,
// which verifyIdToken refuses because it does not split into three parts.
QString liveBearer(const QNetworkRequest &request)
{
    const QByteArray value = request.rawHeader("Authorization");
    return value.startsWith("Bearer ") ? QString::fromLatin1(value.mid(7)) : QString();
}

QString liveCompact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void liveRefuse(QWebSocket &socket)
{
    socket.close(QWebSocketProtocol::CloseCodePolicyViolated, u"forbidden"_s);
}

} // namespace

LiveRoutes::LiveRoutes(QHttpServer &server, IdentityServer &identity, Clock &clock, TimerFactory &timers,
                       qint64 pushIntervalMs)
    : m_identity(identity)
    , m_clock(clock)
    , m_server(server)
{
    connect(&server, &QAbstractHttpServer::newWebSocketConnection, this, &LiveRoutes::onWebSocket);
    // The timer calls back into this object, so m_push holds on to it as a member.
    m_push = timers.repeating(pushIntervalMs, [this] { pushTick(); });

    // Qt 6.4 hands an upgrade to newWebSocketConnection only when a route
    // takes the request: these take it without answering; a request that is
    // no upgrade gets 426.
    const auto isUpgrade = [](const QHttpServerRequest &request) {
        return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    };
    // Writing nothing for an upgrade is deliberate: the response belongs to the WebSocket
    // handshake.
    const auto upgradeOnly = [isUpgrade](const QString &, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        if (!isUpgrade(request))
            responder.write(Status::UpgradeRequired);
    };
    // The data socket refuses the upgrade itself: 401 for a token this
    // backend does not know (after a restart every earlier sign-in), 403
    // for a site the user may not read. Qt 6.4 still hands such a request
    // to newWebSocketConnection, which closes it (the client has gone).
    server.route(u"/ws/data/<arg>"_s,
                 [this, isUpgrade](const QString &slug, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     if (!isUpgrade(request)) {
                         responder.write(Status::UpgradeRequired);
                         return;
                     }
                     // A missing or bad identity is told apart from a known user without access,
                     // so that a client can tell whether signing in again would help.
                     const std::optional<QJsonObject> claims = m_identity.callerOf(request);
                     if (!claims)
                         responder.write(Status::Unauthorized);
                     else if (!liveMayRead(claims, slug))
                         responder.write(Status::Forbidden);
                 });
    // The token is not checked here; onWebSocket does that once the socket is open.
    server.route(u"/grafana/<arg>/api/live/ws"_s, upgradeOnly);

    server.route(u"/grafana/<arg>/api/org"_s, Method::Get, [&identity](const QString &slug, const QHttpServerRequest &request) {
        if (!liveMayRead(identity.callerOf(request), slug))
            return QHttpServerResponse(QJsonObject{{u"message"_s, u"Unauthorized"_s}}, Status::Unauthorized);
        return QHttpServerResponse(QJsonObject{{u"id"_s, 1}, {u"name"_s, u"Main Org."_s}});
    });

    server.route(u"/dev/dashboards/<arg>/<arg>/touch"_s, Method::Post,
                 [this, &identity](const QString &slug, const QString &uid, const QHttpServerRequest &request) {
                     // Access is checked before the dashboard is looked up, so a caller without
                     // access gets 403 whether or not the dashboard exists.
                     if (!liveMayRead(identity.callerOf(request), slug))
                         return QHttpServerResponse(QJsonObject{{u"detail"_s, u"forbidden"_s}}, Status::Forbidden);
                     if (!demoDashboardAt(slug, uid))
                         return QHttpServerResponse(QJsonObject{{u"message"_s, u"Dashboard not found"_s}}, Status::NotFound);
                     touch(slug, uid);
                     // Read after touch, so the answer carries the raised version.
                     return QHttpServerResponse(QJsonObject{{u"version"_s, dashboardVersion(slug, uid)}});
                 });
}

LiveRoutes::~LiveRoutes() = default;

// Stores the request that pushTick repeats for this key. Keys have the form "slug:rest"; one of
// another site is ignored, and a later request under the same key replaces the earlier one.
void LiveRoutes::rememberQuery(const QString &slug, const QString &key, const QJsonObject &request)
{
    if (key.startsWith(slug + u':'))
        m_queries.insert(key, request);
}

// A version raised by touch wins over the one in the demo dashboard. Without either the result is
// 1 for a dashboard that states no version and 0 for an unknown uid.
qint64 LiveRoutes::dashboardVersion(const QString &slug, const QString &uid) const
{
    if (const auto it = m_versions.constFind(slug + u'/' + uid); it != m_versions.constEnd())
        return *it;
    const std::optional<QJsonObject> dashboard = demoDashboard(uid);
    return dashboard ? dashboard->value(u"version"_s).toInteger(1) : 0;
}

// The path must match exactly, and the handler takes ownership of the socket. onWebSocket tries
// its two built-in patterns first, so a path that fits one of them never reaches a handler added
// here.
void LiveRoutes::addSocketRoute(const QString &path, std::function<void(std::unique_ptr<QWebSocket>)> take)
{
    m_socketRoutes.insert(path, std::move(take));
}

int LiveRoutes::dataClients() const
{
    return static_cast<int>(m_data.size());
}

int LiveRoutes::liveClients() const
{
    return static_cast<int>(m_live.size());
}

// Counts per client: a key watched by two clients adds 2.
int LiveRoutes::watchedKeys() const
{
    qsizetype keys = 0;
    for (const auto &client : m_data)
        keys += client->watched.size();
    return static_cast<int>(keys);
}

void LiveRoutes::onWebSocket()
{
    // The site is exactly one path segment: "/ws/data/alpha" gives "alpha", while
    // "/ws/data/alpha/x" does not match.
    static const QRegularExpression dataPath(u"^/ws/data/([^/]+)$"_s);
    static const QRegularExpression livePath(u"^/grafana/([^/]+)/api/live/ws$"_s);
    // Drains the whole queue, since more than one connection may be waiting when the signal is
    // handled.
    while (m_server.hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_server.nextPendingWebSocketConnection();
        if (!socket)
            continue;
        const QString path = socket->requestUrl().path();
        // Kept because the unique_ptr is moved into the client record before the signals are
        // connected.
        QWebSocket *raw = socket.get();
        if (const auto match = dataPath.match(path); match.hasMatch()) {
            const QString slug = match.captured(1);
            // Sockets are judged by the token itself, taken from the headers of the upgrade
            // request.
            if (!liveMayRead(m_identity, slug, liveBearer(raw->request()))) {
                liveRefuse(*raw);
                // The event loop deletes the socket later, so the unique_ptr has to give it up or
                // it would be deleted twice.
                raw->deleteLater();
                (void)socket.release();
                continue;
            }
            // The record lives on the heap, so the pointer held by the two handlers below stays
            // valid however m_data moves its entries.
            auto client = std::make_unique<DataClient>(DataClient{std::move(socket), slug, {}, 0});
            DataClient *held = client.get();
            connect(raw, &QWebSocket::textMessageReceived, this, [this, held](const QString &text) { onDataFrame(*held, text); });
            // Runs inside a signal of the very socket that is going away. It is therefore released
            // to deleteLater instead of being destroyed with the record, and only then is the
            // record erased.
            connect(raw, &QWebSocket::disconnected, this, [this, held] {
                const auto it = std::find_if(m_data.begin(), m_data.end(), [held](const auto &c) { return c.get() == held; });
                if (it != m_data.end()) {
                    (*it)->socket.release()->deleteLater();
                    m_data.erase(it);
                }
            });
            m_data.push_back(std::move(client));
        } else if (const auto live = livePath.match(path); live.hasMatch()) {
            const QString slug = live.captured(1);
            // This socket carries its token in X-JWT-Assertion, without a "Bearer " prefix.
            if (!liveMayRead(m_identity, slug, QString::fromLatin1(raw->request().rawHeader("X-JWT-Assertion")))) {
                liveRefuse(*raw);
                raw->deleteLater();
                (void)socket.release();
                continue;
            }
            auto client = std::make_unique<LiveClient>(LiveClient{std::move(socket), slug, false, false});
            LiveClient *held = client.get();
            connect(raw, &QWebSocket::textMessageReceived, this, [this, held](const QString &text) { onLiveFrame(*held, text); });
            // The same order as for data clients: find the record, release the socket to the event
            // loop, then erase.
            connect(raw, &QWebSocket::disconnected, this, [this, held] {
                const auto it = std::find_if(m_live.begin(), m_live.end(), [held](const auto &c) { return c.get() == held; });
                if (it != m_live.end()) {
                    (*it)->socket.release()->deleteLater();
                    m_live.erase(it);
                }
            });
            m_live.push_back(std::move(client));
        } else if (const auto route = m_socketRoutes.constFind(path); route != m_socketRoutes.constEnd()) {
            (*route)(std::move(socket));
        } else {
            raw->close(QWebSocketProtocol::CloseCodePolicyViolated, u"no such endpoint"_s);
            raw->deleteLater();
            (void)socket.release();
        }
    }
}

void LiveRoutes::onDataFrame(DataClient &client, const QString &text)
{
    // Text that is not a JSON object gives an empty frame without keys, so it changes nothing.
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = frame.value(u"type"_s).toString();
    const QJsonArray keys = frame.value(u"keys"_s).toArray();
    for (const QJsonValue &value : keys) {
        // A value that is not a string becomes an empty key, which fails the prefix test below.
        const QString key = value.toString();
        // Only the site's own keys.
        if (!key.startsWith(client.slug + u':'))
            continue;
        // A repeated watch is ignored, so that a key is answered once per tick and a single
        // unwatch ends it.
        if (type == u"watch"_s && !client.watched.contains(key))
            client.watched.append(key);
        else if (type == u"unwatch"_s)
            client.watched.removeAll(key);
    }
}

// Sends each data client one frame per watched key that has an answer, or a ping when there was
// none, so every client hears something on each tick.
void LiveRoutes::pushTick()
{
    const qint64 now = m_clock.nowUtc().toMSecsSinceEpoch();
    for (const auto &client : m_data) {
        bool pushed = false;
        for (const QString &key : std::as_const(client->watched)) {
            // A key may be watched before its query is known; it is passed over until
            // rememberQuery stores one.
            const auto it = m_queries.constFind(key);
            if (it == m_queries.constEnd())
                continue;
            // The same query over a window of the same length, ending now.
            QJsonObject request = *it;
            // Times are milliseconds written as strings. A stored window from 1000 to 61000 spans
            // 60000, so at now = 1000000 it becomes 940000 to 1000000. Text that is not a number
            // counts as 0, and a negative span is cut to 0 below.
            const qint64 span = request.value(u"to"_s).toString().toLongLong() - request.value(u"from"_s).toString().toLongLong();
            request.insert(u"to"_s, QString::number(now));
            request.insert(u"from"_s, QString::number(now - std::max<qint64>(span, 0)));
            const QJsonObject answer = answerBatchRequest(client->slug, request);
            // A failed query sends nothing and uses up no sequence number.
            if (answer.value(u"status"_s).toInt() != 200)
                continue;
            // seq is raised only when a frame is sent, so a client sees 1, 2, 3 without gaps.
            client->socket->sendTextMessage(liveCompact({{u"type"_s, u"data"_s},
                                                         {u"key"_s, key},
                                                         {u"seq"_s, ++client->seq},
                                                         {u"response"_s, answer.value(u"response"_s)}}));
            pushed = true;
        }
        if (!pushed)
            client->socket->sendTextMessage(liveCompact({{u"type"_s, u"ping"_s}}));
    }
}

// One message may hold several commands, one JSON object per line, and each is answered by a frame
// of its own that repeats the command's id.
void LiveRoutes::onLiveFrame(LiveClient &client, const QString &text)
{
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QJsonObject command = QJsonDocument::fromJson(line.toUtf8()).object();
        // A missing or non-numeric id reads as 0 and is skipped like the other lines that expect
        // no reply.
        const qint64 id = command.value(u"id"_s).toInteger();
        if (id <= 0)
            continue; // a pong or noise
        if (command.contains(u"connect"_s)) {
            client.connected = true;
            // The client id is the record's address in hexadecimal, which no two open live clients
            // can share.
            client.socket->sendTextMessage(liveCompact(
                {{u"id"_s, id},
                 {u"connect"_s, QJsonObject{{u"client"_s, QString::number(quintptr(&client), 16)},
                                            {u"version"_s, u"dev"_s},
                                            {u"ping"_s, 25},
                                            {u"pong"_s, true}}}}));
        } else if (command.contains(u"subscribe"_s)) {
            const QString channel = command.value(u"subscribe"_s).toObject().value(u"channel"_s).toString();
            // Subscribing before connecting gets the same error as asking for a channel other than
            // changeChannel; the socket stays open, and the remaining lines are still handled.
            if (!client.connected || channel != changeChannel) {
                client.socket->sendTextMessage(liveCompact(
                    {{u"id"_s, id}, {u"error"_s, QJsonObject{{u"code"_s, 102}, {u"message"_s, u"unknown channel"_s}}}}));
                continue;
            }
            client.subscribed = true;
            client.socket->sendTextMessage(liveCompact({{u"id"_s, id}, {u"subscribe"_s, QJsonObject{}}}));
        }
    }
}

// Raises the version by one and tells the site's subscribers. A dashboard at version 3 goes to 4
// and, because the result is stored, to 5 on the next call. The key includes the site, so the same
// uid on two sites counts separately.
void LiveRoutes::touch(const QString &slug, const QString &uid)
{
    const qint64 version = dashboardVersion(slug, uid) + 1;
    m_versions.insert(slug + u'/' + uid, version);
    // Needed only for the title, which stays empty when the uid has no demo dashboard.
    const std::optional<QJsonObject> dashboard = demoDashboard(uid);
    const QJsonObject notice{{u"action"_s, u"updated"_s},
                             {u"dashboardUid"_s, uid},
                             {u"version"_s, version},
                             {u"timestamp"_s, m_clock.nowUtc().toMSecsSinceEpoch()},
                             {u"title"_s, dashboard ? dashboard->value(u"title"_s).toString() : QString()}};
    // Built once and sent to all alike. It has no id because it answers no command.
    const QString push = liveCompact(
        {{u"push"_s, QJsonObject{{u"channel"_s, changeChannel}, {u"pub"_s, QJsonObject{{u"data"_s, notice}}}}}});
    for (const auto &client : m_live) {
        if (client->slug == slug && client->subscribed)
            client->socket->sendTextMessage(push);
    }
}

} // namespace korvo::dev
