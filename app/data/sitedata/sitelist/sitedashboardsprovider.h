#pragma once
// The active site's dashboard list, as the backend keeps it, and the target
// of the plant overview. Invalidating siteDashboardsProvider reloads the list
// (the dashboard feed and the header's refresh do).

#include "core/kernel/providers.h"
#include "data/signals/sitedashboards.h"
#include "data/sitedata/repository/repositoryproviders.h"

#include <optional>

namespace korvo {

// The (slug, uid) of a site's overview dashboard.
using OverviewTarget = SiteDashboardKey;

// GET "/dashboards/<slug>" on the backend for the active site, its slug set
// on the list. Offline, or when the backend cannot be reached, the site's
// dashboards the offline cache holds, with `cachedAt` set and the overview
// the backend last named for the site when that dashboard is kept (it fails
// as the fetch did when the cache holds none). Without an active site:
// pending while the site list loads, then an empty list without a slug.
extern const FutureProvider<SiteDashboards> siteDashboardsProvider;

// The list held (also while it reloads) unless it belongs to another site
// than the active one; nothing before a list arrived.
extern const Provider<std::optional<SiteDashboards>> currentSiteDashboardsProvider;

// The current list's overview dashboard, under the list's slug (else the
// active site's); nothing without one. A list of the dashboards kept on this
// device that names no overview keeps the one the backend last named for the
// site this run, while that dashboard is among the kept ones.
extern const Provider<std::optional<OverviewTarget>> overviewTargetProvider;

} // namespace korvo
