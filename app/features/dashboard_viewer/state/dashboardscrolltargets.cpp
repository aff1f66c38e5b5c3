/*
 * Compares each layout pass with what earlier passes remembered and returns the scrolls now due.
 * Focus comes before jump in the list, so when both are due the jump has the last word. Offsets
 * come from the plan and are clamped to its extent.
 */
#include "features/dashboard_viewer/state/dashboardscrolltargets.h"

#include <algorithm>

namespace korvo {

double DashboardScrollTargets::focusOffset(const DashboardGridPlan &plan, std::optional<int> focusPanel)
{
    if (!focusPanel)
        return 0;
    const std::optional<double> offset = plan.offsetOf(*focusPanel);
    return offset ? plan.clamped(*offset) : 0;
}

QList<DashboardScroll> DashboardScrollTargets::decide(const DashboardGridPlan &plan, std::optional<int> focusPanel,
                                                      std::optional<DashboardJump> jump, bool disableAnimations)
{
    QList<DashboardScroll> scrolls;
    if (!m_laidOut) {
        m_laidOut = true;
        m_focusPanel = focusPanel;
        scrolls.append(DashboardScroll{std::max(0.0, focusOffset(plan, focusPanel)), false});
    } else if (focusPanel != m_focusPanel) {
        m_focusPanel = focusPanel;
        // Losing the focus panel is remembered but asks for no scroll, so the page stays where it
        // is.
        if (focusPanel)
            scrolls.append(DashboardScroll{focusOffset(plan, focusPanel), false});
    }
    if (jump && jump->number != m_jumpNumber) {
        if (const std::optional<double> offset = plan.offsetOf(jump->panelId)) {
            m_jumpNumber = jump->number;
            scrolls.append(DashboardScroll{plan.clamped(*offset), !disableAnimations});
        }
    }
    return scrolls;
}

} // namespace korvo
