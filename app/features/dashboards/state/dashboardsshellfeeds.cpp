/*
 * Overrides the shell's two capability providers with this feature's own; each override watches
 * its source, so the shell follows later changes.
 */
#include "features/dashboards/state/dashboardsshellfeeds.h"

#include "data/shellfeeds/shellfeeds.h"
#include "features/dashboards/state/sitecapabilities.h"

namespace korvo {

std::vector<Override> dashboardsShellFeeds()
{
    return {
        overrideWith(shellCanSwitchSitesProvider, [](Ref &ref) { return ref.watch(canSwitchSitesProvider); }),
        overrideWith(shellCanManageTeamProvider, [](Ref &ref) { return ref.watch(canManageCurrentTeamProvider); }),
    };
}

} // namespace korvo
