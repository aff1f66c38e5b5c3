/*
 * Reduces the overview's many sources to one state: the provider at the end watches them and
 * gathers their values, and commandCenterState decides from those values alone what is shown.
 * Without a usable target, the dashboard list decides between an empty page, an error and no
 * answer yet. With one, the live dashboard comes first, and the kept copy fills the page, but not
 * the board page, until the live one settles.
 */
#include "features/overview/state/commandcenterstate.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/kernel/asyncmap.h"
#include "core/network/appexception.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/timewindow/timerangenotifier.h"
#include "features/overview/state/herostate.h"
#include "ui/appearance/wallmountpref.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

OverviewPage pageOf(const Dashboard &dashboard, const CommandCenterInputs &in)
{
    OverviewPage page;
    page.uid = dashboard.uid;
    page.groups = composeOverviewCached(dashboard);
    // The snapshot of another dashboard (the target moved on) is not this page's.
    if (in.snapshot && in.snapshot->dashboard.uid == dashboard.uid)
        page.snapshot = in.snapshot;
    page.conditions = in.conditions;
    page.heroState = in.heroState;
    page.samples = in.samples;
    page.range = in.range;
    return page;
}

} // namespace

std::optional<OverviewTarget> shownTarget(const std::optional<OverviewTarget> &target)
{
    // Both parts are needed for the dashboard key, so a target lacking either counts as no target.
    if (target && !target->slug.isEmpty() && !target->uid.isEmpty())
        return target;
    return std::nullopt;
}

CommandCenterState commandCenterState(const CommandCenterInputs &in)
{
    using Page = AsyncValue<OverviewPage>;
    CommandCenterState state;
    // Offline needs a known value of false without an error; a status still unknown or failed does
    // not count as offline.
    state.offline = in.online.hasValue() && !in.online.hasError() && !in.online.value();
    state.wallMount = in.wallMount;
    state.target = shownTarget(in.target);
    if (!state.target) {
        // The list is known and names no overview: the empty page; else the
        // list loads, failed, or is another site's. A list made of the
        // dashboards this device keeps, the backend not asked, tells nothing
        // of the site: the overview could not be loaded.
        if (!in.list && in.listFailure) {
            state.page = state.boardPage = Page::error(in.listFailure);
        } else if (in.list && !in.list->overviewUid) {
            if (in.list->cachedAt)
                state.page = state.boardPage =
                    Page::error(std::make_exception_ptr(CacheException(u"The overview is not known offline"_s)));
            else
                state.page = state.boardPage = Page::data(OverviewPage{});
        }
        // Neither page is set when the list is absent without a failure, or when it names an
        // overview but no usable target has arrived.
        return state;
    }
    const auto page = [&in](const CachedData<Dashboard> &dashboard) { return pageOf(dashboard.data, in); };
    // Also true for a live load that ended in an error without a value, so that failure is shown
    // in preference to the kept copy.
    if (in.live.hasValue() || !in.live.isLoading()) {
        state.page = state.boardPage = mapAsync(in.live, page);
        return state;
    }
    // Two tests, because the lookup can finish and still find no copy. The page is marked as
    // loading, since the live dashboard is still on its way.
    if (in.kept.hasValue() && in.kept.value())
        state.page = Page::data(page(*in.kept.value())).asLoading(false);
    return state;
}

const Provider<CommandCenterState> commandCenterStateProvider(u"commandCenterStateProvider"_s, [](Ref &ref) {
    CommandCenterInputs in;
    in.list = ref.watch(currentSiteDashboardsProvider);
    if (!in.list) {
        const AsyncValue<SiteDashboards> held = ref.watch(siteDashboardsProvider);
        // An error beside a held value is not passed on as a failure; the state then stays
        // undecided.
        if (held.hasError() && !held.hasValue())
            in.listFailure = held.error();
    }
    in.target = ref.watch(overviewTargetProvider);
    in.online = ref.watch(onlineStatusProvider);
    in.wallMount = ref.watch(wallMountActiveProvider);
    in.snapshot = ref.watch(overviewSnapshotProvider);
    in.conditions = ref.watch(alarmConditionsProvider);
    in.heroState = ref.watch(overviewHeroStateProvider);
    in.samples = ref.watch(overviewHealthTimelineProvider);
    in.range = ref.watch(timeRangeProvider);
    // The same test as in commandCenterState, so the two dashboards are watched exactly when that
    // function goes on to read them.
    if (const std::optional<OverviewTarget> target = shownTarget(in.target)) {
        const SiteDashboardKey key{target->slug, target->uid};
        in.live = ref.watch(dashboardProvider(key));
        in.kept = ref.watch(cachedDashboardProvider(key));
    }
    return commandCenterState(in);
});

} // namespace korvo
