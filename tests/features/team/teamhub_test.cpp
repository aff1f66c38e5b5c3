// What the hub computes: assignable roles, tab counts, statistics tiles,
// the site on-call row, the header line and the People tab's partner cards.
#include "features/team/state/partnerteam.h"
#include "features/team/state/teamhub.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Builds small rosters, headlines, boards and claims in memory and compares the texts, counts and
// rights computed from them, without a server or a window. Members go through deriveRoster before
// they reach the functions under test, so the tests see the same roster type as the functions'
// callers. The shared partner manages the site "nb", which is the slug the hub tests pass as the
// current site. Expected texts are spelled out in full, so a change of wording in the state code
// has to be made here too.
TeamMember hubMember(const QString &username, FlRole role, MemberOrigin origin = MemberOrigin::site,
                  std::optional<QString> label = std::nullopt)
{
    TeamMember m;
    m.username = username;
    m.email = username + u"@nb.example"_s;
    m.role = role;
    m.origin = origin;
    m.originLabel = label;
    m.state = AccountState::active;
    return m;
}

// The time is fixed, so nothing derived from it depends on the day the tests run.
TeamRoster rosterOf(const QList<TeamMember> &members)
{
    return deriveRoster([](FlRole) { return false; }, members, QDateTime(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC),
                        {}, {}, true);
}

// Names are numbered from zero, so resolved(3, 1, 1) has P0, P1 and P2 on call and the tile texts
// can be predicted. Pass steps when there is a single policy, and nullopt otherwise.
OnCallHeadline resolved(int onCall, int policies, std::optional<int> steps)
{
    OnCallHeadline h;
    h.state = OnCallHeadlineState::resolved;
    for (int i = 0; i < onCall; ++i)
        h.onCallNames << u"P%1"_s.arg(i);
    h.policyCount = policies;
    h.singlePolicySteps = steps;
    return h;
}

PartnerSummary hollis()
{
    return PartnerSummary{u"hollis"_s, u"Hollis Water Services"_s, {PartnerSite{u"nb"_s, u"North Basin"_s}}};
}

} // namespace

TEST(TeamHub, AssignableRolesByRoleAndSuperAdmin)
{
    using R = QList<FlRole>;
    // Without a role and without the super admin flag there is nothing to assign. An operator gets
    // the same empty list, and the higher roles may assign just the roles below their own.
    EXPECT_EQ(assignableRolesFor(std::nullopt, false), R{});
    EXPECT_EQ(assignableRolesFor(FlRole::operatorRole, false), R{});
    EXPECT_EQ(assignableRolesFor(FlRole::manager, false), R{FlRole::operatorRole});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(assignableRolesFor(FlRole::clientAdmin, false), (R{FlRole::operatorRole, FlRole::manager}));
    // The flag is enough without any role, and it alone adds clientAdmin to the list.
    EXPECT_EQ(assignableRolesFor(std::nullopt, true), (R{FlRole::operatorRole, FlRole::manager, FlRole::clientAdmin}));
}

TEST(TeamHub, TabCountsByRosterAndHeadline)
{
    const TeamRoster roster = rosterOf({hubMember(u"a"_s, FlRole::manager), hubMember(u"b"_s, FlRole::operatorRole)});
    // The third tab shows steps while there is one policy, with "step" in the singular for exactly
    // 1, so 0 gives "0 steps". With two policies it shows their number instead, and with none it
    // shows nothing. A headline that is not resolved leaves both on-call counts out.
    const struct {
        OnCallHeadline headline;
        QString onCall;
        QString escalation;
    } rows[] = {
        {resolved(2, 1, 1), u"2 now"_s, u"1 step"_s},
        {resolved(0, 1, 0), u"0 now"_s, u"0 steps"_s},
        {resolved(1, 1, 3), u"1 now"_s, u"3 steps"_s},
        {resolved(1, 2, std::nullopt), u"1 now"_s, u"2 policies"_s},
        {resolved(1, 0, std::nullopt), u"1 now"_s, QString()},
        {OnCallHeadline{}, QString(), QString()},
    };
    for (const auto &row : rows) {
        const auto counts = hubTabCounts(roster, row.headline);
        EXPECT_EQ(counts[0], u"2"_s);
        // An absent count is read as an empty string, which is how the rows above write it.
        EXPECT_EQ(counts[1].value_or(QString()), row.onCall);
        EXPECT_EQ(counts[2].value_or(QString()), row.escalation);
    }
    // Without a roster the member count is absent rather than "0", which would claim an empty
    // team.
    EXPECT_FALSE(hubTabCounts(std::nullopt, resolved(1, 1, 1))[0].has_value());
}

