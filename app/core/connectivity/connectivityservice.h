#pragma once

#include "core/kernel/future.h"

#include <QList>
#include <QObject>
#include <QString>

#include <stdexcept>

namespace korvo {

// One active kind of connection, or none when nothing is up.
enum class ConnectivityResult { none, wifi, ethernet, mobile, vpn, bluetooth, other };

// True when at least one result is other than none; an empty list is offline.
[[nodiscard]] bool isOnline(const QList<ConnectivityResult> &results);

// A failure of the platform's connectivity service.
class ConnectivityError : public std::runtime_error {
public:
    explicit ConnectivityError(const QString &message);
};

// The platform's connectivity service: a check of the connections up now, and
// a signal for every change it notices. Production uses QtConnectivityService;
// tests override connectivityProvider with FakeConnectivityService.
class ConnectivityService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The connections up now; fails with ConnectivityError when the platform
    // cannot tell.
    [[nodiscard]] virtual Future<QList<ConnectivityResult>> checkConnectivity() = 0;

Q_SIGNALS:
    void connectivityChanged(const QList<korvo::ConnectivityResult> &results);
    // The change stream failed for the moment; later changes may still come.
    void connectivityFailed(const QString &message);
};

} // namespace korvo
