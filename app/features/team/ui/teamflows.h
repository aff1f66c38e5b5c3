#pragma once
// Where the team screens start their member flows: the hub's member sheet
// and invitation, and the partner team's member sheet (role change,
// removal, view as) and invitation. Each runs on by itself; what it needs
// of the screen it takes from the model, which may be gone by its end.

namespace korvo {
struct RosterEntry;
}

namespace korvo::teamui {

class TeamHubModel;
class PartnerTeamModel;

void startOpenMember(TeamHubModel *hub, const RosterEntry &entry);
void startAddMember(TeamHubModel *hub);
void startOpenPartnerMember(PartnerTeamModel *screen, const RosterEntry &entry);
void startAddPartnerMember(PartnerTeamModel *screen);

} // namespace korvo::teamui
