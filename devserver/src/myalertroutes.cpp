/*
 * Answers the signed-in user's requests for their own alerts, mutes and alert history, and pushes
 * changes of the alert store to WebSocket clients. The /me routes resolve the caller's claims
 * first and answer 401 without them; the alert list, the history and the push then share one role
 * check per site. A socket passes two steps: the /ws/alerts route lets the upgrade through, then
 * LiveRoutes hands the connection to take(), which keeps it in m_clients with its claims. From
 * there onAlertChanged() runs on the store's signal and sends a frame to the clients that may read
 * the site. Alerts and silences are read from the store on each request, while mutes live only in
 * this object's memory.
 */
#include "myalertroutes.h"

#include "demoalerts.h"
#include "demosite.h"
#include "identityserver.h"
#include "liveroutes.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

// An open alert socket with the claims its token gave at the handshake. They are not read again,
// so a role granted or withdrawn later takes effect only on a new connection.
struct MyAlertRoutes::Client {
    std::unique_ptr<QWebSocket> socket;
    QJsonObject claims;
};

namespace {

QHttpServerResponse mineDetail(const QString &text, Status status)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, text}}, status);
}

// The super admin claim must be the JSON value true; 1 or "true" does not count. Otherwise it is
// enough that fl_roles has the slug as a key, whatever role stands there. An unknown site is
// refused even to a super admin.
bool mineMayRead(const QJsonObject &claims, const QString &slug)
{
    if (!isDemoSite(slug))
        return false;
    return claims.value(u"fl_super_admin"_s) == QJsonValue(true) || claims.value(u"fl_roles"_s).toObject().contains(slug);
}

// The prefix is matched with its exact case and one space; 7 is the length of "Bearer ". Any other
// header, or none, gives an empty string.
QString mineBearerOf(const QNetworkRequest &request)
{
    const QByteArray value = request.rawHeader("Authorization");
    return value.startsWith("Bearer ") ? QString::fromLatin1(value.mid(7)) : QString();
}

