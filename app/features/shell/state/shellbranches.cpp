/*
 * Builds the navigation entries and remembers the site each branch last showed. A landing records
 * the site and clears the branch's stale mark, a site change sets marks by comparing those
 * records, and opening a branch uses up its mark.
 */
#include "features/shell/state/shellbranches.h"

using namespace Qt::StringLiterals;

namespace korvo {

QList<ShellDestination> tabsFor(bool canManageTeam)
{
    QList<ShellDestination> tabs{
        {0, u"Overview"_s, 0xE1BF, false},
        {1, u"Dashboards"_s, 0xE0FF, false},
        {2, u"Alerts"_s, 0xE059, true},
    };
    if (canManageTeam)
        tabs.append({3, u"Team"_s, 0xE1A4, false});
    tabs.append({4, u"Settings"_s, 0xE154, false});
    return tabs;
}

int selectedPosition(const QList<ShellDestination> &destinations, int branch)
{
    for (int i = 0; i < destinations.size(); ++i) {
        if (destinations[i].branch == branch)
            return i;
    }
    return 0;
}

ShellBranchTracker::ShellBranchTracker(std::optional<QString> currentSlug)
    : m_currentSlug(std::move(currentSlug))
{
}

void ShellBranchTracker::onLanded(const std::optional<QString> &slug, int branch)
{
    m_stale.remove(branch);
    if (slug)
        m_branchSites.insert(branch, *slug);
}

void ShellBranchTracker::onSiteChanged(const std::optional<QString> &slug)
{
    if (!slug)
        return;
    const std::optional<QString> previous = m_currentSlug;
    m_currentSlug = slug;
    if (!previous || *previous == *slug)
        return;
    // A branch without a record counts as stale too: moving to site b with branch 0 recorded for a
    // and branch 1 for b marks 0, 2, 3 and 4.
    for (int branch = 0; branch < shellBranchCount; ++branch) {
        const auto recorded = m_branchSites.constFind(branch);
        if (recorded == m_branchSites.cend() || *recorded != *slug)
            m_stale.insert(branch);
    }
}

bool ShellBranchTracker::openAtRoot(int branch, int currentBranch)
{
    // Removed in its own statement, so a tap on the current branch uses up the mark as well.
    const bool stale = m_stale.remove(branch);
    return stale || branch == currentBranch;
}

} // namespace korvo
