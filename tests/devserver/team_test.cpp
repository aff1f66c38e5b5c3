// The dev backend's teams through the app's own team client: the demo site's
// people, every write changing them, the rights of an operator and a manager
// and the partner's team.
#include "teamroutes.h"
#include "viewasroutes.h"

#include "core/network/appexception.h"
#include "core/network/devtrust.h"
#include "domain/entities/flclaims.h"
#include "domain/session/tolvanadminclient.h"
#include "features/team/data/tolvanteamclient.h"
#include "http/taskfailure.h"

#include "bearerinterceptor.h"
#include "devbackendtest.h"

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::failureOf;
using korvo::testing::runTask;

namespace {

// Fixture that serves the team and view-as routes over HTTPS on loopback. Each test picks a person
// by e-mail address, and clientOf or httpOf signs in as them, so the rights a call has come from
// that address alone.
class DevBackendTeam : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the steps below work on its backend, identity and
        // folder.
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::TeamRoutes>(backend, *identity, time);
        // Built from the teams that routes holds, so routes has to exist by now.
        viewAs = std::make_unique<dev::ViewAsRoutes>(backend, *identity, routes->teams());
        // A super admin in the pool (staff sign in through the browser).
        identity->pool().addUser({.email = u"root@staff.example"_s,
                                  .password = u"Rootpass1"_s,
                                  .username = u"root"_s,
                                  .claims = {{u"fl_roles"_s, QJsonObject()}, {u"fl_super_admin"_s, true}}});
        // Listening starts once the routes are in place, and before any client is made, because
        // clientOf and httpOf put the port in their address.
        listen();
        // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs without
        // the dev CA being trusted.
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    }

    // The ID token is obtained once, when the client is built, and goes with the client from then
    // on. Use a separate client for each person.
    std::shared_ptr<TolvanTeamClient> clientOf(const QString &email)
    {
        const HttpTimeouts timeouts{10'000, 10'000, 10'000};
        return std::make_shared<TolvanTeamClient>(HttpClient::create(
            u"https://127.0.0.1:%1"_s.arg(port), timeouts,
            {std::make_shared<korvo::test::BearerInterceptor>(idTokenOf(email))}, defaultTimerFactory()));
    }
    // Looks only at members whose origin is the site, so a partner or staff member with the same
    // username is passed over. The result points into the given list and is good only while that
    // list lives unchanged; it is nullptr when nobody matches.
    static const TeamMember *find(const QList<TeamMember> &members, const QString &username)
    {
        for (const TeamMember &m : members) {
            if (m.username == username && m.origin == MemberOrigin::site)
                return &m;
        }
        return nullptr;
    }

    // The same signed-in connection as in clientOf, left bare so that a test can put
    // TolvanAdminClient on it.
    std::shared_ptr<HttpClient> httpOf(const QString &email)
    {
        const HttpTimeouts timeouts{10'000, 10'000, 10'000};
        return HttpClient::create(u"https://127.0.0.1:%1"_s.arg(port), timeouts,
                                  {std::make_shared<korvo::test::BearerInterceptor>(idTokenOf(email))},
                                  defaultTimerFactory());
    }

    // Members are destroyed in reverse order, so viewAs goes before the routes it was built from.
    std::unique_ptr<dev::TeamRoutes> routes;
    std::unique_ptr<dev::ViewAsRoutes> viewAs;
};

} // namespace

// Checks the variety of the seeded team and not its exact people. The size checks on members and
// activity are lower bounds, so the demo data may grow without breaking them.
TEST_F(DevBackendTeam, ARealisticSiteTeam)
{
    const QList<TeamMember> members = runTask(clientOf(manager.email)->listTeam(u"north-basin"_s));
    QSet<AccountState> states;
    QSet<MemberOrigin> origins;
    QSet<FlRole> roles;
    int withActivity = 0;
    // The sets drop duplicates, so a size of 3 for roles below means that three different roles
    // occur, however many members share one.
    for (const TeamMember &m : members) {
        states << m.state;
        origins << m.origin;
        roles << m.role;
        withActivity += m.lastSeen ? 1 : 0;
    }
    EXPECT_GE(members.size(), 10);
    EXPECT_TRUE(states.contains(AccountState::invited));
    EXPECT_TRUE(states.contains(AccountState::disabled));
    EXPECT_TRUE(origins.contains(MemberOrigin::partner) && origins.contains(MemberOrigin::staff));
    EXPECT_EQ(roles.size(), 3);
    EXPECT_GE(withActivity, 5);

    // The operator signs in and is refused the list; the partner is visible.
    EXPECT_EQ(failureOf<AuthException>(clientOf(u"otto@north-basin.example"_s)->listTeam(u"north-basin"_s))->reason(),
              AuthFailureReason::unauthorized);
    const QList<PartnerSummary> partners = runTask(clientOf(manager.email)->listPartners());
    // The count is asserted first because at(0) needs a non-empty list.
    ASSERT_EQ(partners.size(), 1);
    EXPECT_EQ(partners.at(0).sites.size(), 2);
}

