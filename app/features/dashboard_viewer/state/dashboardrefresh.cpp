/*
 * Restarts an open dashboard's data in order: the time window, the two consolidated queries, then
 * the panels whose provider already exists. Every panel load is requested before the first wait,
 * so none is held back by another, and the container is not touched after that.
 */
#include "features/dashboard_viewer/state/dashboardrefresh.h"

#include "data/sitedata/live/liveproviders.h"
#include "data/sitedata/pipeline/korvoquerydata.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/timewindow/timerangenotifier.h"

#include <chrono>

namespace korvo {

QCoro::Task<> refreshDashboard(ProviderContainer *container, QString slug, Dashboard dashboard)
{
    TimeRangeNotifier &window = container->read(timeRangeProvider.notifier());
    if (window.relativeDuration()) {
        const TimeRange current = container->read(timeRangeProvider);
        window.setRelative(std::chrono::milliseconds(current.from.msecsTo(current.to)));
    }
    container->invalidate(korvoQueryDataProvider(KorvoQueryKey{slug, dashboard.uid, true}));
    container->invalidate(korvoQueryDataProvider(KorvoQueryKey{slug, dashboard.uid, false}));

    // A refresh asks the service: pushed frames do not stand in for it.
    const std::shared_ptr<PanelKeyRegistry> registry = container->read(panelKeyRegistryProvider);
    QList<Future<PanelData>> pending;
    for (const Panel &panel : renderablePanels(dashboard)) {
        const PanelKey key{dashboard.uid, panel.id, slug};
        const PanelDataProvider &provider = panelDataProvider(key);
        if (!container->exists(provider))
            continue;
        // The demand is registered before the provider is invalidated and read, so it is in place
        // when the new load is requested.
        registry->demandQuery(key);
        container->invalidate(provider);
        pending.append(container->read(provider.future()));
    }
    for (const Future<PanelData> &load : pending) {
        // Caught per load, so one failure does not end the wait for the others.
        try {
            co_await load;
        } catch (...) {
            // The panel shows its own failure.
        }
    }
}

} // namespace korvo