TEST(TeamHub, StatisticsTilesByHeadlineState)
{
    // The tiles have two independent sources: the roster with its failure flag fills the first
    // two, the headline the last two. With no roster, false means still reading and true means the
    // read failed. A default headline counts as still reading.
    auto tiles = teamStatTiles(std::nullopt, false, OnCallHeadline{});
    EXPECT_EQ(tiles[0].detail, u"Reading the team…"_s);
    EXPECT_FALSE(tiles[0].value.has_value());
    EXPECT_EQ(tiles[2].detail, u"Reading the alerting system…"_s);
    tiles = teamStatTiles(std::nullopt, true, OnCallHeadline{OnCallHeadlineState::unknown, {}, {}, {}, {}});
    EXPECT_EQ(tiles[1].detail, u"Couldn't read the team"_s);
    // The tile says "Unknown" and not 0, because 0 is the value shown below when everyone on call
    // can be reached.
    EXPECT_EQ(tiles[3].value, u"Unknown"_s);
    EXPECT_EQ(tiles[3].detail, u"Couldn't read the alerting system"_s);

    tiles = teamStatTiles(std::nullopt, false, resolved(3, 1, 1));
    EXPECT_EQ(tiles[2].value, u"3"_s);
    // Two names are written out and the rest are counted, so P0, P1 and P2 become "P0 · P1 · +1
    // more".
    EXPECT_EQ(tiles[2].detail, u"P0 · P1 · +1 more"_s);
    EXPECT_EQ(tiles[3].value, u"0"_s);
    EXPECT_EQ(tiles[3].detail, u"Everyone on call can be reached"_s);
    EXPECT_FALSE(tiles[3].attention);
    tiles = teamStatTiles(std::nullopt, false, resolved(0, 1, 1));
    EXPECT_EQ(tiles[2].detail, u"Nobody is on call"_s);
    // With nobody on call no one is unreachable, yet the tile must not say that everyone can be
    // reached.
    EXPECT_EQ(tiles[3].detail, u"Nobody is on call"_s);
    OnCallHeadline unreachable = resolved(2, 1, 1);
    unreachable.unreachableNames = {u"P1"_s};
    tiles = teamStatTiles(std::nullopt, false, unreachable);
    EXPECT_TRUE(tiles[3].attention);
    EXPECT_EQ(tiles[3].detail, u"P1"_s);
    // The tile about unreachable people leads to the on-call tab, and it is the one tile that asks
    // for attention here.
    EXPECT_EQ(tiles[3].tab, TeamTab::onCall);
    EXPECT_FALSE(tiles[0].attention || tiles[1].attention || tiles[2].attention);
}

TEST(TeamHub, SiteOnCallRowFromTheBoardElseTheSnapshot)
{
    // A known board decides by itself, so the index is left empty. This board lists no people,
    // which gives the title that no one is on call.
    OnCallBoard board;
    board.unknown = false;
    board.siteReachable = false;
    auto row = siteOnCallRowFor(board, OnCallIndex::empty(), u"North Basin"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, u"No one is on call"_s);
    EXPECT_EQ(row->subtitle,
              u"An alarm from North Basin would not reach anybody right now. Nobody is scheduled on call."_s);
    board.siteReachable = true;
    // A reachable site needs no warning, so there is no row at all.
    EXPECT_FALSE(siteOnCallRowFor(board, OnCallIndex::empty(), u"North Basin"_s));

    OnCallSnapshot snapshot;
    snapshot.unknown = false;
    snapshot.siteReachable = false;
    snapshot.onCallCount = 3;
    const OnCallIndex index = OnCallIndex::of(snapshot);
    // An unknown board is passed over and the snapshot in the index decides. Three people on call
    // without a working alert give the plural sentence; the missing board further down takes the
    // same way and gives the singular one.
    row = siteOnCallRowFor(OnCallBoard::unknownBoard(), index, u"North Basin"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, u"No one on call can be reached"_s);
    EXPECT_EQ(row->subtitle,
              u"3 people are on call at North Basin, but none of them has a working way to be alerted."_s);
    snapshot.onCallCount = 1;
    row = siteOnCallRowFor(std::nullopt, OnCallIndex::of(snapshot), u"North Basin"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->subtitle, u"1 person is on call at North Basin, but they have no working way to be alerted."_s);
    snapshot.onCallCount.reset();
    // The sentence is worded from the number of people, so without that number no row appears,
    // even though the site is marked unreachable.
    EXPECT_FALSE(siteOnCallRowFor(std::nullopt, OnCallIndex::of(snapshot), u"North Basin"_s));
}

