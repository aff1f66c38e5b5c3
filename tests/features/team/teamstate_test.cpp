// The team state against a fake backend: each write passes the view-as gate,
// makes its one call and then reads the list again; the error sentences; the
// demo refusal; partner rights; partners that fail read as none; view-as
// changes read the lists again; and the site switched while an invitation
// is under way; a member removed elsewhere while their sheet is open.
#include "teamfixture.h"

#include "core/kernel/future.h"
#include "core/kernel/providers.h"
#include "core/network/appexception.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/demosession.h"
#include "ui/people/teamerrors.h"
#include "features/team/state/teamproviders.h"
#include "features/team/state/teamroster.h"
#include "settle/settle.h"
#include "session/viewingas.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

using Members = AsyncValue<QList<TeamMember>>;

class TeamState : public TeamFixture {
protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanTeamClientProvider, client),
            overrideWith(realClaimsProvider, [this](Ref &) { return claims; }),
        });
    }
    void TearDown() override
    {
        TeamFixture::TearDown();
        kept.clear();
        container->dispose();
        settleUntilQuiet();
    }

    // Watches the site's list and waits for its load to settle.
    Members watchTeam(const QString &site)
    {
        kept.push_back(container->listen(
            teamListProvider(site), [this, site](const Members &v) { seen[site] = v; }, true));
        EXPECT_TRUE(
            waitUntil([&] { return seen.contains(site) && !seen[site].isLoading(); }, u"the list of "_s + site));
        return seen[site];
    }
    [[nodiscard]] QStringList usernames(const QString &site) const
    {
        QStringList out;
        const Members value = seen.value(site);
        if (const auto *members = value.valueOrNull()) {
            for (const TeamMember &m : *members)
                out << m.username;
        }
        return out;
    }
    [[nodiscard]] QList<QByteArray> calls() const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &r : server.requests())
            out << r.method + ' ' + r.rawPath;
        return out;
    }
    // Starts viewing as Ann and waits until the watched list was read again.
    void actAs(bool actionsAllowed, const QString &site)
    {
        server.clearRequests();
        container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann Example"_s, actionsAllowed));
        EXPECT_TRUE(waitUntil([&] { return !server.requests().isEmpty() && !seen[site].isLoading(); },
                              u"!server.requests().isEmpty() && !seen[site].isLoading()"_s));
        server.clearRequests();
    }

    std::optional<FlClaims> claims;
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> kept;
    QHash<QString, Members> seen;
};

// A site team whose members change as the writes land.
struct FakeTeam {
    QStringList members{u"ann"_s, u"bob"_s};

    void serve(FakeHttpServer &server, const QString &site)
    {
        server.on("GET", u"/clients/"_s + site + u"/team"_s, [this](const RecordedRequest &) {
            QByteArray body = "[";
            for (const QString &name : members)
                body += QByteArray(body.size() > 1 ? "," : "") + R"({"username": ")" + name.toUtf8() + R"(", "state": "active"})";
            return answer(200, body + "]");
        });
    }
};

} // namespace

