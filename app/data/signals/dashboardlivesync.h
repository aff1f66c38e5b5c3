#pragma once
// The synchroniser of the dashboard-change feed, started by its first read and
// kept for the run (the app shell watches it only to start it). It opens
// nothing yet.

#include "core/kernel/providers.h"

namespace korvo {

class DashboardLiveSync : public AsyncNotifier<void> {
public:
    QCoro::Task<void> build() override { co_return; }
};

inline const AsyncNotifierProvider<DashboardLiveSync> dashboardLiveSyncProvider(
    QStringLiteral("dashboardLiveSyncProvider"), KeepAlive);

} // namespace korvo
