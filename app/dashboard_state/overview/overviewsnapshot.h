#pragma once
// The overview's live state: the active site's overview dashboard (live or
// from the local cache), the reading of every panel that has one, the count
// of healthy readings, staleness and how many panels have reported. Every
// overview view reads it; each panel's reading is a provider of its own, so
// new data for one panel resolves that panel alone.

#include "core/kernel/providers.h"
#include "dashboard_state/overview/overviewcomposition.h"
#include "dashboard_state/overview/panelreading.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/timewindow/panelkey.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <optional>

namespace korvo {

struct OverviewPanelReading {
    int panelId = 0;
    PanelReading reading;

    friend bool operator==(const OverviewPanelReading &, const OverviewPanelReading &) = default;
};

struct OverviewSnapshot {
    Dashboard dashboard;
    PlantHealth plantHealth;
    // One entry per panel with data and a reading, in the order of the
    // dashboard's renderable panels.
    QList<OverviewPanelReading> readings;
    // The dashboard came from the local cache or from a fetch marked stale.
    bool isStale = false;
    QDateTime staleTimestamp; // when the dashboard was fetched; invalid when unknown
    int reporting = 0;        // panels whose data arrived and is not stale
    int total = 0;            // panels considered (renderable, not "row" or "text")
    int settled = 0;          // panels whose data request finished, with data or an error
    // Panels considered whose data failed with nothing earlier to show, and
    // those still waiting for their first data, in panel order: their
    // readings could not be loaded (yet), so nothing that includes them reads
    // as healthy.
    QList<int> failedPanels;
    QList<int> pendingPanels;

    // The reading of the panel, or none.
    [[nodiscard]] const PanelReading *readingOf(int panelId) const;
    // The panel's data failed or has not arrived.
    [[nodiscard]] bool isUnloaded(int panelId) const;

    friend bool operator==(const OverviewSnapshot &, const OverviewSnapshot &) = default;
};

// The overview dashboard as resolved: live, else the cached copy (stale).
struct ResolvedOverviewModel {
    Dashboard dashboard;
    bool isStale = false;
    QDateTime staleTimestamp;

    friend bool operator==(const ResolvedOverviewModel &, const ResolvedOverviewModel &) = default;
};

// One panel's reading state: whether its data has a value, that value's
// stale flag, and the reading resolved from it.
struct OverviewPanelReadingState {
    bool hasData = false;
    bool isStale = false;
    std::optional<PanelReading> reading;

    friend bool operator==(const OverviewPanelReadingState &, const OverviewPanelReadingState &) = default;
};

using ResolvedOverviewModelFamily = Family<Provider<std::optional<ResolvedOverviewModel>>, SiteDashboardKey>;
using OverviewPanelReadingFamily = Family<Provider<OverviewPanelReadingState>, PanelKey>;

// dashboardProvider's value when it holds one, else cachedDashboardProvider's
// (always stale), else none.
extern const ResolvedOverviewModelFamily resolvedOverviewModelProvider;
// panelDataProvider's frames resolved against the panel of the resolved
// model; a bar-gauge bank reads as its worst bar (resolveWorstPanelReading).
extern const OverviewPanelReadingFamily overviewPanelReadingProvider;
// The snapshot of the active site's overview dashboard; none without an
// overview target or a resolved dashboard.
extern const Provider<std::optional<OverviewSnapshot>> overviewSnapshotProvider;

// The worst member's level (alarm, warning, healthy, unknown by rank). A
// composite whose members are healthy reads unknown while a member's data has
// failed or not arrived: it cannot be called healthy. Unknown without a snapshot.
[[nodiscard]] HealthLevel compositeHealthOf(const CcCompositeSlot &slot, const OverviewSnapshot *snapshot);
// The member that heads the composite card: the "primary" one, else (with a
// snapshot) the first of the worst readings, else the first member. Null for
// a composite without members.
[[nodiscard]] const CcMemberSlot *compositeHeadlineOf(const CcCompositeSlot &slot, const OverviewSnapshot *snapshot);


} // namespace korvo
