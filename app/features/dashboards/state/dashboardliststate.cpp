/*
 * Reduces three watched inputs to the one state the dashboard list shows. The provider gathers the
 * active site, the site list and the site's dashboards, and a pure function picks a placeholder, a
 * message or the cards. The checks run in a fixed order, loading, then error, then empty, so an
 * earlier case hides the later ones.
 */
#include "features/dashboards/state/dashboardliststate.h"

#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "features/dashboards/state/dashboardlisttexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

using ListValue = AsyncValue<DashboardListContent>;

// Shown while nothing newer is known: a first load or a reload after a
// dependency changed; a refresh keeps the last value or error.
template<typename T>
bool dashboardListShowsLoading(const AsyncValue<T> &value)
{
    // A refresh also counts as loading, so it must be excluded here, or the placeholder would
    // replace cards already on screen.
    return value.isLoading() && !value.isRefreshing();
}

DashboardListState dashboardListFailed(const std::exception_ptr &error, const QString &title)
{
    DashboardListState state;
    state.list = ListValue::error(error);
    state.messageTitle = title;
    state.messageBody = dashboardlisttexts::checkConnection;
    return state;
}

DashboardListState dashboardListEmpty(const QString &title, const QString &body)
{
    DashboardListState state;
    // An empty list is a loaded value with no cards, not an error; the message texts tell the two
    // empty cases apart.
    state.list = ListValue::data({});
    state.messageTitle = title;
    state.messageBody = body;
    return state;
}

} // namespace

DashboardListState dashboardListState(const DashboardListInputs &in)
{
    namespace t = dashboardlisttexts;
    if (!in.activeSite) {
        if (dashboardListShowsLoading(in.sites))
            return {};
        if (in.sites.hasError())
            return dashboardListFailed(in.sites.error(), t::sitesFailedTitle);
        if (!in.sites.hasValue() || in.sites.value().isEmpty())
            return dashboardListEmpty(t::noSitesTitle, t::noSitesBody);
        return {};
    }
    const AsyncValue<SiteDashboards> &dashboards = in.dashboards;
    if (dashboardListShowsLoading(dashboards))
        return {};
    // Tested before the value, so a failed refresh shows the failure message even if older cards
    // are still held.
    if (dashboards.hasError())
        return dashboardListFailed(dashboards.error(), t::dashboardsFailedTitle);
    if (!dashboards.hasValue() || dashboards.value().dashboards.isEmpty())
        return dashboardListEmpty(t::noDashboardsTitle, t::noDashboardsBody);
    DashboardListState state;
    // A cache time is present only on a kept copy, so its presence alone sets the cached flag.
    DashboardListContent content{dashboards.value(), dashboards.value().cachedAt.has_value()};
    state.list = ListValue::data(std::move(content));
    // A refresh shows the cards it keeps.
    if (dashboards.isLoading())
        state.list = state.list.asLoading(false);
    return state;
}

QString dashboardListErrorText(std::exception_ptr)
{
    // The error is ignored, so the text equals the message body that a failed state carries.
    return dashboardlisttexts::checkConnection;
}

const Provider<DashboardListState> dashboardListStateProvider(u"dashboardListStateProvider"_s, [](Ref &ref) {
    DashboardListInputs in;
    in.activeSite = ref.watch(activeSiteProvider);
    in.sites = ref.watch(clientsProvider);
    // Watched also without an active site, so the list loads while the site does.
    in.dashboards = ref.watch(siteDashboardsProvider);
    return dashboardListState(in);
});

} // namespace korvo
