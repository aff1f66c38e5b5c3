#pragma once
// The dashboard page's state for one dashboard of one site: the dashboard
// as it loads (a page once shown stays through every reload and beside a
// failed one, so the grid keeps its scroll, sections and jump) and whether
// the device is known to be offline; and the user's density and fill
// preferences.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "data/dashboardprefs/dashboardprefs.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/repository/cacheddata.h"
#include "data/sitedata/repository/repositoryproviders.h"

namespace korvo {

struct DashboardBodyState {
    AsyncValue<Dashboard> dashboard;
    bool offline = false;
    DashboardDensityPref densityPref = DashboardDensityPref::automatic;
    bool fillPref = true;

    bool operator==(const DashboardBodyState &) const = default;
};

struct DashboardBodyInputs {
    AsyncValue<CachedData<Dashboard>> dashboard;
    AsyncValue<bool> online;
    DashboardDensityPref densityPref = DashboardDensityPref::automatic;
    bool fillPref = true;
};

[[nodiscard]] DashboardBodyState dashboardBodyState(const DashboardBodyInputs &in);

// The page of the dashboard `key` names.
extern const Family<Provider<DashboardBodyState>, SiteDashboardKey> dashboardBodyStateProvider;

} // namespace korvo