TEST_F(TeamState, WriteIsGateThenCallThenReload)
{
    FakeTeam team;
    team.serve(server, u"nb"_s);
    server.on("POST", u"/clients/nb/team"_s, [&team](const RecordedRequest &) {
        team.members << u"cy"_s;
        return answer(201, R"({"outcome": "created"})");
    });
    server.on("DELETE", u"/clients/nb/team/bob"_s, [&team](const RecordedRequest &) {
        team.members.removeAll(u"bob"_s);
        return answer(204);
    });
    ASSERT_TRUE(watchTeam(u"nb"_s).hasValue());
    TeamList &list = container->read(teamListProvider(u"nb"_s).notifier());

    server.clearRequests();
    const AddMemberOutcome outcome = runTask(list.addMember(u"cy@nb.example"_s, FlRole::operatorRole));
    EXPECT_EQ(outcome, AddMemberOutcome::created);
    // Resolved only once the list was read again.
    EXPECT_EQ(calls(), (QList<QByteArray>{"POST /clients/nb/team", "GET /clients/nb/team"}));
    EXPECT_EQ(usernames(u"nb"_s), (QStringList{u"ann"_s, u"bob"_s, u"cy"_s}));

    // Viewing as someone with actions off: refused, nothing sent, nothing reloaded.
    actAs(false, u"nb"_s);
    const auto refused = failureOf<ActingReadOnlyException>(list.removeMember(FlRole::operatorRole, u"bob"_s));
    ASSERT_TRUE(refused);
    EXPECT_EQ(teamErrorText(std::make_exception_ptr(*refused)), actingReadOnlyMessage(u"Ann Example"_s));
    EXPECT_TRUE(calls().isEmpty());

    // Turning actions on keeps the identity: nothing is read again.
    container->read(actingAsProvider.notifier()).update(korvo::testing::viewingAs(u"ann"_s, u"Ann Example"_s, true));
    settleUntilQuiet();
    EXPECT_TRUE(calls().isEmpty());
    runTask(list.removeMember(FlRole::operatorRole, u"bob"_s));
    EXPECT_EQ(calls(), (QList<QByteArray>{"DELETE /clients/nb/team/bob", "GET /clients/nb/team"}));
    EXPECT_EQ(usernames(u"nb"_s), (QStringList{u"ann"_s, u"cy"_s}));
}

TEST_F(TeamState, FailedWriteIsNotReloadedAndFailedReloadKeepsTheList)
{
    FakeTeam team;
    team.serve(server, u"nb"_s);
    ASSERT_TRUE(watchTeam(u"nb"_s).hasValue());
    TeamList &list = container->read(teamListProvider(u"nb"_s).notifier());

    server.on("PUT", u"/clients/nb/team/bob/role"_s, always(409, R"({"detail": {"code": "conflict"}})"));
    server.clearRequests();
    const auto conflict = failureOf<ConflictException>(list.setRole(FlRole::operatorRole, FlRole::manager, u"bob"_s));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(teamErrorText(std::make_exception_ptr(*conflict)), u"That has already changed."_s);
    EXPECT_EQ(calls(), (QList<QByteArray>{"PUT /clients/nb/team/bob/role"}));

    // The write lands but the reload fails: the write succeeds, and the last
    // list stays beside the error.
    server.on("POST", u"/clients/nb/team/bob/reset-password"_s, always(204));
    server.on("GET", u"/clients/nb/team"_s, always(404, R"({"detail": "gone"})"));
    runTask(list.resetPassword(u"bob"_s));
    const Members after = seen[u"nb"_s];
    EXPECT_TRUE(after.hasError());
    ASSERT_TRUE(after.hasValue());
    EXPECT_EQ(after.value().size(), 2);
}

