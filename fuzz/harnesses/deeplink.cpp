// Links that open the app.
#include "harness.h"

#include "core/deeplinks/deeplinkresolver.h"
#include "routing/routelocation.h"

#include <QRegularExpression>

namespace korvo::fuzz {

// A link that resolves to no target is a valid result and ends the run; the checks apply to
// accepted links.
int deepLink(const uint8_t *data, size_t size)
{
    static const DeepLinkDomains domains{QStringLiteral("fnlo.test"), QStringLiteral("fernlo.test")};
    // One to 63 characters: the two outer ones plus up to 61 between. A hyphen may not stand at
    // either end, so "a-b" matches and "-ab" does not.
    static const QRegularExpression label(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"));
    const QUrl link(QString::fromUtf8(bytes(data, size)));
    const std::optional<NavigationTarget> target = deepLinkLocation(link, domains);
    if (!target)
        return 0;
    const QString location = routing::routeLocation(target->route);
    require(location.startsWith(u'/'), "location is not a path");
    // A leading "//" would make the next segment read as a host.
    require(!location.startsWith(QStringLiteral("//")), "location names a host");
    if (target->clientId) {
        require(label.match(*target->clientId).hasMatch(), "site is not a DNS label");
        require(!isReservedHostLabel(*target->clientId), "site is a reserved host label");
    }
    return 0;
}

} // namespace korvo::fuzz
