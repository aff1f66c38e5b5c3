#pragma once
// The signed-in user's own alert routes on the dev backend, over the alert
// store (demoalerts.h):
// - GET /me/alerts: the standing alerts of every demo site the user holds a
//   role at (all of them for staff): {"alerts": [{clientId, alertId,
//   summary, status, ackedBy, ackedAt}]};
// - GET, PUT and DELETE /me/alert-mutes: the user's own mutes
//   ({"mutes": [{muteKey, scope, target, mutedUntil}]}; PUT {scope, target,
//   mutedUntil}; DELETE ?scope=&target=), expired ones left out;
// - GET /me/alerts/history?clientId=&from=&to=&limit=&cursor=: the site's
//   fired, acknowledged, shelved and resolved events in the window, oldest
//   first, `limit` (at most 200) a page, `nextCursor` to the next page;
// - the alert socket /ws/alerts ("Authorization: Bearer <ID token>"), which
//   pushes each change of the store at a site the user may read:
//   {"type":"alert"} for a new alert, {"type":"alert_status","status":
//   "acknowledged"|"closed"} for the others.
// Without a valid ID token: 401 (the socket refuses its upgrade so too).

#include <QDateTime>
#include <QHash>
#include <QHttpServer>
#include <QJsonObject>
#include <QObject>

#include <memory>
#include <vector>

class QWebSocket;

namespace korvo::dev {

class DemoAlertStore;
class IdentityServer;
class LiveRoutes;
struct DemoAlert;
enum class DemoAlertChange;

class MyAlertRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr int maxHistoryPage = 200;
    static constexpr int maxMutesPerUser = 500;

    // `identity`, `store` and `live` must outlive the server's routes; the
    // alert socket's connections come through `live`.
    MyAlertRoutes(QHttpServer &server, IdentityServer &identity, DemoAlertStore &store, LiveRoutes &live);
    ~MyAlertRoutes() override;

    [[nodiscard]] int socketClients() const { return static_cast<int>(m_clients.size()); }

private:
    struct Mute {
        QString scope;
        QString target;
        QDateTime until;
    };
    struct Client;

    void take(std::unique_ptr<QWebSocket> socket);
    void onAlertChanged(const DemoAlert &alert, DemoAlertChange change);

    IdentityServer &m_identity;
    DemoAlertStore &m_store;
    QHash<QString, QList<Mute>> m_mutes; // by the user's e-mail
    std::vector<std::unique_ptr<Client>> m_clients;
};

// The history page of `slug` in [from, to] from `offset`, as the route
// answers it, for tests without a server.
[[nodiscard]] QJsonObject alertHistoryPage(const DemoAlertStore &store, const QString &slug, const QDateTime &from,
                                           const QDateTime &to, int limit, int offset);

} // namespace korvo::dev
