/*
 * Loads the active site's alerts through a shared single-flight and sorts them for display. The
 * provider watches the site and the source, so a change of either rebuilds it, while the coalescer
 * and the write count are only read.
 */
#include "data/alerts/activealertsprovider.h"

#include "core/kernel/async.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;

const Provider<std::shared_ptr<AlertFetchCoalescer>> alertFetchCoalescerProvider(
    u"alertFetchCoalescerProvider"_s, [](Ref &) { return std::make_shared<AlertFetchCoalescer>(); }, KeepAlive);

const Provider<std::shared_ptr<AlertWriteCount>> alertWriteCountProvider(
    u"alertWriteCountProvider"_s, [](Ref &) { return std::make_shared<AlertWriteCount>(); }, KeepAlive);

// A strict ordering, as std::stable_sort requires: two alerts equal in all three fields compare
// false both ways. An unacknowledged info alert still comes before an acknowledged critical one.
bool alertByPriority(const Alert &a, const Alert &b)
{
    if (a.acknowledged != b.acknowledged)
        return !a.acknowledged;
    if (a.severity != b.severity)
        return a.severity < b.severity;
    return a.startsAt > b.startsAt;
}

QList<Alert> sortedByPriority(QList<Alert> alerts)
{
    std::stable_sort(alerts.begin(), alerts.end(), alertByPriority);
    return alerts;
}

const FutureProvider<QList<Alert>> activeAlertsProvider(
    u"activeAlertsProvider"_s, [](Ref ref) -> QCoro::Task<QList<Alert>> {
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        if (!site) {
            // The site list decides whether a site comes; it rebuilds this when it does.
            if (ref.watch(clientsProvider).isLoading())
                co_await pendingUntilRebuilt(ref);
            co_return QList<Alert>{};
        }
        const std::shared_ptr<AlertSource> source = ref.watch(alertSourceProvider);
        const std::shared_ptr<AlertFetchCoalescer> coalescer = ref.read(alertFetchCoalescerProvider);
        // Reading the count does not subscribe to it, so a write alone reloads nothing; the action
        // must also invalidate this provider. With the count at 3, a fetch still running under 2
        // has another key and is not joined.
        const AlertFetchKey key{site->slug, source, ref.read(alertWriteCountProvider)->writes};
        const Future<QList<Alert>> fetch = coalescer->run(key, [source] { return source->activeAlerts(); });
        // The shared list stays untouched; each build sorts its own copy.
        QList<Alert> alerts = co_await fetch;
        co_return sortedByPriority(std::move(alerts));
    });

} // namespace korvo
