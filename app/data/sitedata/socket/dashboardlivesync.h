#pragma once
// The synchroniser of the dashboard-change feed: each change notice refreshes
// the site's dashboard list and the changed dashboard, a burst of notices for
// one dashboard once, 500 ms after the last. It follows the app's lifecycle:
// hidden, paused or detached disconnects the feed; resumed connects it again
// and refreshes the list. Started by its first read and kept for the run (the
// app shell watches it).

#include "core/config/applifecycle.h"
#include "core/kernel/providers.h"
#include "data/sitedata/socket/dashboardchangefeed.h"

#include <map>
#include <memory>

namespace korvo {

// The debounce delay of dashboard refreshes, in ms.
inline const Provider<qint64> dashboardSyncDebounceProvider(QStringLiteral("dashboardSyncDebounceProvider"),
                                                            [](Ref &) -> qint64 { return 500; }, KeepAlive);

class DashboardLiveSync : public AsyncNotifier<void> {
public:
    QCoro::Task<void> build() override;
    void onLifecycleChange(AppLifecycleState state, const std::shared_ptr<DashboardChangeFeed> &feed);
    // The debounced refreshes waiting to run.
    [[nodiscard]] std::size_t pendingCount() const { return m_pending.size(); }

    // The debounce key of the dashboard list, which no dashboard uid equals.
    static inline const QString listKey = QStringLiteral(" list");

private:
    void _reconcile();
    void _onEvent(const DashboardChangeEvent &event, qint64 delayMs);
    void _debounced(const QString &key, qint64 delayMs, std::function<void()> action);
    void clearPending();

    std::map<QString, TimerHandle> m_pending;
    std::shared_ptr<TimerFactory> m_timers;
    LiveSubscription m_changes;
};

inline const AsyncNotifierProvider<DashboardLiveSync> dashboardLiveSyncProvider(
    QStringLiteral("dashboardLiveSyncProvider"), KeepAlive);

} // namespace korvo