TEST_F(TeamState, ErrorTextsByExactClass)
{
    struct Case {
        std::exception_ptr error;
        QString text;
    };
    const std::vector<Case> cases{
        {std::make_exception_ptr(ActingReadOnlyException(u"Viewing only."_s)), u"Viewing only."_s},
        {std::make_exception_ptr(AuthException(u"Read only."_s, AuthFailureReason::actingReadOnly)), u"Read only."_s},
        {std::make_exception_ptr(AuthException(u"Forbidden"_s, AuthFailureReason::unauthorized)),
         u"You do not have permission to do that."_s},
        {std::make_exception_ptr(AuthException(u"Unauthorized"_s, AuthFailureReason::expired)),
         u"Your session expired. Sign in again."_s},
        {std::make_exception_ptr(ConflictException(u"Kim moved on."_s)), u"Kim moved on."_s},
        {std::make_exception_ptr(NetworkException(u"Connection timed out"_s, 504)), u"Check your connection and try again."_s},
        {std::make_exception_ptr(ApiException(u"API error: 500"_s, u"/x"_s)), u"Something went wrong. Please try again."_s},
        {std::make_exception_ptr(CacheException(u"offline"_s)), u"Something went wrong. Please try again."_s},
        {std::make_exception_ptr(std::runtime_error("type")), u"Something went wrong. Please try again."_s},
        {std::make_exception_ptr(42), u"Something went wrong. Please try again."_s},
        {nullptr, u"Something went wrong. Please try again."_s},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(teamErrorText(cases[i].error), cases[i].text) << i;
    EXPECT_FALSE(refuseTeamWriteOnDemo(nullptr, *container));
    container->read(demoSessionProvider.notifier()).set(true);
    EXPECT_TRUE(refuseTeamWriteOnDemo(nullptr, *container));
}

TEST_F(TeamState, PartnersAndPartnerRights)
{
    // A failing partner list is no partners, never an error.
    server.on("GET", u"/partners"_s, always(503, R"({"detail": "down"})"));
    std::optional<AsyncValue<QList<PartnerSummary>>> partners;
    kept.push_back(container->listen(partnersProvider, [&](const AsyncValue<QList<PartnerSummary>> &v) { partners = v; }, true));
    clock.installAsDefault();
    for (int i = 0; i < 50 && !(partners && !partners->isLoading()); ++i) {
        settleUntilQuiet();
        clock.advance(2'000);
    }
    ASSERT_TRUE(partners && partners->hasValue());
    EXPECT_FALSE(partners->hasError());
    EXPECT_TRUE(partners->value().isEmpty());

    const auto rights = [this](const QString &partner) { return container->read(partnerTeamRightsProvider(partner)); };
    EXPECT_EQ(rights(u"aqua"_s), (PartnerTeamRights{false, false}));
    claims = FlClaims{{}, false, {{u"aqua"_s, FlRole::manager}, {u"hydro"_s, FlRole::clientAdmin}}};
    container->invalidate(realClaimsProvider);
    ASSERT_TRUE(waitUntil([&] { return rights(u"hydro"_s).canManage; }, u"rights(hydro).canManage"_s));
    EXPECT_EQ(rights(u"aqua"_s), (PartnerTeamRights{false, false}));
    EXPECT_EQ(rights(u"hydro"_s), (PartnerTeamRights{true, true}));
    claims = FlClaims{{}, true, {}};
    container->invalidate(realClaimsProvider);
    ASSERT_TRUE(waitUntil([&] { return rights(u"aqua"_s).canManage; }, u"rights(aqua).canManage"_s));
    EXPECT_EQ(rights(u"aqua"_s), (PartnerTeamRights{true, true}));
}

TEST_F(TeamState, ViewAsReadsTheListsAgain)
{
    int reads = 0;
    server.on("GET", u"/clients/nb/team"_s, [&reads](const RecordedRequest &) {
        ++reads;
        return answer(200, R"([{"username": "ann"}])");
    });
    ASSERT_TRUE(watchTeam(u"nb"_s).hasValue());
    EXPECT_EQ(reads, 1);
    actAs(false, u"nb"_s);
    EXPECT_EQ(reads, 2);
    container->read(actingAsProvider.notifier()).expire();
    ASSERT_TRUE(
        waitUntil([&] { return reads == 3 && !seen[u"nb"_s].isLoading(); }, u"reads == 3 && !seen[nb].isLoading()"_s));
}

TEST_F(TeamState, SiteSwitchedDuringAnInvite)
{
    FakeTeam north;
    north.serve(server, u"nb"_s);
    FakeTeam south;
    south.members = {u"sam"_s};
    south.serve(server, u"sw"_s);
    // The invitation's answer waits until the site has been switched.
    server.on("POST", u"/clients/nb/team"_s, [&north](const RecordedRequest &) {
        north.members << u"cy"_s;
        return answer(201, R"({"outcome": "added_existing"})");
    });
    ASSERT_TRUE(watchTeam(u"nb"_s).hasValue());
    TeamList &northList = container->read(teamListProvider(u"nb"_s).notifier());
    server.setHoldAnswers(true);
    const Future<AddMemberOutcome> invite =
        Future<AddMemberOutcome>::fromTask(northList.addMember(u"cy@nb.example"_s, FlRole::operatorRole));
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }, u"the invitation held at the server"_s));
    server.setHoldAnswers(false);

    // The screen moves to the other site: the first list is no longer watched.
    kept.clear();
    seen.clear();
    ASSERT_TRUE(watchTeam(u"sw"_s).hasValue());
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return invite.isSettled(); }, u"invite.isSettled()"_s));
    EXPECT_EQ(invite.value(), AddMemberOutcome::addedExisting);
    EXPECT_EQ(usernames(u"sw"_s), (QStringList{u"sam"_s}));
    // The other site was only read once, for its own screen; its list was
    // not replaced by the first site's reload.
    int southReads = 0;
    for (const RecordedRequest &r : server.requests()) {
        if (r.path.startsWith(u"/clients/sw/"_s)) {
            EXPECT_EQ(r.method, "GET");
            ++southReads;
        }
    }
    EXPECT_EQ(southReads, 1);
    settleUntilQuiet();
    EXPECT_EQ(usernames(u"sw"_s), (QStringList{u"sam"_s}));

    // Back at the first site, its list holds the invited member.
    ASSERT_TRUE(watchTeam(u"nb"_s).hasValue());
    EXPECT_EQ(usernames(u"nb"_s), (QStringList{u"ann"_s, u"bob"_s, u"cy"_s}));
}

