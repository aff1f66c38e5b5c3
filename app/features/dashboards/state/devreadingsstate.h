#pragma once
// The developer readings page's state: for the active site, every dashboard
// of its list and, for each stat, gauge and bar gauge panel, the reading its
// data resolves to, as rows ready for the page. Its provider watches the
// site's dashboard list, each dashboard and each such panel's data, so the
// rows stay live while the page shows them.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "data/signals/sitedashboards.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/timewindow/panelkey.h"
#include "features/dashboards/state/devreadingrow.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace korvo {

struct DevReadingsPage {
    // The list's site; empty while no site is active.
    QString slug;
    QList<DevReadingRow> rows;
    // Why there are no rows: no site is active, or it has no dashboards.
    QString note;

    [[nodiscard]] bool isEmpty() const { return rows.isEmpty(); }
    bool operator==(const DevReadingsPage &) const = default;
};

struct DevReadingsState {
    // Loading until the site's list arrives (also while a failed one loads
    // again), failed when it could not be loaded.
    AsyncValue<DevReadingsPage> page;

    bool operator==(const DevReadingsState &) const = default;
};

struct DevReadingsInputs {
    AsyncValue<SiteDashboards> listState;
    // The list held for the active site.
    std::optional<SiteDashboards> list;
    KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    // Each dashboard of the list and each single-value panel's data, as the
    // page asks for them.
    std::function<AsyncValue<CachedData<Dashboard>>(const SiteDashboardKey &)> dashboard;
    std::function<AsyncValue<PanelData>(const PanelKey &)> panelData;
};

[[nodiscard]] DevReadingsState devReadingsState(const DevReadingsInputs &in);

// "Failed: " and what went wrong.
[[nodiscard]] QString devReadingsErrorText(std::exception_ptr error);

// The readings of the active site's dashboards.
extern const Provider<DevReadingsState> devReadingsStateProvider;

} // namespace korvo
