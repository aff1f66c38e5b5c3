#pragma once
// The sites whose alarms the signed-in (or viewed) user can receive, derived
// from the site list and the effective claims.

#include "core/kernel/providers.h"
#include "data/sites/site.h"

#include <QList>

#include <optional>

namespace korvo {

// Every site for a super admin, else the sites (in list order) where the
// claims hold a role; empty without claims; none while the site list is
// loading or failed without an earlier value.
extern const Provider<std::optional<QList<Site>>> alertingSitesProvider;
// The one alerting site; none when unknown, empty or several.
extern const Provider<std::optional<Site>> singleAlertingSiteProvider;
// The alerting sites are known and not empty.
extern const Provider<bool> canSetUpOwnAlertsProvider;

} // namespace korvo
