#include "core/connectivity/qtconnectivityservice.h"

using namespace Qt::StringLiterals;

namespace korvo {

QtConnectivityService::QtConnectivityService(QObject *parent)
    : ConnectivityService(parent)
{
}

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
    const auto publish = [this] { Q_EMIT connectivityChanged(current()); };
    connect(m_info, &QNetworkInformation::reachabilityChanged, this, publish);
    connect(m_info, &QNetworkInformation::transportMediumChanged, this, publish);
    return true;
}

QList<ConnectivityResult> QtConnectivityService::current() const
{
    return resultsFor(m_info->reachability(), m_info->transportMedium());
}

} // namespace korvo

#include "moc_qtconnectivityservice.cpp"
