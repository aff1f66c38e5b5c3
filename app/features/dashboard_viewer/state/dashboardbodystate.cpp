/*
 * Reduces four watched sources to the one value the dashboard page shows. The provider gathers
 * them into a DashboardBodyInputs for one site's dashboard key, and the plain function turns that
 * into the state.
 */
#include "features/dashboard_viewer/state/dashboardbodystate.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/kernel/asyncmap.h"

using namespace Qt::StringLiterals;

namespace korvo {

DashboardBodyState dashboardBodyState(const DashboardBodyInputs &in)
{
    DashboardBodyState state;
    state.dashboard = mapAsync(in.dashboard, [](const CachedData<Dashboard> &held) { return held.data; });
    // Only a known answer of false means offline; while the status has no value, or carries an
    // error, the page does not count as offline.
    state.offline = in.online.hasValue() && !in.online.hasError() && !in.online.value();
    state.densityPref = in.densityPref;
    state.fillPref = in.fillPref;
    return state;
}

const Family<Provider<DashboardBodyState>, SiteDashboardKey> dashboardBodyStateProvider =
    family<SiteDashboardKey>(u"dashboardBodyStateProvider"_s, [](Ref &ref, const SiteDashboardKey &key) {
        DashboardBodyInputs in;
        in.dashboard = ref.watch(dashboardProvider(key));
        in.online = ref.watch(onlineStatusProvider);
        in.densityPref = ref.watch(dashboardDensityPrefProvider);
        in.fillPref = ref.watch(dashboardFillPrefProvider);
        return dashboardBodyState(in);
    });

} // namespace korvo
