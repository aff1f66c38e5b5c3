#pragma once

// Which scrolls a layout pass of the dashboard grid asks for: the opening
// offset at the focus panel, a later change of the focus panel, and each new
// jump request (by its number). A jump to a panel without a cell is not
// consumed, so it acts once the panel is laid out.

#include "features/dashboard_viewer/state/dashboardgridengine.h"

#include <optional>

namespace korvo {

struct DashboardJump {
    int panelId = 0;
    int number = 0; // the viewer adds one for every request

    friend bool operator==(const DashboardJump &, const DashboardJump &) = default;
};

struct DashboardScroll {
    double offset = 0;
    bool animate = false;

    friend bool operator==(const DashboardScroll &, const DashboardScroll &) = default;
};

class DashboardScrollTargets {
public:
    // The scrolls, in order, that this pass asks for after its frame. The
    // first pass always gives the opening offset (0 without a focus panel).
    [[nodiscard]] QList<DashboardScroll> decide(const DashboardGridPlan &plan, std::optional<int> focusPanel,
                                                std::optional<DashboardJump> jump, bool disableAnimations);

private:
    [[nodiscard]] static double focusOffset(const DashboardGridPlan &plan, std::optional<int> focusPanel);

    bool m_laidOut = false;
    std::optional<int> m_focusPanel;
    std::optional<int> m_jumpNumber;
};

} // namespace korvo
