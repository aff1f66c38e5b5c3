#pragma once
// The device's dashboard preferences: how dense dashboards are laid out
// ("dashboard_density", unset or unknown gives auto) and whether an
// under-full dashboard is zoomed to fill the height ("dashboard_fill",
// default on). Each setter publishes the new value at once, then stores it.

#include "core/kernel/providers.h"

#include <QString>

#include <optional>

namespace korvo {

// The user's choice of dashboard density; auto lets the dashboard pick by
// screen size.
enum class DashboardDensityPref { automatic, compact, comfortable };

// The stored name: "auto", "compact" or "comfortable".
[[nodiscard]] QString dashboardDensityPrefName(DashboardDensityPref pref);
// The choice a stored text names (an exact match); auto for any other text
// and for none.
[[nodiscard]] DashboardDensityPref dashboardDensityPrefFromName(const std::optional<QString> &name);

class DashboardDensityPrefNotifier : public Notifier<DashboardDensityPref> {
public:
    [[nodiscard]] DashboardDensityPref build() override;
    void pref(DashboardDensityPref pref);
};

class DashboardFillPrefNotifier : public Notifier<bool> {
public:
    [[nodiscard]] bool build() override;
    void isEnabled(bool on);
};

// Auto-disposed: a provider nobody watches reads the store again next time.
extern const NotifierProvider<DashboardDensityPrefNotifier> dashboardDensityPrefProvider;
extern const NotifierProvider<DashboardFillPrefNotifier> dashboardFillPrefProvider;

} // namespace korvo
