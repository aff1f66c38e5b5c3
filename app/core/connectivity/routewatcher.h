#pragma once
// Whether the system has a route out (a default route), and a watcher of the
// kernel's route and link changes. On Linux without NetworkManager, Qt's
// network information comes from GIO, whose reachability is read once and
// never changes after (GIO does not notify it), so an app started offline
// would stay offline for good; the connectivity service then reads the
// routing table itself, on every change the kernel announces.

#include <QByteArrayView>
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace korvo {

// A default route that is up and not a reject route (as the loopback's IPv6
// default is), in the text of /proc/net/route (IPv4) or /proc/net/ipv6_route
// (IPv6), as GIO counts them. Malformed lines are skipped.
[[nodiscard]] bool hasDefaultRouteIpv4(QByteArrayView procNetRoute);
[[nodiscard]] bool hasDefaultRouteIpv6(QByteArrayView procNetIpv6Route);

// Both tables as the system has them now; false where they cannot be read.
[[nodiscard]] bool systemHasDefaultRoute();

// Announces every change of links, addresses or routes the kernel reports.
// Only on Linux; elsewhere (or when the kernel refuses the socket) it never
// announces, and `watching` is false.
class RouteWatcher final : public QObject {
    Q_OBJECT
public:
    explicit RouteWatcher(QObject *parent = nullptr);
    ~RouteWatcher() override;

    [[nodiscard]] bool watching() const { return m_socket >= 0; }

Q_SIGNALS:
    void changed();

private:
    void drain();

    int m_socket = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace korvo
