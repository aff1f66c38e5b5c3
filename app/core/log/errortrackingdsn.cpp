/*
 * Splits an endpoint string into its parts, refusing it as a whole if any required one is missing,
 * and joins them again into the address that events are posted to.
 */
#include "core/log/errortrackingdsn.h"

#include <QRegularExpression>

namespace korvo {
using namespace Qt::StringLiterals;

std::optional<ErrorTrackingDsn> ErrorTrackingDsn::parse(const QString &dsn)
{
    const QUrl url(dsn.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    ErrorTrackingDsn out;
    out.scheme = url.scheme().toLower();
    if (out.scheme != u"http"_s && out.scheme != u"https"_s)
        return std::nullopt;
    out.publicKey = url.userName(QUrl::FullyDecoded);
    out.host = url.host(QUrl::FullyEncoded);
    if (out.publicKey.isEmpty() || out.host.isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    // Without an explicit port, https gives 443 and http gives 80.
    out.port = url.port(out.scheme == u"https"_s ? 443 : 80);

    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    // "/prefix/42/" has lost its last slash by now, so the id is "42" and the prefix "/prefix";
    // "/42" gives an empty prefix. A path of only slashes is empty here and is refused.
    const auto slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    out.projectId = path.mid(slash + 1);
    out.pathPrefix = path.left(slash);
    static const QRegularExpression projectPattern(u"^[0-9A-Za-z_-]+$"_s);
    if (!projectPattern.match(out.projectId).hasMatch())
        return std::nullopt;
    return out;
}

QUrl ErrorTrackingDsn::storeUrl() const
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    url.setPort(port);
    url.setPath(pathPrefix + u"/api/"_s + projectId + u"/store/"_s, QUrl::StrictMode);
    return url;
}

} // namespace korvo
