#pragma once
// Turns a link that opened the app into a navigation target. Links come from
// outside, so every part that reaches the route is decoded once and checked,
// and a site is only ever a plain DNS label.

#include "core/deeplinks/navigationtarget.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace korvo {

struct DeepLinkDomains {
    QString shortLinkDomain; // every link to it opens the alerts
    QString makerDomain;     // the web app, the backend and each site ("<slug>.<domain>") live under it
};

// The domains of this build.
[[nodiscard]] DeepLinkDomains buildDeepLinkDomains();

// Host labels that are never a site: the web app, its beta and the services.
[[nodiscard]] bool isReservedHostLabel(const QString &label);

// The target of `link`, or nothing for a link that matches no rule.
[[nodiscard]] std::optional<NavigationTarget> deepLinkLocation(const QUrl &link, const DeepLinkDomains &domains);
[[nodiscard]] std::optional<NavigationTarget> deepLinkLocation(const QUrl &link);

} // namespace korvo