TEST(TeamHub, HeaderLineAndPartnerCards)
{
    const QList<PartnerSummary> partners{hollis()};
    const TeamRoster siteOnly = rosterOf({hubMember(u"a"_s, FlRole::manager)});
    // No roster member belongs to the partner, so its name comes from the partner list, matched by
    // the site's slug.
    EXPECT_EQ(hubHeaderLine(u"North Basin"_s, siteOnly, partners, u"nb"_s),
              u"North Basin · managed with Hollis Water Services"_s);
    // While the roster is missing the line stays at the site name, although the list already names
    // a partner.
    EXPECT_EQ(hubHeaderLine(u"North Basin"_s, std::nullopt, partners, u"nb"_s), u"North Basin"_s);

    // The partner is missing from the list: a card with count 0, and its page row only with the right.
    FlClaims admin;
    admin.partnerRoles = {{u"hollis"_s, FlRole::clientAdmin}};
    PeoplePlan plan = peoplePlanFor(siteOnly, partners, u"nb"_s, u"North Basin"_s, admin);
    EXPECT_TRUE(plan.hasOthers);
    ASSERT_TRUE(plan.missingPartner);
    EXPECT_EQ(plan.missingPartner->row, u"Nobody from Hollis Water Services on this list yet"_s);
    ASSERT_TRUE(plan.missingPartner->footer);
    EXPECT_EQ(plan.missingPartner->footer->title, u"Hollis Water Services team page"_s);
    EXPECT_EQ(plan.missingPartner->footer->location, u"/team/partners/hollis"_s);
    EXPECT_EQ(plan.siteCountLine, u"1 person from North Basin"_s);
    // Claims without a role at the partner keep the card and lose just its link to the partner's
    // page.
    plan = peoplePlanFor(siteOnly, partners, u"nb"_s, u"North Basin"_s, FlClaims{});
    EXPECT_FALSE(plan.missingPartner->footer);

    // Only site members and no partner: no side column, no heading.
    plan = peoplePlanFor(siteOnly, {}, u"nb"_s, u"North Basin"_s, admin);
    EXPECT_FALSE(plan.hasOthers);
    EXPECT_TRUE(plan.siteCountLine.isEmpty());

    // The partner's group gets the footer, named by its first entry's label.
    const TeamRoster withPartner = rosterOf({hubMember(u"a"_s, FlRole::manager),
                                             hubMember(u"g"_s, FlRole::manager, MemberOrigin::partner, u" Hollis "_s)});
    plan = peoplePlanFor(withPartner, partners, u"nb"_s, u"North Basin"_s, admin);
    EXPECT_FALSE(plan.missingPartner);
    ASSERT_EQ(plan.otherGroups.size(), 1);
    ASSERT_TRUE(plan.otherGroups[0].footer);
    // The roster label " Hollis " takes precedence over the full name in the partner list, and it
    // is trimmed for this title.
    EXPECT_EQ(plan.otherGroups[0].footer->title, u"Hollis team page"_s);
    // The header line takes the label as given, which explains the two spaces before the name and
    // the one after it.
    EXPECT_EQ(hubHeaderLine(u"North Basin"_s, withPartner, partners, u"nb"_s), u"North Basin · managed with  Hollis "_s);
}

TEST(PartnerTeam, LabelTitleSummaryAndRights)
{
    EXPECT_EQ(partnerLabelFor(u"hollis"_s, {hollis()}), u"Hollis Water Services"_s);
    // A slug that is not in the list stands in for the name, in capitals.
    EXPECT_EQ(partnerLabelFor(u"acme"_s, {hollis()}), u"ACME"_s);
    EXPECT_EQ(partnerTitle(u"ACME"_s, TeamRowDensity::Stacked), u"ACME team"_s);
    EXPECT_EQ(partnerTitle(u"ACME"_s, TeamRowDensity::Inline), u"Team · ACME"_s);
    EXPECT_EQ(partnerNoAccessSubtitle(u"ACME"_s), u"Only ACME admins and Fernlo staff can manage ACME people."_s);
    const TeamRoster one = rosterOf({hubMember(u"a"_s, FlRole::operatorRole)});
    EXPECT_EQ(partnerSummary(one), u"1 member"_s);
    const TeamRoster two = rosterOf({hubMember(u"a"_s, FlRole::operatorRole), hubMember(u"b"_s, FlRole::manager)});
    // The manager is counted as able to manage and the operator is not. When nobody can manage, as
    // with the single operator above, that part is left out.
    EXPECT_EQ(partnerSummary(two), u"2 members · 1 can manage this team"_s);

    FlClaims claims;
    claims.partnerRoles = {{u"acme"_s, FlRole::clientAdmin}};
    // A client admin of the partner may manage the roles below that one, but not other client
    // admins, and has no rights at a different partner.
    EXPECT_TRUE(partnerMayManageRole(claims, u"acme"_s, FlRole::manager));
    EXPECT_FALSE(partnerMayManageRole(claims, u"acme"_s, FlRole::clientAdmin));
    EXPECT_FALSE(partnerMayManageRole(claims, u"other"_s, FlRole::operatorRole));
    claims.superAdmin = true;
    // The super admin flag lifts both limits, the role and the partner.
    EXPECT_TRUE(partnerMayManageRole(claims, u"other"_s, FlRole::clientAdmin));
    // Missing claims give no rights, even for the lowest role.
    EXPECT_FALSE(partnerMayManageRole(std::nullopt, u"acme"_s, FlRole::operatorRole));
}
