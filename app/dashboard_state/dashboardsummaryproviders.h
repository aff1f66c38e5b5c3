#pragma once
// The providers of a dashboard's summary, keyed by (site slug, dashboard uid)
// and disposed when nobody watches them. Each gives a value that compares by
// value, so watchers see only real changes.

#include "core/kernel/providers.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "dashboard_state/dashboardsummary.h"

namespace korvo {

using DashboardReadingsFamily = Family<Provider<DashboardReadings>, SiteDashboardKey>;
using SectionCountsFamily = Family<Provider<SectionCountsIndex>, SiteDashboardKey>;
using DashboardSummaryFamily = Family<Provider<DashboardPageSummary>, SiteDashboardKey>;

// Every single-value panel's reading (loading their data too, those inside
// collapsed sections included), with the pending, failed and chart tallies;
// the empty value while the dashboard has not loaded.
extern const DashboardReadingsFamily dashboardReadingStatesProvider;
// The tallies of each section's readings; readings above the first section
// are not counted here.
extern const SectionCountsFamily sectionCountsProvider;
// The page's tallies and its worst reading.
extern const DashboardSummaryFamily dashboardSummaryProvider;

} // namespace korvo
