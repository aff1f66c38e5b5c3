#pragma once
// The data-freshness state of the header and the wall-mount board. It records
// an update whenever data arrives (alert list, dashboard list, panel
// deliveries, pushes), recomputes when panels fail or loads begin and settle,
// and every 30 s while somebody listens, so data ages into stale on its own.
// A change of the online or feed state rebuilds it; the last-update time
// survives that and goes only with the notifier.

#include "dashboard_state/freshness/freshness.h"
#include "core/kernel/clock.h"
#include "core/kernel/providers.h"

#include <optional>

namespace korvo {

class FreshnessNotifier : public Notifier<Freshness> {
public:
    Freshness build() override;

private:
    void touch();
    void recompute();
    void startTicker();
    [[nodiscard]] Freshness compute() const;
    [[nodiscard]] QDateTime now() const;

    std::optional<QDateTime> m_lastUpdated;
    TimerHandle m_ticker;
};

inline const NotifierProvider<FreshnessNotifier> freshnessProvider(QStringLiteral("freshnessProvider"));

} // namespace korvo
