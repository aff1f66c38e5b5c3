#pragma once
// What the user may do with the sites: switch between them, manage the
// active site's team, run the demo site's scenarios.

#include "core/kernel/providers.h"
// canControlDemoScenariosProvider lives with the sites, since the site
// operations' section reads it too.
#include "data/sites/demoscenarioaccess.h"

namespace korvo {

// The site list currently holds more than one site.
extern const Provider<bool> canSwitchSitesProvider;

// A site is active and the claims allow managing its team (a super admin, or
// a manager or client admin there); false without claims.
extern const Provider<bool> canManageCurrentTeamProvider;

} // namespace korvo
