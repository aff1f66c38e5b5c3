/*
 * Derives the partner team screen's state in two stages. The provider watches its sources and
 * fills a PartnerTeamInputs, then the pure partnerTeamState turns that into label, rights and
 * roster. Both stages stop short for a viewer who may not read the team, leaving only the label. A
 * change in a watched source runs the provider again.
 */
#include "features/team/state/partnerteamstate.h"

#include "core/kernel/asyncmap.h"
#include "domain/session/claimsproviders.h"
#include "features/team/state/partnerteam.h"
#include "features/oncall/state/siteoncall.h"
#include "features/team/state/teamhub.h"
#include "features/team/state/teamproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

PartnerTeamState partnerTeamState(const PartnerTeamInputs &in)
{
    PartnerTeamState state;
    state.label = partnerLabelFor(in.partner, in.partners);
    // Requires claims as well as the read right, because the lines after the early return
    // dereference them. A refused viewer keeps the label but gets default values elsewhere.
    state.canRead = in.claims.has_value() && in.canRead;
    if (!state.canRead)
        return state;
    state.assignable = assignableRolesFor(in.claims->partnerRoleFor(in.partner), in.claims->superAdmin);
    // Holds its own copies of the claims and slug, and applies partnerMayManageRole to whichever
    // role it is asked about.
    const auto mayManage = [claims = in.claims, slug = in.partner](FlRole role) {
        return partnerMayManageRole(claims, slug, role);
    };
    // With no viewer known, both identifiers are empty strings.
    const QString email = in.viewer ? in.viewer->email : QString();
    const QString username = in.viewer ? in.viewer->username : QString();
    state.roster = mapAsync(in.list, [&](const QList<TeamMember> &members) {
        PartnerRoster roster;
        roster.roster = deriveRoster(mayManage, members, in.now, email, username, false,
                                     [](MemberOrigin) { return true; });
        roster.now = in.now;
        // The summary counts the roster derived just above, so it has to follow that assignment.
        roster.summary = partnerSummary(roster.roster);
        return roster;
    });
    return state;
}

const Family<Provider<PartnerTeamState>, QString> partnerTeamStateProvider =
    family<QString>(u"partnerTeamStateProvider"_s, [](Ref &ref, const QString &partner) {
        PartnerTeamInputs in;
        in.partner = partner;
        in.claims = ref.watch(flClaimsProvider);
        const AsyncValue<QList<PartnerSummary>> partners = ref.watch(partnersProvider);
        // Until the partners have a value the list stays empty, and the label falls back to the
        // slug in capitals.
        if (const QList<PartnerSummary> *list = partners.valueOrNull())
            in.partners = *list;
        in.canRead = ref.watch(partnerTeamRightsProvider(partner)).canRead;
        // The list, the viewer and the clock are watched only once reading is allowed, so the
        // partner's list isn't requested for anyone else. The clock provider yields a function;
        // calling it fixes one time for the whole roster.
        if (in.claims && in.canRead) {
            in.list = ref.watch(partnerTeamListProvider(partner));
            in.viewer = ref.watch(effectiveIdentityProvider);
            in.now = ref.watch(onCallClockProvider)();
        }
        return partnerTeamState(in);
    });

} // namespace korvo
