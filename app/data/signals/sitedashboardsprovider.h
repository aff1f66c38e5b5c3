#pragma once
// The active site's dashboard list. Invalidating it reloads it (the dashboard
// feed and the header's refresh do).

#include "core/kernel/providers.h"
#include "data/signals/sitedashboards.h"

namespace korvo {

// Empty without an active site (pending while the site list loads); until the
// backend list is fetched here, an empty list carrying the active site's slug.
extern const FutureProvider<SiteDashboards> siteDashboardsProvider;

} // namespace korvo
