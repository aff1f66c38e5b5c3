#pragma once
// The demo sites' live connections on the dev backend's server, for signed-in
// users who hold a role at the site (or are staff):
// - the data socket /ws/data/<slug> ("Authorization: Bearer <ID token>"):
//   answers "watch"/"unwatch" and, every push interval, pushes a "data" frame
//   for each watched key whose query it has answered (the key "<slug>:<hash>"
//   of a batch answer), the window moved up to now; a "ping" when nothing is
//   watched;
// - the dashboard service's live endpoint /grafana/<slug>/api/live/ws
//   ("X-JWT-Assertion: <ID token>"), speaking its JSON protocol: connect,
//   subscribe to "1/plugin/fernlo-app/dashboard-changes", pings;
// - GET /grafana/<slug>/api/org: the dashboard service's organisation (1);
// - POST /dev/dashboards/<slug>/<uid>/touch: bumps the dashboard's version
//   and publishes an "updated" notice on the change channel.
// The data socket answers an upgrade without a valid token with 401 and one
// for a site the user may not read with 403; the live endpoint closes such a
// handshake at once with a policy-violation code.

#include "core/kernel/clock.h"

#include <QHash>
#include <QHttpServer>
#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

namespace korvo::dev {

class IdentityServer;

class LiveRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 defaultPushIntervalMs = 5000;
    inline static const QString changeChannel = QStringLiteral("1/plugin/fernlo-app/dashboard-changes");

    // `identity`, `clock` and `timers` must outlive the server's routes.
    LiveRoutes(QHttpServer &server, IdentityServer &identity, Clock &clock = defaultClock(),
               TimerFactory &timers = defaultTimerFactory(), qint64 pushIntervalMs = defaultPushIntervalMs);
    ~LiveRoutes() override;

    // Remembers what a batch request of `slug` asked, under its answer's key,
    // so the data socket can push fresh results for it.
    void rememberQuery(const QString &slug, const QString &key, const QJsonObject &request);
    // The current version of a demo dashboard at a site.
    [[nodiscard]] qint64 dashboardVersion(const QString &slug, const QString &uid) const;

    // Hands each WebSocket connection on `path` to `take` (the server's one
    // stream of upgrades is read here).
    void addSocketRoute(const QString &path, std::function<void(std::unique_ptr<QWebSocket>)> take);

    [[nodiscard]] int dataClients() const;
    [[nodiscard]] int liveClients() const;
    // The keys the data sockets watch now, over all of them.
    [[nodiscard]] int watchedKeys() const;

private:
    struct DataClient;
    struct LiveClient;

    void onWebSocket();
    void onDataFrame(DataClient &client, const QString &text);
    void onLiveFrame(LiveClient &client, const QString &text);
    void pushTick();
    void touch(const QString &slug, const QString &uid);

    IdentityServer &m_identity;
    Clock &m_clock;
    QHttpServer &m_server;
    TimerHandle m_push;
    std::vector<std::unique_ptr<DataClient>> m_data;
    std::vector<std::unique_ptr<LiveClient>> m_live;
    QHash<QString, QJsonObject> m_queries; // key -> batch request
    QHash<QString, qint64> m_versions;     // "<slug>/<uid>" -> version
    QHash<QString, std::function<void(std::unique_ptr<QWebSocket>)>> m_socketRoutes;
};

} // namespace korvo::dev
