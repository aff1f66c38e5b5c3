#pragma once
// Where a click on a notification leads. A toast's launch argument is a text
// of pairs ("key=value" joined by ";", values percent-encoded): the app's own
// notifications carry one pair "payload" whose value is an app-link target
// (JSON {"c": site slug or null, "l": location}); push toasts carry push data,
// which names a route key (routing places it).

#include "core/deeplinks/navigationtarget.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace korvo {

// Pairs in their first order; a key met again replaces the earlier value.
using LaunchPairs = QList<std::pair<QString, QString>>;

// Malformed pieces (no key, bad percent escapes, bytes that are not UTF-8)
// are skipped one by one. Keys are trimmed, never decoded; "+" stays "+".
[[nodiscard]] LaunchPairs parseLaunchArgument(const QString &argument);
// A click on one of the app's own notifications: the argument holds "payload".
[[nodiscard]] bool isLocalToastLaunch(const QString &argument);
[[nodiscard]] std::optional<QString> localToastPayload(const QString &argument);
// The payload's target for the app's own notifications, else the push route.
[[nodiscard]] std::optional<NavigationTarget> launchTarget(const QString &argument);

// "key=value" pairs joined by ";": keys as they are, values component-encoded.
[[nodiscard]] QString encodeLaunchArgument(const LaunchPairs &pairs);
// The app-link payload of a site and an in-app location: JSON {"c": site or
// null, "l": location}.
[[nodiscard]] QString encodeAppLinkTarget(const std::optional<QString> &clientId, const QString &location);

// The target of an app-link payload: a JSON object whose "l" is a non-empty
// text (the target's app location) and whose "c", when a non-empty text, is
// the site; nothing otherwise.
[[nodiscard]] std::optional<NavigationTarget> decodeAppLinkTarget(const QString &payload);

// The route of push data: a dashboard, the approval screen, a command result
// (the command center when the run is not named), the notification settings
// or the alerts (one alert when named); nothing when nothing routable, and
// nothing for a dashboard uid outside A-Z a-z 0-9 _ - or a challenge id "."
// or "..".
[[nodiscard]] std::optional<NavigationTarget> pushRouteFromData(const LaunchPairs &data);

// Push data as pairs; a value that is not text throws std::invalid_argument,
// a null one counts as absent.
[[nodiscard]] LaunchPairs pushDataPairs(const QVariantMap &data);

// The tag of a pushed notification: "test", "<clientId>:<alertId>", or none.
[[nodiscard]] std::optional<QString> pushNotificationTag(const LaunchPairs &data);

} // namespace korvo
