#pragma once

#include "core/connectivity/connectivityservice.h"

#include <QNetworkInformation>

#include <memory>

namespace korvo {

// The connectivity service over QNetworkInformation. The backend is loaded by
// feature (Reachability): the default one needs NetworkManager, while the glib
// backend works wherever GIO does. Qt reports one reachability and one
// transport medium, so a check answers with a single result. Where the glib
// backend answers on Linux, its reachability never changes after the first
// read, so the service reads the routing table instead, on every change the
// kernel announces (RouteWatcher).
class QtConnectivityService final : public ConnectivityService {
    Q_OBJECT
public:
    explicit QtConnectivityService(QObject *parent = nullptr);
    ~QtConnectivityService() override;

    [[nodiscard]] Future<QList<ConnectivityResult>> checkConnectivity() override;

    // Disconnected gives none; a local, site or internet reachability gives the
    // medium (other when Qt does not know it). Unknown also gives other: without
    // evidence of no connection, the app keeps trying the network.
    [[nodiscard]] static QList<ConnectivityResult> resultsFor(QNetworkInformation::Reachability reachability,
                                                              QNetworkInformation::TransportMedium medium);

private:
    [[nodiscard]] bool ensureBackend();
    [[nodiscard]] QList<ConnectivityResult> current() const;
    void onRoutesChanged();

    QNetworkInformation *m_info = nullptr;
    std::unique_ptr<class RouteWatcher> m_routes;
    QList<ConnectivityResult> m_lastRouted;
};

} // namespace korvo
