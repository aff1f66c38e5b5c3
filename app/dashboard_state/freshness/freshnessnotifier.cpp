/*
 * Turns data arrivals and changes in the network, feed and load signals into one Freshness value.
 * An arrival calls touch(), which stamps m_lastUpdated; other events go straight to recompute().
 * Both paths end in compute(), which reads all inputs anew and leaves the choice of status to
 * freshnessStatus().
 */
#include "dashboard_state/freshness/freshnessnotifier.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/clockprovider.h"
#include "data/signals/datafeedstatus.h"
#include "data/signals/datapushsignal.h"
#include "data/signals/failingpanels.h"
#include "data/signals/paneldeliverysignal.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/timewindow/windowedloads.h"
#include "data/alerts/activealertsprovider.h"
#include "dashboard_state/freshness/freshnessrules.h"

namespace korvo {

namespace {
constexpr qint64 tickMs = 30'000;

// A settled value that holds data, also data kept through a failed reload.
template<typename T>
bool holdsFreshData(const AsyncValue<T> &value)
{
    // Without the loading check, a reload that still holds its old value would count as an
    // arrival.
    return value.hasValue() && !value.isLoading();
}
} // namespace

Freshness FreshnessNotifier::build()
{
    // The watched values are dropped here: watching makes a change run build() again, and
    // compute() reads them itself.
    const Ref r = ref();
    (void)r.watch(onlineStatusProvider);
    (void)r.watch(dataFeedStatusProvider);
    (void)r.watch(freshnessClockProvider);
    (void)r.watch(staleAfterProvider);

    r.listen(activeAlertsProvider, [this](const AsyncValue<QList<Alert>> &next) {
        if (holdsFreshData(next))
            touch();
    });
    r.listen(siteDashboardsProvider, [this](const AsyncValue<SiteDashboards> &next) {
        // The list kept on this device is no arrival.
        if (holdsFreshData(next) && !next.value().cachedAt)
            touch();
    });
    r.listen(dataPushSignalProvider, [this](const int &) { touch(); });
    r.listen(panelDeliverySignalProvider, [this](const int &) { touch(); });
    r.listen(failingPanelsProvider, [this](const QSet<PanelKey> &) { recompute(); });

    // The lambda has no receiver object, so Qt does not end the connection together with this
    // notifier; the onDispose below has to.
    const std::shared_ptr<WindowedLoads> loads = r.watch(windowedLoadsProvider);
    const auto connection = QObject::connect(loads.get(), &WindowedLoads::changed, [this] { recompute(); });
    r.onDispose([connection] { QObject::disconnect(connection); });

    // The ticker runs only while somebody listens.
    startTicker();
    r.onCancel([this] { m_ticker.stop(); });
    r.onResume([this] { startTicker(); });
    r.onDispose([this] { m_ticker.stop(); });

    return compute();
}

void FreshnessNotifier::touch()
{
    if (!mounted())
        return;
    // Stamped before recompute(), since compute() takes both hasUpdate and the age from it.
    m_lastUpdated = now();
    recompute();
}

void FreshnessNotifier::recompute()
{
    if (mounted())
        setState(compute());
}

void FreshnessNotifier::startTicker()
{
    // A tick leaves m_lastUpdated alone, so only the age grows: with a limit of 45 s, data that
    // arrived on one tick is fresh at the next and too old at the one after, 60 s on.
    m_ticker = ref().read(clockProvider).timers->repeating(tickMs, [this] { recompute(); });
}

Freshness FreshnessNotifier::compute() const
{
    // Reads instead of watching, because this also runs from callbacks outside build(), which has
    // set up the watches and listeners.
    const Ref r = ref();
    FreshnessInputs inputs;
    const AsyncValue<bool> online = r.read(onlineStatusProvider);
    if (online.hasValue() && !online.hasError())
        inputs.online = online.value();
    inputs.feed = r.read(dataFeedStatusProvider);
    inputs.anyFailingPanel = !r.read(failingPanelsProvider).isEmpty();
    inputs.anyLoadUnsettled = r.read(windowedLoadsProvider)->anyUnsettled();
    inputs.hasUpdate = m_lastUpdated.has_value();
    inputs.freshEnough = isFreshEnough(m_lastUpdated, now(), r.read(staleAfterProvider));
    return Freshness{m_lastUpdated, freshnessStatus(inputs)};
}

QDateTime FreshnessNotifier::now() const { return ref().read(freshnessClockProvider)(); }

} // namespace korvo
