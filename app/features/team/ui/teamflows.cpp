#include "features/team/ui/teamflows.h"

#include "features/team/state/teamroster.h"
#include "features/team/ui/partnerteammodel.h"
#include "features/team/ui/teamhubmodel.h"

namespace korvo::teamui {

void startOpenMember(TeamHubModel *, const RosterEntry &) {}
void startAddMember(TeamHubModel *) {}
void startOpenPartnerMember(PartnerTeamModel *, const RosterEntry &) {}
void startAddPartnerMember(PartnerTeamModel *) {}

} // namespace korvo::teamui
