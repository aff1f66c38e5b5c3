// The roster, statistics and on-call headline: folding people listed twice,
// self and last-admin marks, the fixed order, the groups and their texts,
// the spoken row, and the strip's figures.
#include "features/team/state/teamroster.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Feeds hand-made members through deriveRoster and checks the entries, groups and spoken rows it
// gives, then passes rosters on to deriveTeamStats. The on-call headline is derived separately,
// from a loaded board. This fixed time is handed in as the present, so texts such as "5m ago" do
// not depend on when the tests run. Viewer e-mail and username are separate arguments, and leaving
// both empty means that no entry is the viewer's own.
const QDateTime kNow(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);

// The e-mail is empty unless given, and such a member is identified by username. Origin and
// enabled keep their defaults, a site member who is enabled, so tests set them only to differ.
TeamMember member(const QString &username, FlRole role, const QString &email = {})
{
    TeamMember m;
    m.username = username;
    m.email = email;
    m.role = role;
    return m;
}

// A label of nullopt stands for a partner whose name was not sent; such people are grouped under
// the plain title "Partner".
TeamMember partnerMember(const QString &username, FlRole role, std::optional<QString> label)
{
    TeamMember m = member(username, role);
    m.origin = MemberOrigin::partner;
    m.originLabel = std::move(label);
    return m;
}

// Keeps the order of the entries, so comparing the result with a list also checks the sorting.
QStringList usernames(const QList<RosterEntry> &entries)
{
    QStringList out;
    for (const RosterEntry &e : entries)
        out << e.member.username;
    return out;
}

// These are the viewer's rights: a manager may change operators only. They decide canManage on an
// entry and have no part in counting who on the team is a manager.
const RoleTest kManagerRights = [](FlRole role) { return role == FlRole::operatorRole; };

// Goes through the same snapshot reader as a backend answer, for site nb. JSON that does not parse
// would give an empty object here and no failure, so a typing slip shows up only in later checks.
OnCallIndex indexOf(const char *json)
{
    return OnCallIndex::of(OnCallSnapshot::fromJson(QJsonDocument::fromJson(json).object(), u"nb"_s));
}

} // namespace

TEST(TeamRoster, FoldsPeopleListedTwice)
{
    // The two addresses differ in case and outer spaces, and neither has a username, so only a
    // trimmed comparison that ignores case can fold them.
    TeamMember mailA = member(QString(), FlRole::operatorRole, u"  Kim@Plant.example "_s);
    TeamMember mailB = member(QString(), FlRole::manager, u"kim@plant.example"_s);
    // ann is listed with the lower role first and bob with the higher one first, so the manager
    // record must win in either order.
    const QList<TeamMember> members{
        member(u"ann"_s, FlRole::operatorRole), member(u"bob"_s, FlRole::manager), member(u"ann"_s, FlRole::manager),
        member(u"bob"_s, FlRole::operatorRole), mailA, mailB, member(QString(), FlRole::operatorRole),
        member(QString(), FlRole::operatorRole), member(u"Cy"_s, FlRole::operatorRole), member(u"cy"_s, FlRole::operatorRole)};
    const TeamRoster roster = deriveRoster(kManagerRights, members, kNow, QString(), QString());
    // Ten records fold to seven: ann, bob, kim, the two with neither username nor e-mail, Cy and
    // cy. Nothing links the two blank ones, so they stay apart, and usernames are compared by
    // exact case.
    ASSERT_EQ(roster.entries.size(), 7);
    QHash<QString, RosterEntry> byName;
    for (const RosterEntry &e : roster.entries)
        byName.insert(e.identifier(), e);
    EXPECT_EQ(byName[u"ann"_s].member.role, FlRole::manager);
    EXPECT_TRUE(byName[u"ann"_s].hasDuplicateRoles);
    EXPECT_EQ(byName[u"bob"_s].member.role, FlRole::manager);
    EXPECT_TRUE(byName[u"bob"_s].hasDuplicateRoles);
    // Folded by e-mail, the higher role's record kept.
    EXPECT_EQ(byName[u"kim@plant.example"_s].member.role, FlRole::manager);
    EXPECT_FALSE(byName[u"Cy"_s].hasDuplicateRoles);
    // Counts people whose role manages others, not entries the viewer may manage. That is ann, bob
    // and kim; the four entries left are operators.
    EXPECT_EQ(roster.canManageCount(), 3);
}

