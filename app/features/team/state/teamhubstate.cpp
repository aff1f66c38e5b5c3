/*
 * Gathers the hub's inputs from providers and builds one state value from them. The provider reads
 * slug, claims and site first, and watches the roster, partners, on-call data, viewer and clock
 * only if those make the hub page. The builder repeats the same check, so a card page never
 * touches the inputs left at their defaults. On the hub, the roster is derived first, because the
 * counts, tiles, header and invite flag depend on it.
 */
#include "features/team/state/teamhubstate.h"

#include "core/config/configproviders.h"
#include "core/kernel/asyncmap.h"
#include "data/sites/activesiteprovider.h"
#include "domain/session/claimsproviders.h"
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/state/siteoncall.h"
#include "features/team/state/teamproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Being true also guarantees that slug and claims hold values, which the builder relies on when it
// dereferences them.
bool isHubPage(const TeamHubInputs &in) { return in.slug && in.claims && in.claims->canManageTeam(*in.slug); }

TeamHubState teamHubState(const TeamHubInputs &in)
{
    TeamHubState state;
    state.slug = in.slug;
    // The site's name is used only if its slug matches the current one, so a record of another
    // site can't label this page. Without a match or a name, the slug itself is shown.
    state.siteName = in.site && in.slug && in.site->slug == *in.slug && !in.site->name.isEmpty()
                         ? in.site->name
                         : in.slug.value_or(QString());
    if (!in.slug) {
        state.page = TeamHubPage::noSite;
        state.cardTitle = noSiteTitle();
        state.cardSubtitle = noSiteSubtitle();
        return state;
    }
    if (!isHubPage(in)) {
        state.page = TeamHubPage::notManager;
        state.cardTitle = notManagerTitle();
        state.cardSubtitle = notManagerSubtitle(state.siteName);
        return state;
    }
    state.page = TeamHubPage::hub;
    const QString slug = *in.slug;
    const std::optional<FlClaims> &claims = in.claims;
    state.assignable = assignableRolesFor(claims->roleFor(slug), claims->superAdmin);

    const QString email = in.viewer ? in.viewer->email : QString();
    const QString username = in.viewer ? in.viewer->username : QString();
    // The callback captures locals by reference and reads state.siteName, so the name must be set
    // before this and the callback must not outlive the call.
    state.roster = mapAsync(in.list, [&](const QList<TeamMember> &members) {
        const auto mayManage = [&claims, &slug](FlRole role) { return hubMayManageRole(claims, slug, role); };
        HubRoster roster;
        roster.roster = deriveRoster(mayManage, members, in.now, email, username, true, siteOriginOnly, in.index);
        roster.now = in.now;
        roster.plan = peoplePlanFor(roster.roster, in.partners, slug, state.siteName, claims);
        return roster;
    });

    // Empty while no roster value is held. When a reload fails beside an older roster, the value
    // is still used and the tiles keep their figures.
    std::optional<TeamRoster> roster;
    if (const HubRoster *loaded = state.roster.valueOrNull())
        roster = loaded->roster;
    const OnCallHeadline headline = deriveOnCallHeadline(in.board);
    state.counts = hubTabCounts(roster, headline);
    std::optional<TeamStats> stats;
    if (roster)
        stats = deriveTeamStats(*roster);
    // The failure text needs both an error and no roster to show.
    state.tiles = teamStatTiles(stats, !roster && in.list.hasError(), headline);
    std::optional<OnCallBoard> shownBoard;
    if (const OnCallBoard *board = in.board.valueOrNull())
        shownBoard = *board;
    state.siteOnCall = siteOnCallRowFor(shownBoard, in.index, state.siteName);
    state.headerLine = hubHeaderLine(state.siteName, roster, in.partners, slug);
    // An empty roster hides this invite, as does a viewer with no role to hand out.
    state.showInvite = roster && !roster->entries.isEmpty() && !state.assignable.isEmpty();
    return state;
}

const Provider<TeamHubState> teamHubStateProvider(u"teamHubStateProvider"_s, [](Ref &ref) {
    TeamHubInputs in;
    const std::optional<QString> slug = ref.watch(currentClientIdProvider);
    // An empty slug is treated like none, so it leads to the "no site" card.
    in.slug = slug && !slug->isEmpty() ? slug : std::nullopt;
    in.claims = ref.watch(flClaimsProvider);
    in.site = ref.watch(activeSiteProvider);
    if (isHubPage(in)) {
        const QString site = *in.slug;
        in.list = ref.watch(teamListProvider(site));
        in.index = ref.watch(siteOnCallIndexProvider(site));
        const AsyncValue<QList<PartnerSummary>> partners = ref.watch(partnersProvider);
        // While partners load or after they fail without a value, the list stays empty and the hub
        // shows no managing partner.
        if (const QList<PartnerSummary> *list = partners.valueOrNull())
            in.partners = *list;
        in.board = ref.watch(onCallBoardDataProvider(site));
        in.viewer = ref.watch(effectiveIdentityProvider);
        in.now = ref.watch(onCallClockProvider)();
    }
    return teamHubState(in);
});

} // namespace korvo
