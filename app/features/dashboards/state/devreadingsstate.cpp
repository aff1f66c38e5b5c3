/*
 * Builds the readings page by walking the active site's dashboards and their single-value panels,
 * asking for each one's data through callbacks and adding a row for whatever comes back. A
 * dashboard or panel that is loading or has failed becomes a row of its own, so it doesn't hold
 * back the others. The provider backs those callbacks with watches, so a change in any watched
 * source rebuilds the whole page.
 */
#include "features/dashboards/state/devreadingsstate.h"

#include "core/errors/reporterror.h"
#include "dashboard_state/grafanathemeprovider.h"
#include "dashboard_state/panelkinds.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "features/dashboards/state/devreadingstexts.h"
#include "rendering/readings/resolvereading.h"
#include "rendering/theme/themecolors.h"


#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

using PageValue = AsyncValue<DevReadingsPage>;

QList<DevReadingRow> devReadingsRows(const DevReadingsInputs &in, const QString &slug,
                                     const QList<SiteDashboard> &entries)
{
    QList<DevReadingRow> rows;
    std::set<QString> seenDashboards;
    std::set<PanelKey> seenPanels;
    for (const SiteDashboard &entry : entries) {
        // A uid listed twice is shown once, at its first place, which keeps the row keys unique.
        if (!seenDashboards.insert(entry.uid).second)
            continue;
        const AsyncValue<CachedData<Dashboard>> dashboard = in.dashboard(SiteDashboardKey{slug, entry.uid});
        // A held dashboard is used even while it reloads or after a reload failed; status notes
        // appear only when there is nothing to show.
        const CachedData<Dashboard> *held = dashboard.valueOrNull();
        if (!held) {
            rows.append(dashboard.hasError()
                            ? devDashboardNote(entry.uid, entry.title, DevReadingRow::Status::failed,
                                               devreadings::failed(describeError(dashboard.error())))
                            : devDashboardNote(entry.uid, entry.title, DevReadingRow::Status::loading,
                                               devreadings::loadingDashboard));
            continue;
        }
        const qsizetype before = rows.size();
        for (const Panel &panel : renderablePanels(held->data)) {
            const PanelKey key{entry.uid, panel.id, slug};
            // The kind is tested first, so data is requested, and thereby watched, for
            // single-value panels only. A repeated panel id within a dashboard is dropped, as it
            // would repeat a row key.
            if (!isSingleValue(panel.type) || !seenPanels.insert(key).second)
                continue;
            const AsyncValue<PanelData> data = in.panelData(key);
            const PanelData *frames = data.valueOrNull();
            if (!frames) {
                // The error also selects the status: a null one makes the row read as loading.
                rows.append(devPanelStatusRow(entry.uid, entry.title, panel.type, panel.id, panel.title, data.error()));
                continue;
            }
            // Resolving can throw for a single panel; catching inside the loop turns that into one
            // failed row instead of losing the page.
            try {
                const ReadingState reading =
                    resolveReading(themeColors(in.theme), frames->data, frames->isStale, panel, in.theme);
                rows.append(devReadingRow(entry.uid, entry.title, panel.type, panel.id, reading, themeColors(in.theme)));
            } catch (...) {
                rows.append(devPanelStatusRow(entry.uid, entry.title, panel.type, panel.id, panel.title,
                                              std::current_exception()));
            }
        }
        // Compares row counts, so a dashboard whose panels are all loading or failed gets no note;
        // only one that added no row does.
        if (rows.size() == before)
            rows.append(devDashboardNote(entry.uid, entry.title, DevReadingRow::Status::ready,
                                         devreadings::noSingleValuePanels));
    }
    return rows;
}

} // namespace

DevReadingsState devReadingsState(const DevReadingsInputs &in)
{
    DevReadingsState state;
    // The held list takes precedence: an error in the list's state reaches the page only when no
    // list is held.
    if (!in.list) {
        // A failed list that loads again shows as loading.
        if (in.listState.hasError() && !in.listState.isLoading())
            state.page = PageValue::error(in.listState.error());
        return state;
    }
    DevReadingsPage page;
    // A list without a slug counts as no active site, and its dashboards are not looked at.
    page.slug = in.list->slug.value_or(QString());
    if (page.slug.isEmpty()) {
        page.note = devreadings::noSite;
    } else {
        page.rows = devReadingsRows(in, page.slug, in.list->dashboards);
        if (in.list->dashboards.isEmpty())
            page.note = devreadings::noDashboards;
    }
    state.page = PageValue::data(std::move(page));
    return state;
}

QString devReadingsErrorText(std::exception_ptr error)
{
    return devreadings::failed(describeError(error));
}

const Provider<DevReadingsState> devReadingsStateProvider(u"devReadingsStateProvider"_s, [](Ref &ref) {
    DevReadingsInputs in;
    try {
        in.theme = ref.watch(grafanaThemeProvider);
    } catch (...) {
        // Without a theme the readings resolve against the dark one.
    }
    in.listState = ref.watch(siteDashboardsProvider);
    in.list = ref.watch(currentSiteDashboardsProvider);
    // Both callbacks capture the ref by reference, which holds because they are called only before
    // this function returns.
    in.dashboard = [&ref](const SiteDashboardKey &key) { return ref.watch(dashboardProvider(key)); };
    in.panelData = [&ref](const PanelKey &key) { return ref.watch(panelDataProvider(key)); };
    return devReadingsState(in);
});

} // namespace korvo