TEST(TeamRoster, SelfLastAdminAndManageability)
{
    TeamMember admin = member(u"ingrid"_s, FlRole::clientAdmin, u"ingrid@nb.example"_s);
    TeamMember disabledAdmin = member(u"old"_s, FlRole::clientAdmin);
    disabledAdmin.enabled = false;
    TeamMember staff = member(u"staff"_s, FlRole::clientAdmin);
    staff.origin = MemberOrigin::staff;
    TeamMember me = member(u"ada"_s, FlRole::operatorRole, u"Ada@NB.example"_s);
    const QList<TeamMember> members{admin, disabledAdmin, staff, me, partnerMember(u"rui"_s, FlRole::operatorRole, u"AquaServ"_s),
                                    member(u"otto"_s, FlRole::operatorRole)};
    // With every role allowed, a refusal below can come only from the entry being the viewer's own
    // or from its origin.
    const RoleTest all = [](FlRole) { return true; };

    // The viewer's e-mail has a leading space and another case than the record, and must still
    // match ada.
    TeamRoster roster = deriveRoster(all, members, kNow, u" ada@nb.example"_s, QString(), true);
    QHash<QString, RosterEntry> by;
    for (const RosterEntry &e : roster.entries)
        by.insert(e.member.username, e);
    // Two other client admins are present, but a disabled account and a staff member do not count,
    // so ingrid is the last one at the site.
    EXPECT_TRUE(by[u"ingrid"_s].isLastClientAdmin);
    EXPECT_FALSE(by[u"old"_s].isLastClientAdmin);
    EXPECT_TRUE(by[u"ada"_s].isSelf);
    EXPECT_FALSE(by[u"ada"_s].canManage); // nobody manages their own entry
    EXPECT_FALSE(by[u"rui"_s].canManage); // the partner's people are managed elsewhere
    EXPECT_FALSE(by[u"staff"_s].canManage);
    EXPECT_TRUE(by[u"otto"_s].canManage);

    // A second enabled client admin: nobody is the last one.
    roster = deriveRoster(all, members + QList<TeamMember>{member(u"nora"_s, FlRole::clientAdmin)}, kNow, QString(), u"ada"_s);
    for (const RosterEntry &e : roster.entries)
        EXPECT_FALSE(e.isLastClientAdmin) << e.member.username.toStdString();
    // The partner screen manages every origin its rights allow.
    roster = deriveRoster(all, members, kNow, QString(), QString(), false, [](MemberOrigin) { return true; });
    for (const RosterEntry &e : roster.entries)
        EXPECT_EQ(e.canManage, true) << e.member.username.toStdString();
}