QString mineCompact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A whole number of seconds since the epoch, from a query value.
std::optional<QDateTime> mineEpochParameter(const QString &text)
{
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    // The conversion also fails on an empty string, so a missing query parameter is refused like a
    // malformed one.
    if (!ok || seconds < 0 || seconds > 253'402'300'799) // up to the year 9999
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Builds the fields that all event kinds share; the caller adds actor, until or reason. The time
// is passed separately because only a "fired" event happens at the alert's start.
QJsonObject mineHistoryEvent(const QString &kind, const QDateTime &at, const DemoAlert &alert)
{
    return {{u"kind"_s, kind},
            {u"at"_s, double(at.toSecsSinceEpoch())},
            {u"alertId"_s, QString::number(alert.id)},
            {u"name"_s, alert.spec.rule},
            {u"summary"_s, alert.spec.summary},
            {u"severity"_s, alert.spec.severity}};
}

// Whether every matcher of the silence equals one of the alert's labels.
bool mineSilences(const DemoSilence &silence, const DemoAlert &alert)
{
    const QMap<QString, QString> labels = alert.labels();
    for (const QJsonValue &m : silence.matchers) {
        const QJsonObject matcher = m.toObject();
        // A label the alert lacks reads as an empty string, so a matcher with a value for it
        // fails, while one with an empty value passes.
        if (labels.value(matcher.value(u"name"_s).toString()) != matcher.value(u"value"_s).toString())
            return false;
    }
    // With no matchers the loop has nothing to refuse, so without this test such a silence would
    // count for every alert.
    return !silence.matchers.isEmpty();
}

} // namespace

// Rebuilds the site's whole event list on each call, then filters, sorts and cuts out one page.
// The offset counts within the filtered list, so a cursor makes sense only with the same from and
// to that produced it.
QJsonObject alertHistoryPage(const DemoAlertStore &store, const QString &slug, const QDateTime &from,
                             const QDateTime &to, int limit, int offset)
{
    struct Timed {
        QDateTime at;
        QJsonObject event;
    };
    QList<Timed> events;
    const QList<DemoAlert> alerts = store.alerts(slug);
    const QList<DemoSilence> silenceList = store.silences(slug);
    for (const DemoAlert &alert : alerts) {
        events.append({alert.startsAt, mineHistoryEvent(u"fired"_s, alert.startsAt, alert)});
        if (alert.ackAt) {
            QJsonObject event = mineHistoryEvent(u"acknowledged"_s, *alert.ackAt, alert);
            event.insert(u"actor"_s, alert.ackBy.value_or(QString()));
            events.append({*alert.ackAt, event});
        }
        for (const DemoSilence &silence : silenceList) {
            if (!mineSilences(silence, alert) || silence.endsAt <= alert.startsAt)
                continue;
            // A silence older than the alert shelves it from the moment it fires: silence from
            // 9:30 to 11:00, alert at 10:00, event at 10:00. One that ended by 10:00 was skipped
            // above.
            const QDateTime at = std::max(silence.startsAt, alert.startsAt);
            QJsonObject event = mineHistoryEvent(u"shelved"_s, at, alert);
            event.insert(u"actor"_s, silence.createdBy);
            event.insert(u"until"_s, double(silence.endsAt.toSecsSinceEpoch()));
            events.append({at, event});
        }
        if (alert.resolvedAt) {
            QJsonObject event = mineHistoryEvent(u"resolved"_s, *alert.resolvedAt, alert);
            event.insert(u"reason"_s, u"auto-close"_s);
            events.append({*alert.resolvedAt, event});
        }
    }
    // Events are filtered one by one, not alerts, so an alert that fired before the window still
    // shows its resolution inside it. Both ends of the window are included.
    events.removeIf([&](const Timed &t) { return t.at < from || t.at > to; });
    // Stable, so events of one alert with the same time keep the order they were added in: fired,
    // acknowledged, shelved, resolved.
    std::stable_sort(events.begin(), events.end(), [](const Timed &a, const Timed &b) { return a.at < b.at; });
    QJsonArray page;
    // With 450 events and a limit of 200, offset 0 gives cursor "200", offset 200 gives "400", and
    // offset 400 gives the last 50 events and null, since 450 is not below 450. An offset past the
    // end gives an empty page and null.
    for (qsizetype i = offset; i < events.size() && page.size() < limit; ++i)
        page.append(events.at(i).event);
    const qsizetype next = offset + page.size();
    return {{u"events"_s, page},
            {u"nextCursor"_s, next < events.size() ? QJsonValue(QString::number(next)) : QJsonValue(QJsonValue::Null)}};
}

MyAlertRoutes::MyAlertRoutes(QHttpServer &server, IdentityServer &identity, DemoAlertStore &store, LiveRoutes &live)
    : m_identity(identity)
    , m_store(store)
{
    connect(&store, &DemoAlertStore::alertChanged, this, &MyAlertRoutes::onAlertChanged);
    live.addSocketRoute(u"/ws/alerts"_s, [this](std::unique_ptr<QWebSocket> socket) { take(std::move(socket)); });

    // Qt 6.4 hands an upgrade on only when a route takes it: this one takes
    // it with a valid token and refuses it otherwise.
    server.route(u"/ws/alerts"_s, [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        // A request that is no WebSocket upgrade gets 426. The token is checked here so that a
        // refusal can still be a plain 401; take() verifies it again because it receives only the
        // socket and needs the claims.
        if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
            responder.write(Status::UpgradeRequired);
        else if (!m_identity.verifyIdToken(bearerToken(request)))
            responder.write(Status::Unauthorized);
    });

    server.route(u"/me/alerts"_s, Method::Get, [this](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = m_identity.callerOf(request);
        if (!claims)
            return mineDetail(u"not_authenticated"_s, Status::Unauthorized);
        QJsonArray alerts;
        // Goes through the demo sites rather than the caller's roles, so a super admin without any
        // role entry gets the alerts of all of them.
        for (const QString &slug : demoSiteSlugs()) {
            if (!mineMayRead(*claims, slug))
                continue;
            for (const DemoAlert &alert : m_store.standing(slug)) {
                QJsonObject item{{u"clientId"_s, slug},
                                 {u"alertId"_s, QString::number(alert.id)},
                                 {u"summary"_s, alert.spec.summary},
                                 {u"status"_s, alert.state == DemoAlertState::acknowledged ? u"acknowledged"_s
                                                                                           : u"firing"_s}};
                if (alert.ackBy)
                    item.insert(u"ackedBy"_s, *alert.ackBy);
                if (alert.ackAt)
                    item.insert(u"ackedAt"_s, double(alert.ackAt->toSecsSinceEpoch()));
                alerts.append(item);
            }
        }
        return QHttpServerResponse(QJsonObject{{u"alerts"_s, alerts}});
    });

    // One handler for three methods: GET lists, PUT sets one mute and DELETE removes one. PUT
    // reads its scope and target from the JSON body, DELETE from the query.
    server.route(u"/me/alert-mutes"_s, Method::Get | Method::Put | Method::Delete, [this](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = m_identity.callerOf(request);
        if (!claims)
            return mineDetail(u"not_authenticated"_s, Status::Unauthorized);
        const QString email = claims->value(u"email"_s).toString();
        const QDateTime now = m_store.clock().nowUtc();
        // Creates an empty list on a user's first request. The reference holds for the whole
        // handler because nothing below adds to m_mutes.
        QList<Mute> &mutes = m_mutes[email];
        // Expired mutes are dropped on access instead of by a timer, so they neither show up in
        // the list nor count towards maxMutesPerUser. A mute that ends exactly now is already
        // over.
        mutes.removeIf([&now](const Mute &m) { return m.until <= now; });
        if (request.method() == Method::Get) {
            QJsonArray list;
            for (const Mute &m : std::as_const(mutes))
                list.append(QJsonObject{{u"muteKey"_s, m.scope + u':' + m.target},
                                        {u"scope"_s, m.scope},
                                        {u"target"_s, m.target},
                                        {u"mutedUntil"_s, double(m.until.toSecsSinceEpoch())}});
            return QHttpServerResponse(QJsonObject{{u"mutes"_s, list}});
        }
        QString scope;
        QString target;
        QDateTime until;
        if (request.method() == Method::Put) {
            const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
            scope = body.value(u"scope"_s).toString();
            target = body.value(u"target"_s).toString();
            const QJsonValue seconds = body.value(u"mutedUntil"_s);
            // When mutedUntil is missing or not a number, `until` stays invalid and the PUT is
            // refused further down.
            if (seconds.isDouble())
                until = QDateTime::fromSecsSinceEpoch(qint64(seconds.toDouble()), Qt::UTC);
        } else {
            const QUrlQuery query(request.url());
            scope = query.queryItemValue(u"scope"_s, QUrl::FullyDecoded);
            target = query.queryItemValue(u"target"_s, QUrl::FullyDecoded);
        }
        // A target of blanks only is refused, but an accepted one is stored untrimmed, so DELETE
        // must send it with the same spaces to match.
        if ((scope != u"rule" && scope != u"equipment") || target.trimmed().isEmpty() || target.size() > 200)
            return mineDetail(u"scope must be rule or equipment, with a target"_s, Status::BadRequest);
        mutes.removeIf([&](const Mute &m) { return m.scope == scope && m.target == target; });
        if (request.method() == Method::Put) {
            if (!until.isValid() || until <= now)
                return mineDetail(u"mutedUntil must be in the future"_s, Status::BadRequest);
            if (mutes.size() >= maxMutesPerUser)
                return mineDetail(u"too many mutes"_s, Status::BadRequest);
            mutes.append(Mute{scope, target, until});
        }
        // DELETE answers 204 whether or not a mute matched, so it can be repeated.
        return QHttpServerResponse(Status::NoContent);
    });

    server.route(u"/me/alerts/history"_s, Method::Get, [this](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = m_identity.callerOf(request);
        if (!claims)
            return mineDetail(u"not_authenticated"_s, Status::Unauthorized);
        const QUrlQuery query(request.url());
        const QString slug = query.queryItemValue(u"clientId"_s, QUrl::FullyDecoded);
        // Tested ahead of the role check, which is also false for an unknown site; in the other
        // order such a site would answer 403 instead of 404.
        if (!isDemoSite(slug))
            return mineDetail(u"site_not_found"_s, Status::NotFound);
        if (!mineMayRead(*claims, slug))
            return mineDetail(u"forbidden"_s, Status::Forbidden);
        const std::optional<QDateTime> from = mineEpochParameter(query.queryItemValue(u"from"_s));
        const std::optional<QDateTime> to = mineEpochParameter(query.queryItemValue(u"to"_s));
        if (!from || !to || *to < *from)
            return mineDetail(u"from and to must be epoch seconds, from before to"_s, Status::BadRequest);
        bool ok = false;
        int limit = query.queryItemValue(u"limit"_s).toInt(&ok);
        // A missing, malformed or non-positive limit becomes a full page instead of an error, and
        // the next line cuts 500 down to 200.
        if (!ok || limit < 1)
            limit = maxHistoryPage;
        limit = std::min(limit, maxHistoryPage);
        int offset = 0;
        // A missing cursor means the first page. One that is present but empty, negative or not a
        // number answers 400, unlike a bad limit.
        if (query.hasQueryItem(u"cursor"_s)) {
            offset = query.queryItemValue(u"cursor"_s).toInt(&ok);
            if (!ok || offset < 0)
                return mineDetail(u"unknown cursor"_s, Status::BadRequest);
        }
        return QHttpServerResponse(alertHistoryPage(m_store, slug, *from, *to, limit, offset));
    });
}

// Defined here because the header only declares Client, and destroying the unique_ptrs in
// m_clients needs the complete type.
MyAlertRoutes::~MyAlertRoutes() = default;

// Takes ownership of a connection from LiveRoutes: it is either closed for want of valid claims,
// or kept in m_clients until it disconnects.
void MyAlertRoutes::take(std::unique_ptr<QWebSocket> socket)
{
    QWebSocket *raw = socket.get();
    const std::optional<QJsonObject> claims = m_identity.verifyIdToken(mineBearerOf(raw->request()));
    if (!claims) {
        raw->close(QWebSocketProtocol::CloseCodePolicyViolated, u"not_authenticated"_s);
        // deleteLater() now owns the deletion, so the unique_ptr has to let go or the socket would
        // be deleted twice.
        raw->deleteLater();
        (void)socket.release();
        return;
    }
    auto client = std::make_unique<Client>(Client{std::move(socket), *claims});
    Client *held = client.get();
    connect(raw, &QWebSocket::disconnected, this, [this, held] {
        const auto it = std::find_if(m_clients.begin(), m_clients.end(), [held](const auto &c) { return c.get() == held; });
        // The socket is still emitting its signal here, so it must not be destroyed on the spot:
        // it is released to deleteLater() before erasing the client, which would otherwise delete
        // it.
        if (it != m_clients.end()) {
            (*it)->socket.release()->deleteLater();
            m_clients.erase(it);
        }
    });
    m_clients.push_back(std::move(client));
}

void MyAlertRoutes::onAlertChanged(const DemoAlert &alert, DemoAlertChange change)
{
    QJsonObject frame{{u"clientId"_s, alert.slug}, {u"alertId"_s, QString::number(alert.id)},
                      {u"summary"_s, alert.spec.summary}};
    switch (change) {
    case DemoAlertChange::created:
        frame.insert(u"type"_s, u"alert"_s);
        break;
    case DemoAlertChange::acknowledged:
        frame.insert(u"type"_s, u"alert_status"_s);
        frame.insert(u"status"_s, u"acknowledged"_s);
        if (alert.ackBy)
            frame.insert(u"ackedBy"_s, *alert.ackBy);
        if (alert.ackAt)
            frame.insert(u"ackedAt"_s, double(alert.ackAt->toSecsSinceEpoch()));
        break;
    // A resolved alert goes out as "closed" on the socket, whereas the history calls the same
    // change "resolved".
    case DemoAlertChange::resolved:
        frame.insert(u"type"_s, u"alert_status"_s);
        frame.insert(u"status"_s, u"closed"_s);
        break;
    }
    // Serialized once, since the frame is the same for every recipient; the loop only decides who
    // gets it.
    const QString text = mineCompact(frame);
    for (const auto &client : m_clients) {
        if (mineMayRead(client->claims, alert.slug))
            client->socket->sendTextMessage(text);
    }
}

} // namespace korvo::dev