TEST_F(TeamState, MemberRemovedElsewhereWhileTheirSheetIsOpen)
{
    FakeTeam team;
    team.serve(server, u"nb"_s);
    // The backend refuses changes to a member who is gone, as the dev backend does.
    const auto gone = [&team](const QString &username) {
        return [&team, username](const RecordedRequest &) {
            return team.members.contains(username) ? answer(204)
                                                   : answer(409, R"({"detail": {"code": "conflict", "detail": "That has already changed."}})");
        };
    };
    server.on("PUT", u"/clients/nb/team/bob/role"_s, gone(u"bob"_s));
    server.on("DELETE", u"/clients/nb/team/bob"_s, gone(u"bob"_s));
    ASSERT_TRUE(watchTeam(u"nb"_s).hasValue());
    const auto rosterNow = [this] {
        const Members value = seen[u"nb"_s];
        return deriveRoster([](FlRole) { return true; }, value.hasValue() ? value.value() : QList<TeamMember>{},
                            clock.nowUtc(), u"ann@nb.example"_s, u"ann"_s, true);
    };
    // Bob's sheet is open on the entry the screen showed.
    const TeamRoster before = rosterNow();
    const auto bob = std::find_if(before.entries.cbegin(), before.entries.cend(),
                                  [](const RosterEntry &e) { return e.member.username == u"bob"_s; });
    ASSERT_NE(bob, before.entries.cend());
    const RosterEntry sheet = *bob;

    // Another manager removes Bob; this screen's action on the open sheet fails
    // with the backend's sentence, and nothing is sent twice.
    team.members.removeAll(u"bob"_s);
    TeamList &list = container->read(teamListProvider(u"nb"_s).notifier());
    server.clearRequests();
    const auto refused = failureOf<ConflictException>(list.setRole(sheet.member.role, FlRole::manager, sheet.member.username));
    ASSERT_TRUE(refused);
    EXPECT_EQ(teamErrorText(std::make_exception_ptr(*refused)), u"That has already changed."_s);
    EXPECT_EQ(calls(), (QList<QByteArray>{"PUT /clients/nb/team/bob/role"}));

    // The screen's refresh reads the list again: Bob is gone from the roster
    // and a second action on the stale sheet fails the same way.
    container->invalidate(teamListProvider(u"nb"_s));
    ASSERT_TRUE(waitUntil([&] { return !seen[u"nb"_s].isLoading() && usernames(u"nb"_s) == QStringList{u"ann"_s}; },
                          u"!seen[nb].isLoading() && usernames(nb) == QStringList{ann}"_s));
    const TeamRoster after = rosterNow();
    EXPECT_EQ(after.entries.size(), 1);
    EXPECT_EQ(deriveTeamStats(after).memberCount, 1);
    EXPECT_TRUE(failureOf<ConflictException>(list.removeMember(sheet.member.role, sheet.member.username)));
    EXPECT_EQ(usernames(u"nb"_s), (QStringList{u"ann"_s}));
}
