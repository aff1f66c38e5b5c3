/*
 * Turns the state that Qt or the kernel's routing table reports into one connectivity result, for
 * checks and change signals alike. The first successful check loads the backend and connects the
 * change sources, so no change is announced before it. From then on current() supplies both: from
 * the routing table when a route watcher is running, otherwise from QNetworkInformation. The
 * routed path announces only a result that differs from the last one, while the other path
 * announces on each signal from Qt.
 */
#include "core/connectivity/qtconnectivityservice.h"

#include "core/connectivity/routewatcher.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
Q_LOGGING_CATEGORY(lcConnectivity, "korvo.connectivity")
} // namespace

QtConnectivityService::QtConnectivityService(QObject *parent)
    : ConnectivityService(parent)
{
}

// Defined here, where RouteWatcher is complete, because the unique_ptr member must be able to
// delete it.
QtConnectivityService::~QtConnectivityService() = default;

Future<QList<ConnectivityResult>> QtConnectivityService::checkConnectivity()
{
    if (!ensureBackend()) {
        return Future<QList<ConnectivityResult>>::failed(std::make_exception_ptr(
            ConnectivityError(u"no network-information backend reports reachability"_s)));
    }
    return Future<QList<ConnectivityResult>>::ready(current());
}

QList<ConnectivityResult> QtConnectivityService::resultsFor(QNetworkInformation::Reachability reachability,
                                                            QNetworkInformation::TransportMedium medium)
{
    using Reachability = QNetworkInformation::Reachability;
    using Medium = QNetworkInformation::TransportMedium;
    // Tested before the medium: Disconnected with WiFi gives none, while Online with WiFi gives
    // wifi.
    if (reachability == Reachability::Disconnected) {
        return {ConnectivityResult::none};
    }
    switch (medium) {
    case Medium::Ethernet:
        return {ConnectivityResult::ethernet};
    case Medium::WiFi:
        return {ConnectivityResult::wifi};
    case Medium::Cellular:
        return {ConnectivityResult::mobile};
    case Medium::Bluetooth:
        return {ConnectivityResult::bluetooth};
    case Medium::Unknown:
        break;
    }
    return {ConnectivityResult::other};
}

bool QtConnectivityService::ensureBackend()
{
    // Once m_info is set the change signals are connected too, so later checks do not connect them
    // twice.
    if (m_info) {
        return true;
    }
    // The instance is process-wide: another part of the app may have loaded it.
    auto *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) {
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
            return false;
        }
        info = QNetworkInformation::instance();
    }
    if (!info) {
        return false;
    }
    m_info = info;
    if (m_info->backendName() == u"glib"_s) {
        auto routes = std::make_unique<RouteWatcher>();
        if (routes->watching()) {
            // Set before current() is called, since current() chooses the routing table by it;
            // that first result is the baseline for onRoutesChanged().
            m_routes = std::move(routes);
            m_lastRouted = current();
            connect(m_routes.get(), &RouteWatcher::changed, this, &QtConnectivityService::onRoutesChanged);
            return true;
        }
    }
    // Reached with a backend other than glib, or when the route watcher could not start.
    const auto publish = [this] { Q_EMIT connectivityChanged(current()); };
    connect(m_info, &QNetworkInformation::reachabilityChanged, this, publish);
    connect(m_info, &QNetworkInformation::transportMediumChanged, this, publish);
    return true;
}

QList<ConnectivityResult> QtConnectivityService::current() const
{
    if (m_routes)
        return {systemHasDefaultRoute() ? ConnectivityResult::other : ConnectivityResult::none};
    return resultsFor(m_info->reachability(), m_info->transportMedium());
}

void QtConnectivityService::onRoutesChanged()
{
    // Most announcements (an address, another link) change nothing here.
    const QList<ConnectivityResult> now = current();
    if (now == m_lastRouted)
        return;
    m_lastRouted = now;
    qCInfo(lcConnectivity) << (isOnline(now) ? "a route out is back: online" : "no route out: offline");
    Q_EMIT connectivityChanged(now);
}

} // namespace korvo

#include "moc_qtconnectivityservice.cpp"
