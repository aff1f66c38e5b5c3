/*
 * Works out which sections are collapsed by laying the user's overrides over each row's authored
 * flag, where a missing flag counts as open. Overrides are keyed by row id and outlive a replaced
 * dashboard, so a reload keeps the user's choices. State is stored before changed or jumped is
 * emitted.
 */
#include "features/dashboard_viewer/state/dashboardbody.h"

#include "dashboard_state/panelkinds.h"
#include "dashboard_state/summarypanels.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

bool dashboardBodyAuthoredCollapsed(const Panel &row)
{
    return row.collapsed.value_or(false);
}

} // namespace

void DashboardBody::setDashboard(std::optional<Dashboard> dashboard)
{
    if (dashboard == m_dashboard)
        return;
    m_dashboard = std::move(dashboard);
    Q_EMIT changed();
}

QList<Panel> DashboardBody::rows(const Dashboard &dashboard)
{
    QList<Panel> rows;
    for (const Panel &panel : dashboard.panels) {
        if (isSectionRow(panel))
            rows.append(panel);
    }
    return rows;
}

QList<Panel> DashboardBody::sections() const
{
    return m_dashboard ? rows(*m_dashboard) : QList<Panel>();
}

// The pointer aims into m_dashboard, so it must not be kept across setDashboard.
const Panel *DashboardBody::row(int rowId) const
{
    if (!m_dashboard)
        return nullptr;
    // The id first: telling a row by its type compares strings.
    for (const Panel &panel : m_dashboard->panels) {
        if (panel.id == rowId && isSectionRow(panel))
            return &panel;
    }
    return nullptr;
}

bool DashboardBody::isCollapsed(int rowId) const
{
    const auto found = m_overrides.constFind(rowId);
    if (found != m_overrides.cend())
        return *found;
    const Panel *section = row(rowId);
    return section && dashboardBodyAuthoredCollapsed(*section);
}

void DashboardBody::setCollapsed(int rowId, bool collapsed)
{
    const Panel *section = row(rowId);
    const bool authored = section && dashboardBodyAuthoredCollapsed(*section);
    // Read before the overrides change, since the signal depends on the effective state. For a row
    // authored closed, opening it stores false; closing it again removes that entry, and the flag
    // alone keeps it collapsed.
    const bool before = isCollapsed(rowId);
    if (collapsed == authored)
        m_overrides.remove(rowId);
    else
        m_overrides.insert(rowId, collapsed);
    if (before != collapsed)
        Q_EMIT changed();
}

SectionCounts DashboardBody::countsOf(int rowId) const
{
    return m_counts ? m_counts(rowId) : SectionCounts{};
}

void DashboardBody::setCountsSource(std::function<SectionCounts(int)> source)
{
    m_counts = std::move(source);
    Q_EMIT changed();
}

void DashboardBody::jumpTo(int panelId)
{
    std::optional<int> sectionId;
    if (m_dashboard) {
        for (const SummaryPanel &entry : summaryPanels(*m_dashboard)) {
            if (entry.panel.id == panelId) {
                sectionId = entry.sectionId;
                break;
            }
        }
    }
    // A panel that is not found or lies outside a section opens nothing, but still becomes the
    // jump target.
    const bool opens = sectionId && row(*sectionId) && isCollapsed(*sectionId);
    if (opens) {
        // Only an override can open a section authored closed; otherwise an override was what
        // closed it, and removing that is enough.
        if (dashboardBodyAuthoredCollapsed(*row(*sectionId)))
            m_overrides.insert(*sectionId, false);
        else
            m_overrides.remove(*sectionId);
    }
    // The number tells repeated jumps apart: two in a row to panel 7 give {7, 1} and {7, 2}.
    m_jump = DashboardBodyJump{panelId, m_jump ? m_jump->number + 1 : 1};
    // Comes before jumped, so directly connected listeners learn of the opened section before they
    // handle the jump.
    if (opens)
        Q_EMIT changed();
    Q_EMIT jumped();
}

int DashboardBody::hiddenCount() const
{
    // Each section once, not looked up again by id: a page of thousands of
    // panels asks this on every change.
    int hidden = 0;
    for (const Panel &section : sections()) {
        const auto found = m_overrides.constFind(section.id);
        if (found != m_overrides.cend() ? *found : dashboardBodyAuthoredCollapsed(section))
            ++hidden;
    }
    return hidden;
}

} // namespace korvo
