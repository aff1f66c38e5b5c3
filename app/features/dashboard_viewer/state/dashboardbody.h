#pragma once
// The per-visit state of one open dashboard: which sections the user opened
// or closed (only where that differs from the authored flag) and the latest
// jump to a panel. The viewer's body owns one for as long as it shows one
// dashboard of one site; the sections picker reaches it as DashboardSections.

#include "features/dashboard_viewer/state/dashboardsections.h"
#include "features/dashboard_viewer/state/panellayout.h"

#include <functional>
#include <optional>

namespace korvo {

// The target of the latest jump and its request number (1 for the first).
struct DashboardBodyJump {
    int panelId = 0;
    int number = 0;
    friend bool operator==(const DashboardBodyJump &, const DashboardBodyJump &) = default;
};

class DashboardBody : public DashboardSections {
    Q_OBJECT
public:
    using DashboardSections::DashboardSections;

    // The dashboard shown; none while it loads. Keeps the overrides.
    void setDashboard(std::optional<Dashboard> dashboard);
    [[nodiscard]] const std::optional<Dashboard> &dashboard() const { return m_dashboard; }

    // The dashboard's top-level "row" panels, in order.
    [[nodiscard]] static QList<Panel> rows(const Dashboard &dashboard);

    [[nodiscard]] QList<Panel> sections() const override;
    [[nodiscard]] bool isCollapsed(int rowId) const override;
    // Stores the choice only where it differs from the authored flag.
    void setCollapsed(int rowId, bool collapsed) override;
    [[nodiscard]] SectionCounts countsOf(int rowId) const override;
    // Where countsOf reads a section's tallies; zero without it.
    void setCountsSource(std::function<SectionCounts(int rowId)> source);

    // Opens the panel's section when it is collapsed, then makes the panel
    // the new jump target with the next request number.
    void jumpTo(int panelId);

    [[nodiscard]] const CollapsedRows &overrides() const { return m_overrides; }
    [[nodiscard]] const std::optional<DashboardBodyJump> &jump() const { return m_jump; }
    // Sections whose effective state is collapsed.
    [[nodiscard]] int hiddenCount() const;

Q_SIGNALS:
    // A new jump request.
    void jumped();

private:
    [[nodiscard]] const Panel *row(int rowId) const;

    std::optional<Dashboard> m_dashboard;
    CollapsedRows m_overrides;
    std::optional<DashboardBodyJump> m_jump;
    std::function<SectionCounts(int)> m_counts;
};

} // namespace korvo
