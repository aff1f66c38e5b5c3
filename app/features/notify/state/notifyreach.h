#pragma once
// How the notifications section of the settings shows the user's sites:
// one alerting site gets its verdict, switch rows and "Ways to reach you"
// entry; several get one status row each, leading to that site's page.

#include "core/kernel/providers.h"
#include "data/notify/notifymodels.h"
#include "data/sites/site.h"

#include <QString>

#include <optional>

namespace korvo {

// Exactly one alerting site.
extern const Provider<bool> singleSiteReachVisibleProvider;
// More than one (an unknown list counts as none).
extern const Provider<bool> multiSiteReachVisibleProvider;

// "/settings/notifications/contact-methods", with "?site=<slug>" when given.
[[nodiscard]] QString contactMethodsPath(const std::optional<QString> &slug = std::nullopt);

// One site's row on the section page.
struct SiteHubRowFace {
    Site site;
    bool loading = false; // the first read runs: the name alone
    QString subtitle;
    QString value;
    bool attention = false;
    QString semanticLabel;
    QString path;
    bool operator==(const SiteHubRowFace &) const = default;
};
[[nodiscard]] SiteHubRowFace siteHubRowFace(const Site &site, const AsyncValue<NotifySelf> &state,
                                            std::optional<int> receivingDevices);

} // namespace korvo
