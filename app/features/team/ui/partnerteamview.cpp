/*
 * Builds the partner screen's value from the provider state and the page layout, reading nothing
 * else.
 */
#include "features/team/ui/partnerteamview.h"

#include "features/team/state/partnerteam.h"
#include "features/team/state/partnerteamstate.h"
#include "features/team/state/teamlayout.h"

namespace korvo::teamui {

PartnerTeamView PartnerTeamView::of(const PartnerTeamState &state, const PartnerPageLayout &layout)
{
    PartnerTeamView view;
    view.gutter = layout.gutter;
    view.maxContentWidth = layout.maxContentWidth;
    view.density = layout.density;
    view.label = state.label;
    view.title = partnerTitle(state.label, layout.density);
    view.canRead = state.canRead;
    view.noAccessTitle = partnerNoAccessTitle(state.label);
    view.noAccessSubtitle = partnerNoAccessSubtitle(state.label);
    view.canInvite = !state.assignable.isEmpty();
    view.emptyTitle = partnerEmptyTitle(state.label);
    view.emptySubtitle = partnerEmptySubtitle(state.label);
    // Until there is a roster, the title, access and empty texts still come from the label alone.
    // The rows take their time from the roster and not from a clock, so this function adds no time
    // of its own to the view.
    if (const PartnerRoster *roster = state.roster.valueOrNull()) {
        view.summary = roster->summary;
        for (const RosterGroup &group : roster->roster.groups)
            view.groups.append(TeamGroupItem::of(group, roster->roster, roster->now, false, true));
    }
    return view;
}

} // namespace korvo::teamui
