#pragma once
// The command center's state: the active site's overview target (or none),
// whether the connection is known to be down, whether the wall-mount display
// is on, and the page as it loads: the overview dashboard's composed groups
// beside the snapshot of its readings, the alarm conditions, the hero's state
// and samples and the time range. While the dashboard's first load runs, the
// page shows the copy this device keeps; the board waits for the live one. A
// site whose list names no overview has an empty page. Built from the site's
// list and target, the connectivity, the wall-mount preference, the
// dashboard's live and kept copies and the overview's providers by pure
// builders. Offline, a list made of the dashboards this device keeps that
// names no overview fails the page: that is no fact about the site.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewcomposition.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/signals/sitedashboards.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/repository/cacheddata.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/timewindow/timerange.h"
#include "design_system/components/hero/lumoherostate.h"
#include "design_system/painters/healthsample.h"

#include <QString>

#include <optional>

namespace korvo {

// What the page shows of one overview dashboard.
struct OverviewPage {
    // The dashboard's uid and its composed groups; none on the empty page of
    // a site without an overview.
    QString uid;
    CcGroups groups;
    // The snapshot of this dashboard's readings, once there is one.
    std::optional<OverviewSnapshot> snapshot;
    AlarmConditions conditions;
    ds::LumoHeroState heroState;
    ds::HealthSampleSeries samples;
    TimeRange range;

    [[nodiscard]] bool isEmpty() const { return !groups; }
    bool operator==(const OverviewPage &) const = default;
};

struct CommandCenterState {
    // A target with its slug and uid, else none.
    std::optional<OverviewTarget> target;
    // The connection is known to be down.
    bool offline = false;
    // The wall-mount display is on (the board shows where the window is not compact).
    bool wallMount = false;
    // The page: the live dashboard (kept while it reloads), its failure, or
    // while it first loads the kept copy.
    AsyncValue<OverviewPage> page;
    // The board's: the live dashboard only.
    AsyncValue<OverviewPage> boardPage;

    bool operator==(const CommandCenterState &) const = default;
};

struct CommandCenterInputs {
    std::optional<SiteDashboards> list;
    // Why the list could not be had (as when the site list could not be
    // read), while there is none.
    std::exception_ptr listFailure;
    std::optional<OverviewTarget> target;
    AsyncValue<bool> online;
    bool wallMount = false;
    // The target's dashboard, live and as this device keeps it.
    AsyncValue<CachedData<Dashboard>> live;
    AsyncValue<std::optional<CachedData<Dashboard>>> kept;
    std::optional<OverviewSnapshot> snapshot;
    AlarmConditions conditions;
    ds::LumoHeroState heroState;
    ds::HealthSampleSeries samples;
    TimeRange range;
};

// A target that names both its site and its dashboard.
[[nodiscard]] std::optional<OverviewTarget> shownTarget(const std::optional<OverviewTarget> &target);
[[nodiscard]] CommandCenterState commandCenterState(const CommandCenterInputs &in);

// The command center of the active site.
extern const Provider<CommandCenterState> commandCenterStateProvider;

} // namespace korvo
