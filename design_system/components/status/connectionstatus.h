#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Holder namespace so QML reads the values as ConnectionStatus.Live and so on.
namespace ConnectionStatusNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ConnectionStatus)

// How fresh the data on screen is, app-wide. The order is fixed.
enum class ConnectionStatus {
    Live,    // data is arriving and current
    Delayed, // data arrives, but some of it is late or failing
    Offline, // there is no network connection
    Stale,   // what is shown is old or cached
    Loading, // data is still being fetched
};
Q_ENUM_NS(ConnectionStatus)
} // namespace ConnectionStatusNs

using ConnectionStatus = ConnectionStatusNs::ConnectionStatus;

} // namespace korvo::ds
