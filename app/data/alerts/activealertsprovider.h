#pragma once
// The active site's standing alerts, as every screen sees them: unacknowledged
// first, then by severity (critical first), then newest start first.
// Invalidating the provider reloads the list; builds that overlap while one
// fetch for the same site and source runs share that fetch.

#include "core/kernel/providers.h"
#include "core/kernel/singleflight.h"
#include "data/alerts/alert.h"
#include "data/alerts/alertsource.h"

#include <QList>

#include <memory>

namespace korvo {

// A fetch's key: the site's slug, the very source object and the number of
// alert writes done before it left, so a read after a write never joins a
// fetch that left before it (and would bring the state from before).
struct AlertFetchKey {
    QString slug;
    std::shared_ptr<AlertSource> source;
    quint64 writes = 0;
    friend bool operator==(const AlertFetchKey &a, const AlertFetchKey &b)
    {
        return a.slug == b.slug && a.source.get() == b.source.get() && a.writes == b.writes;
    }
};

using AlertFetchCoalescer = SingleFlight<AlertFetchKey, QList<Alert>>;

// Kept for the run, so a fetch under way is shared across a drop of the list.
extern const Provider<std::shared_ptr<AlertFetchCoalescer>> alertFetchCoalescerProvider;

// The alert writes (acknowledge, shelve, un-shelve) that ended, counted for
// the run.
struct AlertWriteCount {
    quint64 writes = 0;
};
extern const Provider<std::shared_ptr<AlertWriteCount>> alertWriteCountProvider;

// Pending while the site list loads without a chosen site; empty once it has
// loaded without one.
extern const FutureProvider<QList<Alert>> activeAlertsProvider;

// The display order: unacknowledged first, then critical, warning, info,
// then the later start first.
[[nodiscard]] bool alertByPriority(const Alert &a, const Alert &b);
// A copy of `alerts` in display order (equal alerts keep their order).
[[nodiscard]] QList<Alert> sortedByPriority(QList<Alert> alerts);

} // namespace korvo
