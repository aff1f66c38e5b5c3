// The launch argument of a clicked toast, and the route it leads to.
#include "harness.h"

#include "core/push/pushrouting.h"
#include "routing/routelocation.h"

namespace korvo::fuzz {

int launchArgument(const uint8_t *data, size_t size)
{
    const QString argument = QString::fromUtf8(bytes(data, size));
    const LaunchPairs pairs = parseLaunchArgument(argument);
    for (const auto &[key, value] : pairs)
        require(!key.isEmpty() && key == key.trimmed(), "a key is empty or untrimmed");
    const std::optional<NavigationTarget> target = launchTarget(argument);
    if (target) {
        const QString location = routing::routeLocation(target->route);
        require(location.startsWith(u'/'), "location is not a path");
        require(!location.startsWith(QStringLiteral("//")), "location names a host");
        if (location.startsWith(QStringLiteral("/dashboards/d/")) && !isLocalToastLaunch(argument)) {
            for (const QChar c : location.mid(14))
                require(c.isLetterOrNumber() || c == u'_' || c == u'-', "dashboard uid leaves its segment");
        }
        // An app-link payload of the target reads back as the same site and location.
        const std::optional<NavigationTarget> back = decodeAppLinkTarget(encodeAppLinkTarget(target->clientId, location));
        require(back && back->clientId == target->clientId && routing::routeLocation(back->route) == location,
                "payload does not round-trip");
    }
    // Encoding the parsed pairs and parsing them again gives them back.
    require(parseLaunchArgument(encodeLaunchArgument(pairs)) == pairs, "pairs do not round-trip");
    return 0;
}

} // namespace korvo::fuzz
