// The partner team screen's state from its inputs: the label and the rights
// whatever the list does, the roster only for someone who may read it, and
// the list's loading, reload and failure passed through with the roster and
// summary made from its data.
#include "features/team/state/partnerteamstate.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

TeamMember partnerMember(const QString &username, FlRole role)
{
    TeamMember m;
    m.username = username;
    m.email = username + u"@hollis.example"_s;
    m.role = role;
    m.origin = MemberOrigin::partner;
    m.state = AccountState::active;
    return m;
}

PartnerTeamInputs hollisInputs(FlRole partnerRole)
{
    PartnerTeamInputs in;
    in.partner = u"hollis"_s;
    FlClaims claims;
    claims.partnerRoles = {{u"hollis"_s, partnerRole}};
    in.claims = claims;
    in.partners = {PartnerSummary{u"hollis"_s, u"Hollis Water Services"_s, {}}};
    in.canRead = partnerRole == FlRole::clientAdmin;
    in.viewer = EffectiveIdentity{u"gus@hollis.example"_s, std::nullopt, u"gus"_s};
    in.now = QDateTime(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);
    return in;
}

} // namespace

TEST(PartnerTeamState, WhoMayReadAndWhatTheyMayGive)
{
    // A manager of the partner: the label, no roster, nothing to give, the list never read.
    PartnerTeamInputs in = hollisInputs(FlRole::manager);
    in.list = AsyncValue<QList<TeamMember>>::data({partnerMember(u"gus"_s, FlRole::clientAdmin)});
    PartnerTeamState state = partnerTeamState(in);
    EXPECT_EQ(state.label, u"Hollis Water Services"_s);
    EXPECT_FALSE(state.canRead);
    EXPECT_TRUE(state.assignable.isEmpty());
    EXPECT_FALSE(state.roster.hasValue());

    // Rights without claims read nothing either; an unknown partner is named in capitals.
    in = hollisInputs(FlRole::clientAdmin);
    in.claims.reset();
    in.partners.clear();
    state = partnerTeamState(in);
    EXPECT_FALSE(state.canRead);
    EXPECT_EQ(state.label, u"HOLLIS"_s);

    // A client admin gives the roles below its own.
    state = partnerTeamState(hollisInputs(FlRole::clientAdmin));
    EXPECT_TRUE(state.canRead);
    EXPECT_EQ(state.assignable, (QList<FlRole>{FlRole::operatorRole, FlRole::manager}));
}

TEST(PartnerTeamState, TheRosterFollowsTheListsLoad)
{
    using List = AsyncValue<QList<TeamMember>>;
    const List data = List::data({partnerMember(u"gus"_s, FlRole::clientAdmin), partnerMember(u"ivo"_s, FlRole::operatorRole)});
    const std::exception_ptr down = std::make_exception_ptr(std::runtime_error("down"));
    PartnerTeamInputs in = hollisInputs(FlRole::clientAdmin);

    in.list = List::loading();
    EXPECT_EQ(partnerTeamState(in).roster, AsyncValue<PartnerRoster>::loading());

    in.list = data;
    const PartnerTeamState state = partnerTeamState(in);
    ASSERT_TRUE(state.roster.hasValue());
    const PartnerRoster &roster = state.roster.value();
    EXPECT_EQ(roster.summary, u"2 members · 1 can manage this team"_s);
    EXPECT_EQ(roster.now, in.now);
    EXPECT_EQ(roster.roster.entries.size(), 2);
    // The viewer's own entry is known as such.
    EXPECT_TRUE(roster.roster.entries.at(0).isSelf);

    in.list = List::errorAfter(data, down).asLoading(false);
    const PartnerTeamState again = partnerTeamState(in);
    EXPECT_TRUE(again.roster.isRefreshing());
    EXPECT_EQ(again.roster.error(), down);
    EXPECT_EQ(again.roster.value(), roster);

    in.list = List::error(down);
    EXPECT_EQ(partnerTeamState(in).roster, AsyncValue<PartnerRoster>::error(down));
}