TEST(TeamRoster, OrderAndGroups)
{
    TeamMember disabledManager = member(u"dm"_s, FlRole::manager, u"zed@nb.example"_s);
    disabledManager.enabled = false;
    TeamMember named = member(u"n"_s, FlRole::operatorRole, u"a@nb.example"_s);
    named.name = u"Bea"_s;
    TeamMember staff = member(u"s"_s, FlRole::operatorRole, u"s@fernlo.example"_s);
    staff.origin = MemberOrigin::staff;
    const QList<TeamMember> members{
        member(u"o2"_s, FlRole::operatorRole, u"Carl@nb.example"_s), staff, named,
        partnerMember(u"p1"_s, FlRole::operatorRole, u" AquaServ "_s), partnerMember(u"p2"_s, FlRole::manager, u"AquaServ"_s),
        partnerMember(u"p3"_s, FlRole::operatorRole, std::nullopt), disabledManager,
        member(u"m1"_s, FlRole::manager, u"amy@nb.example"_s), member(u"ca"_s, FlRole::clientAdmin)};

    // The sixth argument asks for groups by origin: staff first, then a group for each partner,
    // then the site's own people by role.
    const TeamRoster grouped = deriveRoster(kManagerRights, members, kNow, QString(), QString(), true);
    // Role first, then enabled, then origin, then identifier ignoring case
    // ("Bea" before "Carl@…").
    EXPECT_EQ(usernames(grouped.entries),
              (QStringList{u"ca"_s, u"m1"_s, u"p2"_s, u"dm"_s, u"n"_s, u"o2"_s, u"p1"_s, u"p3"_s, u"s"_s}));
    QStringList titles;
    for (const RosterGroup &g : grouped.groups)
        titles << g.title;
    EXPECT_EQ(titles, (QStringList{u"BRENWICK CONTROLS"_s, u"AQUASERV"_s, u"PARTNER"_s, u"CLIENT ADMINS"_s, u"MANAGERS"_s,
                                   u"OPERATORS"_s}));
    // The label with spaces around it joins the group of the trimmed one. Inside a group the
    // roster's order holds, so the manager p2 comes before the operator p1.
    EXPECT_EQ(usernames(grouped.groups.at(1).entries), (QStringList{u"p2"_s, u"p1"_s}));
    EXPECT_EQ(grouped.groups.at(1).caption,
              u"AquaServ manages this site. Its people are managed on the AquaServ team page, not here."_s);
    EXPECT_EQ(grouped.groups.at(2).caption, partnerCaption(u"Partner"_s));
    // Only the site's own operators are here, as p1, p3 and s already stand in the groups of their
    // origin.
    EXPECT_EQ(usernames(grouped.groups.at(5).entries), (QStringList{u"n"_s, u"o2"_s}));

    const TeamStats stats = deriveTeamStats(grouped);
    EXPECT_EQ(stats.memberCount, 9);
    // The site's five are ca, m1, dm, n and o2; with three partner people and one of the staff
    // that makes nine.
    EXPECT_EQ(stats.memberBreakdown, u"5 at this site · 2 AquaServ · 1 Partner · 1 Brenwick Controls"_s);
    // Disabled and partner people count too: ca, m1, p2 and dm.
    EXPECT_EQ(stats.canManageCount, 4);
    EXPECT_EQ(stats.canManageBreakdown, u"1 client admin · 3 managers"_s);

    // Without grouping by origin: role groups only, over everyone.
    const TeamRoster flat = deriveRoster(kManagerRights, members, kNow, QString(), QString());
    ASSERT_EQ(flat.groups.size(), 3);
    // Origin no longer splits them, so n, o2, p1, p3 and s are all in the operators' group.
    EXPECT_EQ(flat.groups.at(2).entries.size(), 5);
    EXPECT_EQ(deriveTeamStats(flat).memberBreakdown, u"5 at this site · 1 Brenwick Controls"_s);

    const TeamStats one = deriveTeamStats(deriveRoster(kManagerRights, {member(u"o"_s, FlRole::operatorRole)}, kNow, {}, {}));
    // When nobody can manage, the breakdown is absent rather than an empty text.
    EXPECT_EQ(one, (TeamStats{1, u"1 at this site"_s, 0, std::nullopt}));
}

TEST(TeamRoster, RowTextsAndSpokenLabel)
{
    TeamMember ada = member(u"ada"_s, FlRole::manager, u"ada@nb.example"_s);
    ada.name = u"Ada Brandt"_s;
    ada.state = AccountState::active;
    ada.lastSeen = kNow.addSecs(-300);
    TeamMember lena = member(u"lena"_s, FlRole::operatorRole, u"lena@nb.example"_s);
    lena.state = AccountState::invited;
    TeamMember rui = partnerMember(u"rui"_s, FlRole::operatorRole, u"AquaServ"_s);
    rui.enabled = false;
    // The first address has capitals and a trailing space, so the index must match it to ada in
    // the same forgiving way. rui is left out, and his row then says nothing about being on call.
    const OnCallIndex index = indexOf(R"({"clientId": "nb", "unknown": false, "people": [
        {"email": "ADA@nb.example ", "onCall": true, "reachable": false},
        {"email": "lena@nb.example", "onCall": true, "reachable": true}]})");

    const TeamRoster roster = deriveRoster(kManagerRights, {ada, lena, rui}, kNow, u"ada@nb.example"_s, QString(),
                                           true, siteOriginOnly, index);
    // Reading by position relies on the sorting: the manager first, then the enabled operator,
    // then the disabled partner operator.
    const RosterEntry &a = roster.entries.at(0);
    EXPECT_EQ(a.onCall.state, MemberOnCallState::onCallUnreachable);
    EXPECT_EQ(a.secondaryLine(), u"ada@nb.example · Active 5m ago"_s);
    EXPECT_EQ(a.semanticLabel,
              u"Manager, Ada Brandt, ada@nb.example, active, you, last active 5m ago, on call, cannot be alerted"_s);
    const RosterEntry &l = roster.entries.at(1);
    // Without a name the e-mail already identifies the row, so the second line leaves it out and
    // holds only the activity.
    EXPECT_EQ(l.secondaryLine(), u"Never"_s);
    EXPECT_EQ(l.semanticLabel, u"Operator, lena@nb.example, invited, never active, on call"_s);
    const RosterEntry &r = roster.entries.at(2);
    // A disabled account shows no activity, not even "Never", and rui has no e-mail either, so
    // there is no second line at all.
    EXPECT_FALSE(r.activityText);
    EXPECT_FALSE(r.secondaryLine());
    EXPECT_EQ(r.semanticLabel, u"Operator, rui, disabled, via AquaServ"_s);
}

