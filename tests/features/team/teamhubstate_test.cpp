// The team hub's state from its inputs: which page shows, and on the hub the
// roster and People plan passed through the list's load beside the
// counts, tiles and invitation made from what has loaded.
#include "features/team/state/teamhubstate.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Runs teamHubState as a function of its inputs alone, with no window, server or running clock.
// northBasin builds the inputs for a viewer of site nb at a fixed time; a test then changes the
// slug, site or list and derives the state again. A missing role leaves the claims unset, which is
// a different input from claims that hold a low role. siteMember makes the active accounts that
// fill the lists.
TeamHubInputs northBasin(std::optional<FlRole> role)
{
    TeamHubInputs in;
    in.slug = u"nb"_s;
    if (role) {
        FlClaims claims;
        claims.roles = {{u"nb"_s, *role}};
        in.claims = claims;
    }
    in.site = Site{u"North Basin Water Works"_s, u"nb"_s};
    in.now = QDateTime(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);
    return in;
}

TeamMember siteMember(const QString &username, FlRole role)
{
    TeamMember m;
    m.username = username;
    m.email = username + u"@nb.example"_s;
    m.role = role;
    m.state = AccountState::active;
    return m;
}

} // namespace

TEST(TeamHubState, ThePageBySiteAndClaims)
{
    TeamHubInputs in = northBasin(FlRole::manager);
    // The claims are still a manager's, so a missing slug alone must be enough to give the noSite
    // page.
    in.slug.reset();
    TeamHubState state = teamHubState(in);
    EXPECT_EQ(state.page, TeamHubPage::noSite);
    EXPECT_EQ(state.cardTitle, u"No site selected"_s);

    for (const std::optional<FlRole> role : {std::optional<FlRole>(), std::optional<FlRole>(FlRole::operatorRole)}) {
        state = teamHubState(northBasin(role));
        EXPECT_EQ(state.page, TeamHubPage::notManager);
        EXPECT_EQ(state.siteName, u"North Basin Water Works"_s);
        EXPECT_EQ(state.cardTitle, u"Team is for managers"_s);
        EXPECT_FALSE(isHubPage(northBasin(role)));
    }
    // Another site than the active one is named by its slug.
    in = northBasin(FlRole::manager);
    in.site = Site{u"South Works"_s, u"sw"_s};
    state = teamHubState(in);
    EXPECT_EQ(state.page, TeamHubPage::hub);
    EXPECT_EQ(state.siteName, u"nb"_s);
    // A manager's claims at the site let them hand out the operator role and no other.
    EXPECT_EQ(state.assignable, QList<FlRole>{FlRole::operatorRole});
}

TEST(TeamHubState, TheRosterFollowsTheListsLoad)
{
    using List = AsyncValue<QList<TeamMember>>;
    TeamHubInputs in = northBasin(FlRole::clientAdmin);

    in.list = List::loading();
    TeamHubState state = teamHubState(in);
    EXPECT_EQ(state.roster, AsyncValue<HubRoster>::loading());
    // A count stays without a value until the list has loaded, so loading can't be mistaken for a
    // count of zero.
    EXPECT_FALSE(state.counts[0].has_value());
    EXPECT_FALSE(state.showInvite);

    const List data = List::data({siteMember(u"ana"_s, FlRole::clientAdmin), siteMember(u"dev"_s, FlRole::operatorRole)});
    in.list = data;
    state = teamHubState(in);
    ASSERT_TRUE(state.roster.hasValue());
    EXPECT_EQ(state.roster.value().roster.entries.size(), 2);
    EXPECT_FALSE(state.roster.value().isEmpty());
    EXPECT_EQ(state.counts[0], u"2"_s);
    EXPECT_TRUE(state.showInvite);
    EXPECT_EQ(state.headerLine, u"North Basin Water Works"_s);

    const std::exception_ptr down = std::make_exception_ptr(std::runtime_error("down"));
    // errorAfter keeps the earlier value beside the new error. The roster must carry both, and the
    // counts must still come from the kept list, or one failed reload would blank the hub.
    in.list = List::errorAfter(data, down);
    const TeamHubState stale = teamHubState(in);
    EXPECT_EQ(stale.roster.error(), down);
    EXPECT_EQ(stale.roster.value(), state.roster.value());
    EXPECT_EQ(stale.counts, state.counts);

    // Loaded but empty is not the same as loading: the roster has a value here, and that value is
    // empty. The invitation is hidden in both cases.
    in.list = List::data({});
    state = teamHubState(in);
    EXPECT_TRUE(state.roster.value().isEmpty());
    EXPECT_FALSE(state.showInvite);
}
