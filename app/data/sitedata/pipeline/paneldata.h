#pragma once
// The data of one panel of one site dashboard, for every view that shows it:
// a slice of the dashboard's consolidated query, frames pushed over the data
// socket, or the panel's own queries through the query repository. Each run
// keeps the app-wide load, failing-panel and delivery signals in step and
// leaves a trace of its outcome for field reports.

#include "core/kernel/providers.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/repository/cacheddata.h"
#include "data/timewindow/panelkey.h"

#include <QList>
#include <QString>

#include <functional>

namespace korvo {

class PanelKeyRegistry;
class QueryPins;

using PanelData = CachedData<QList<DataFrame>>;
using PanelDataProvider = FutureProvider<PanelData>;
using PanelDataFamily = Family<PanelDataProvider, PanelKey>;

// The panels that carry data: the top-level panels in order, each row
// replaced by the panels folded into it (one level deep); rows themselves
// and refused panels are left out.
[[nodiscard]] QList<Panel> renderablePanels(const Dashboard &dashboard);

// Keyed by (slug, dashboard uid, panel id); auto-disposed, and its disposal
// (not a rebuild) forgets the panel in the panel key registry; retried by
// panelQueryRetry. Fails with StateError "panel <id> not found in <uid>" when
// the dashboard has no such panel, with the dashboard's or the consolidated
// query's failure as a ProviderDependencyError, and with the query's own
// failure (QueryCancelledException when the run was overtaken).
extern const PanelDataFamily panelDataProvider;

// The panel's "Try again": clears the pins of the panel and of both
// consolidated queries of its dashboard, makes the panel's next run query
// rather than take pushed frames, then invalidates both consolidated members
// and the panel, in this order. `invalidate` is the caller's own.
void retryPanelData(const std::function<void(const detail::ProviderBase &)> &invalidate, QueryPins &pins,
                    PanelKeyRegistry &registry, const QString &slug, const QString &dashboardUid, int panelId);

} // namespace korvo