TEST(TeamRoster, OnCallHeadlineAndNames)
{
    EXPECT_EQ(deriveOnCallHeadline(AsyncValue<OnCallBoard>::loading()).state, OnCallHeadlineState::loading);
    const auto failed = AsyncValue<OnCallBoard>::error(std::make_exception_ptr(std::runtime_error("x")));
    // An error with no earlier board gives no names and no figures. A board that loaded but is
    // marked unknown ends in the same state.
    EXPECT_EQ(deriveOnCallHeadline(failed), (OnCallHeadline{OnCallHeadlineState::unknown, {}, {}, {}, {}}));
    EXPECT_EQ(deriveOnCallHeadline(AsyncValue<OnCallBoard>::data(OnCallBoard::unknownBoard())).state,
              OnCallHeadlineState::unknown);

    OnCallBoard board;
    // The flag has to be cleared, since a board marked unknown gives the unknown headline whatever
    // people it holds.
    board.unknown = false;
    const auto person = [](const char *id, const char *label, bool reachable, bool demo) {
        BoardPerson p;
        p.goalertUserId = QString::fromLatin1(id);
        p.label = QString::fromLatin1(label);
        p.onCall = true;
        p.reachable = reachable;
        p.demoAccount = demo;
        return p;
    };
    board.people = {person("u1", "Ana", true, false), person("u2", "Ben", false, false), person("u3", "Demo", false, true),
                    person("u4", "Quiet", false, false)};
    // Ben, Demo and Quiet are all unreachable, but only Ben is reported so: Demo is a demo account
    // and Quiet is listed as not paged. Both still appear among those on call. The last two
    // figures are one policy and its two steps.
    board.notPaged = {u"u4"_s};
    board.policies = {ChainPolicy{}};
    board.policies.first().steps = {ChainStep{}, ChainStep{}};
    const OnCallHeadline resolved = deriveOnCallHeadline(AsyncValue<OnCallBoard>::data(board));
    EXPECT_EQ(resolved, (OnCallHeadline{OnCallHeadlineState::resolved, {u"Ana"_s, u"Ben"_s, u"Demo"_s, u"Quiet"_s},
                                        {u"Ben"_s}, 1, 2}));
    // A reload that failed after a success still shows the earlier board.
    const auto failedAfter = AsyncValue<OnCallBoard>::errorAfter(AsyncValue<OnCallBoard>::data(board),
                                                                 std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(deriveOnCallHeadline(failedAfter), resolved);

    EXPECT_EQ(formatNameList({}), std::nullopt);
    EXPECT_EQ(formatNameList({u"Ana"_s}), u"Ana"_s);
    EXPECT_EQ(formatNameList({u"Ana"_s, u"Ben"_s}), u"Ana · Ben"_s);
    // At most two names are written out and the rest are counted: three names give +1 and four
    // give +2.
    EXPECT_EQ(formatNameList({u"Ana"_s, u"Ben"_s, u"Cy"_s}), u"Ana · Ben · +1 more"_s);
    EXPECT_EQ(formatNameList({u"Ana"_s, u"Ben"_s, u"Cy"_s, u"Di"_s}), u"Ana · Ben · +2 more"_s);
}
