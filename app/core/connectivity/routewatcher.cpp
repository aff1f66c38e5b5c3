/*
 * Finds a default route by parsing the kernel's two routing tables as text, and watches a netlink
 * socket for news that they may have changed. Each table is cut into lines by anyLine() and into
 * columns by fields(), then a test per address family looks at flags, destination and mask or
 * prefix length. The watcher does not interpret the messages: drain() empties the socket and emits
 * changed() once, and the receiver reads the tables again.
 */
#include "core/connectivity/routewatcher.h"

#include <QFile>
#include <QList>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace korvo {

namespace {

constexpr unsigned routeUp = 0x0001;     // RTF_UP
constexpr unsigned routeReject = 0x0200; // RTF_REJECT

QList<QByteArrayView> fields(QByteArrayView line)
{
    QList<QByteArrayView> out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.append(line.sliced(start, i - start));
    }
    return out;
}

// An empty column does not count as zero, so it cannot pass for a default route.
bool allZero(QByteArrayView hex)
{
    if (hex.isEmpty())
        return false;
    for (const char c : hex) {
        if (c != '0')
            return false;
    }
    return true;
}

std::optional<unsigned> hexFlags(QByteArrayView text)
{
    bool ok = false;
    const unsigned value = text.toByteArray().toUInt(&ok, 16);
    return ok ? std::optional<unsigned>(value) : std::nullopt;
}

// Stops at the first line that row accepts; a last line without a newline is still tested.
template<typename Row>
bool anyLine(QByteArrayView text, Row row)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (row(fields(text.sliced(start, end - start))))
            return true;
        start = end + 1;
    }
    return false;
}

QByteArray readProc(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // A file that cannot be opened gives an empty text, which has no lines and so no default
    // route.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

bool hasDefaultRouteIpv4(QByteArrayView text)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    return anyLine(text, [](const QList<QByteArrayView> &f) {
        if (f.size() < 8 || f[0] == "Iface")
            return false;
        const std::optional<unsigned> flags = hexFlags(f[3]);
        return flags && (*flags & routeUp) && !(*flags & routeReject) && allZero(f[1]) && allZero(f[7]);
    });
}

bool hasDefaultRouteIpv6(QByteArrayView text)
{
    // destination, prefix length, source, source prefix length, next hop,
    // metric, references, use, flags, device
    return anyLine(text, [](const QList<QByteArrayView> &f) {
        if (f.size() < 10)
            return false;
        const std::optional<unsigned> flags = hexFlags(f[8]);
        // Flags 00200200 contain 0x0200, so such a row is refused; a zero destination with prefix
        // length 01 (::/1) fails the last test.
        return flags && (*flags & routeUp) && !(*flags & routeReject) && f[0].size() == 32 && allZero(f[0])
               && allZero(f[1]);
    });
}

bool systemHasDefaultRoute()
{
    return hasDefaultRouteIpv4(readProc("/proc/net/route")) || hasDefaultRouteIpv6(readProc("/proc/net/ipv6_route"));
}

RouteWatcher::RouteWatcher(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_LINUX
    // Non-blocking, because drain() reads until the socket is empty and would otherwise hang the
    // thread there.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    m_socket = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { drain(); });
#endif
}

RouteWatcher::~RouteWatcher()
{
    // The notifier goes first, so it never watches a closed descriptor.
    m_notifier.reset();
#ifdef Q_OS_LINUX
    if (m_socket >= 0)
        ::close(m_socket);
#endif
}

void RouteWatcher::drain()
{
#ifdef Q_OS_LINUX
    // What changed is read from the tables afterwards; the messages only say
    // that something did.
    char buffer[8192];
    bool any = false;
    for (;;) {
        const ssize_t read = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (read < 0 && errno == ENOBUFS) {
            // More changed than the socket could hold: still a change.
            any = true;
            continue;
        }
        // An empty socket gives -1 with EAGAIN, which ends the loop.
        if (read <= 0)
            break;
        any = true;
    }
    if (any)
        Q_EMIT changed();
#endif
}

} // namespace korvo

#include "moc_routewatcher.cpp"