// The steps build on one another: otto is edited before he is removed, and the list is fetched
// again after the writes because an earlier result does not follow later changes.
TEST_F(DevBackendTeam, EveryWriteChangesTheTeam)
{
    const auto ada = clientOf(manager.email);
    const QString site = u"north-basin"_s;
    EXPECT_EQ(runTask(ada->addMember(site, u"new.hire@north-basin.example"_s, FlRole::operatorRole)).outcome,
              AddMemberOutcome::created);
    // The address differs from the one just added only in its capitals and still has to count as
    // the same member.
    EXPECT_EQ(runTask(ada->addMember(site, u"New.Hire@north-basin.example"_s, FlRole::operatorRole)).outcome,
              AddMemberOutcome::alreadyMember);
    // A manager hands out operator only.
    EXPECT_TRUE(failureOf<AuthException>(ada->addMember(site, u"boss@north-basin.example"_s, FlRole::manager)));

    QList<TeamMember> members = runTask(ada->listTeam(site));
    // The new member's username is the part of the address before the @. The pointer looks into
    // members, so it must not be used once members is assigned again below.
    const TeamMember *hire = find(members, u"new.hire"_s);
    ASSERT_TRUE(hire);
    EXPECT_EQ(hire->state, AccountState::invited);
    EXPECT_TRUE(hire->invitedAt);

    runTask(ada->setPhone(site, u"otto"_s, u"+15551234567"_s));
    runTask(ada->resetPassword(site, u"otto"_s));
    runTask(ada->resendInvite(site, u"jo"_s));
    members = runTask(ada->listTeam(site));
    // The number comes back masked: +15551234567 keeps its country code and last four digits and
    // reads +1 ••• ••• 4567.
    EXPECT_EQ(find(members, u"otto"_s)->phone, (MemberPhone{u"+1 ••• ••• 4567"_s, false}));
    EXPECT_EQ(find(members, u"otto"_s)->state, AccountState::resetRequired);
    // Sending the invitation again leaves the account in the invited state.
    EXPECT_EQ(find(members, u"jo"_s)->state, AccountState::invited);
    // An empty optional removes the number.
    runTask(ada->setPhone(site, u"otto"_s, std::nullopt));
    // The temporary list lives until the end of the whole expression, so the pointer from find is
    // still good when the phone is read.
    EXPECT_FALSE(find(runTask(ada->listTeam(site)), u"otto"_s)->phone);

    // A change against a role the member no longer has is a conflict.
    const auto conflict = failureOf<ConflictException>(ada->removeMember(site, u"otto"_s, FlRole::manager));
    // Otto is an operator, so naming manager as his current role does not match. The removal must
    // fail and leave him in the team for the next step.
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->message(), u"That has already changed."_s);
    // The same call with the role he does hold goes through, after which find no longer sees him.
    runTask(ada->removeMember(site, u"otto"_s, FlRole::operatorRole));
    EXPECT_FALSE(find(runTask(ada->listTeam(site)), u"otto"_s));

    // Staff promote; a team's only client admin cannot be removed.
    const auto staff = clientOf(u"root@staff.example"_s);
    // The role the member is expected to have comes before the new one, so priya goes from
    // operator to manager. The manager's own client then sees the change made by staff.
    runTask(staff->setRole(site, u"priya"_s, FlRole::operatorRole, FlRole::manager));
    EXPECT_EQ(find(runTask(ada->listTeam(site)), u"priya"_s)->role, FlRole::manager);
    // The refusal is a conflict and not a matter of rights, since the caller is a super admin. The
    // list below still has three people, so nothing was removed.
    EXPECT_TRUE(failureOf<ConflictException>(staff->removePartnerMember(u"aquaserv"_s, u"rui"_s, FlRole::clientAdmin)));
    EXPECT_EQ(runTask(staff->listPartnerTeam(u"aquaserv"_s)).size(), 3);
}

// A super admin starts viewing as a member of the demo teams; anyone else is refused.
TEST_F(DevBackendTeam, ViewAsStart)
{
    // The reason is given with spaces around it and is accepted.
    const ActingAs started =
        runTask(TolvanAdminClient(httpOf(u"root@staff.example"_s)).start(u"otto"_s, u"  checking  "_s));
    EXPECT_EQ(started.username, u"otto"_s);
    EXPECT_EQ(started.email, u"otto@north-basin.example"_s);
    // The claims are optional, so they are asserted before use. They are those of the person
    // viewed: operator on north-basin, not the super admin's own.
    ASSERT_TRUE(started.claims);
    EXPECT_EQ(started.claims->roleFor(u"north-basin"_s), FlRole::operatorRole);
    // The call does not ask for actions, and the answer does not allow them.
    EXPECT_FALSE(started.allowActions);
    EXPECT_FALSE(started.clients.isEmpty());

    // Otto belongs to this manager's team, yet managing it does not give the right to view as him.
    EXPECT_EQ(failureOf<AuthException>(TolvanAdminClient(httpOf(manager.email)).start(u"otto"_s, std::nullopt))->reason(),
              AuthFailureReason::unauthorized);
    // The caller has the right here, so this failure comes from the unknown username.
    EXPECT_TRUE(failureOf<ApiException>(
        TolvanAdminClient(httpOf(u"root@staff.example"_s)).start(u"nobody"_s, std::nullopt)));
}
