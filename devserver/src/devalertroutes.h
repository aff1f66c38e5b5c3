#pragma once
// A hand on the demo plant for walks and demos: raises a critical alert at a
// demo site now, as the plant simulation would when a reading crosses its
// limit, so that its push can be watched without waiting for the plant.
// - POST /dev/alerts/raise {"site": slug}: 200 {"alertId": n}; only from
//   loopback with the dev folder's token in "X-Dev-Token" (else 403); an
//   unknown site 404.

#include <QByteArray>
#include <QHttpServer>

class QHttpServerRequest;

namespace korvo::dev {

// A loopback caller with the dev folder's token in "X-Dev-Token" (compared
// without an early exit).
[[nodiscard]] bool isDevCaller(const QByteArray &token, const QHttpServerRequest &request);

class DemoAlertStore;

class DevAlertRoutes {
public:
    // `store` must outlive the server's routes.
    DevAlertRoutes(QHttpServer &server, DemoAlertStore &store, QByteArray devToken);

private:
    DemoAlertStore &m_store;
    QByteArray m_devToken;
};

} // namespace korvo::dev
