// Which calls of the team and on-call clients carry the no-retry switch, seen
// from a loopback backend that answers every request 503: creates, invitations,
// resends, resets and the phone write go once; reads and the changes that name
// the role or the fingerprint they change keep the client's retry.
#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/data/tolvanoncallclient.h"
#include "features/team/data/tolvanteamclient.h"

#include "http/retryprobe.h"

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Pairs each client call with the request line it should send and a flag that is true when the
// call must go out only once, then hands the pairs to a RetryProbe. The three clients held here
// are built over the probe's http member, and teamCalls() wraps their methods in lambdas that keep
// pointers into this struct. It must therefore stay alive and in place until the probe has
// finished with the calls. The initialiser in the test follows the order of these members.
struct TeamClients {
    TolvanTeamClient team;
    TolvanOnCallBoardClient board;
    TolvanOnCallClient summary;
};

// Only builds the list; no request is made until one of the lambdas is run. The request lines
// repeat the ids passed to the calls, so an id changed in one place has to be changed in the
// other.
QList<RetrySwitchCall> teamCalls(TeamClients &clients)
{
    // The lambdas capture with [=], which copies these pointers. Naming clients inside them
    // instead would copy the whole struct into each lambda.
    TolvanTeamClient *team = &clients.team;
    TolvanOnCallBoardClient *c = &clients.board;
    TolvanOnCallClient *summary = &clients.summary;
    const QDateTime t(QDate(2025, 3, 1), QTime(6, 0), Qt::UTC);
    // A QByteArray so that + can join it with the literals around it, which two plain character
    // arrays cannot do. "GET " + board + "/board" gives "GET /clients/nb/oncall/board".
    const QByteArray board = "/clients/nb/oncall";
    // Each entry holds the call's name, its request line and the send-once flag, followed by the
    // lambda that makes the call. dropResult wraps the calls whose answer carries data the list
    // has no use for; the others are returned as they are.
    return {
        // The team client.
        {{"listTeam", "GET /clients/nb/team", false}, [=] { return dropResult(team->listTeam(u"nb"_s)); }},
        {{"addMember", "POST /clients/nb/team", true},
         [=] { return dropResult(team->addMember(u"nb"_s, u"a@b.example"_s, FlRole::manager)); }},
        {{"setPhone", "PUT /clients/nb/team/kim/phone", true},
         [=] { return team->setPhone(u"nb"_s, u"kim"_s, u"+15551234567"_s); }},
        {{"resetPassword", "POST /clients/nb/team/kim/reset-password", true},
         [=] { return team->resetPassword(u"nb"_s, u"kim"_s); }},
        {{"resendInvite", "POST /clients/nb/team/kim/resend-invite", true},
         [=] { return team->resendInvite(u"nb"_s, u"kim"_s); }},
        {{"removeMember", "DELETE /clients/nb/team/kim", false},
         [=] { return team->removeMember(u"nb"_s, u"kim"_s, FlRole::operatorRole); }},
        {{"setRole", "PUT /clients/nb/team/kim/role", false},
         [=] { return team->setRole(u"nb"_s, u"kim"_s, FlRole::operatorRole, FlRole::manager); }},
        {{"listPartners", "GET /partners", false}, [=] { return dropResult(team->listPartners()); }},
        {{"listPartnerTeam", "GET /partners/aqua/team", false},
         [=] { return dropResult(team->listPartnerTeam(u"aqua"_s)); }},
        {{"addPartnerMember", "POST /partners/aqua/team", true},
         [=] {
             // Adding a person carries no fingerprint or earlier role, and it is marked to go
             // once, like addMember for a site.
             return dropResult(team->addPartnerMember(u"aqua"_s, u"a@b.example"_s, FlRole::manager));
         }},
        {{"removePartnerMember", "DELETE /partners/aqua/team/kim", false},
         [=] { return team->removePartnerMember(u"aqua"_s, u"kim"_s, FlRole::operatorRole); }},
        {{"setPartnerRole", "PUT /partners/aqua/team/kim/role", false},
         [=] {
             // Names two roles where the add names one, and keeps the retry. The setPhone entry is
             // also a PUT but goes once, so the HTTP method does not settle the flag.
             return team->setPartnerRole(u"aqua"_s, u"kim"_s, FlRole::operatorRole, FlRole::manager);
         }},
        // The on-call summary.
        {{"read", "GET /clients/nb/oncall", false}, [=] { return dropResult(summary->read(u"nb"_s)); }},
        // The on-call board.
        {{"readBoard", "GET " + board + "/board", false}, [=] { return dropResult(c->readBoard(u"nb"_s)); }},
        {{"createSchedule", "POST " + board + "/schedules", true},
         [=] { return dropResult(c->createSchedule(u"nb"_s, u"Night"_s, u"UTC"_s)); }},
        {{"deleteSchedule", "DELETE " + board + "/schedules/s1", false},
         [=] { return dropResult(c->deleteSchedule(u"nb"_s, u"s1"_s)); }},
        {{"setSchedulePerson", "PUT " + board + "/schedules/s1/people/u1", false},
         [=] { return dropResult(c->setSchedulePerson(u"nb"_s, u"s1"_s, u"u1"_s, HoursSet{}, u"f"_s)); }},
        {{"removeSchedulePerson", "DELETE " + board + "/schedules/s1/people/u1", false},
         [=] { return dropResult(c->removeSchedulePerson(u"nb"_s, u"s1"_s, u"u1"_s, true, u"f"_s)); }},
        {{"createCover", "POST " + board + "/cover", true},
         [=] {
             // The cover runs for 3600 seconds from t, so from 06:00 to 07:00 UTC on the same day.
             // It is a create without a fingerprint and goes once.
             return dropResult(c->createCover(u"nb"_s, u"s1"_s, CoverIntent::add, t, t.addSecs(3600), u"u1"_s, std::nullopt));
         }},
        {{"deleteCover", "DELETE " + board + "/cover/c1", false},
         [=] { return dropResult(c->deleteCover(u"nb"_s, u"c1"_s, u"s1"_s)); }},
        {{"createRotation", "POST " + board + "/rotations", true},
         [=] {
             // The third create on the board, after the schedule and the cover, and like them
             // marked to go once.
             return dropResult(c->createRotation(u"nb"_s, u"R"_s, u"UTC"_s, RotationCadence::weekly, 1, t, {u"u1"_s}));
         }},
        {{"updateRotationSettings", "PATCH " + board + "/rotations/r1", false},
         [=] {
             // The last argument is the fingerprint, the same "f" that the other edits of existing
             // board items pass. Calls that carry it have the flag false.
             return dropResult(c->updateRotationSettings(u"nb"_s, u"r1"_s, u"R"_s, u"UTC"_s, RotationCadence::daily, 1,
                                                     std::nullopt, u"f"_s));
         }},
        {{"setRotationParticipants", "PUT " + board + "/rotations/r1/participants", false},
         [=] {
             return dropResult(c->setRotationParticipants(u"nb"_s, u"r1"_s, {u"u1"_s}, std::nullopt, false, false, u"f"_s));
         }},
        {{"setRotationActive", "PUT " + board + "/rotations/r1/active", false},
         [=] { return dropResult(c->setRotationActive(u"nb"_s, u"r1"_s, u"u1"_s, u"f"_s)); }},
        {{"deleteRotation", "DELETE " + board + "/rotations/r1", false},
         [=] { return dropResult(c->deleteRotation(u"nb"_s, u"r1"_s)); }},
        {{"addChainStep", "POST " + board + "/chain/p1/steps", false},
         [=] {
             // A POST that keeps the retry: it adds to an existing chain and passes that
             // fingerprint, unlike the creates above. Judging by the method alone would give the
             // wrong flag here, and the same holds for moveChainStep and addChainStepTarget.
             return dropResult(c->addChainStep(u"nb"_s, u"p1"_s, 15, ChainTargetKind::person, u"u1"_s, u"f"_s));
         }},
        {{"setChainRepeat", "PATCH " + board + "/chain/p1", false},
         [=] { return dropResult(c->setChainRepeat(u"nb"_s, u"p1"_s, 2, u"f"_s)); }},
        {{"setChainStepDelay", "PATCH " + board + "/chain/p1/steps/s1", false},
         [=] { return dropResult(c->setChainStepDelay(u"nb"_s, u"p1"_s, u"s1"_s, 30, u"f"_s)); }},
        {{"removeChainStep", "DELETE " + board + "/chain/p1/steps/s1", false},
         [=] { return dropResult(c->removeChainStep(u"nb"_s, u"p1"_s, u"s1"_s, false, u"f"_s)); }},
        {{"moveChainStep", "POST " + board + "/chain/p1/steps/s1/move", false},
         [=] { return dropResult(c->moveChainStep(u"nb"_s, u"p1"_s, u"s1"_s, 0, u"f"_s)); }},
        {{"addChainStepTarget", "POST " + board + "/chain/p1/steps/s1/targets", false},
         [=] {
             return dropResult(c->addChainStepTarget(u"nb"_s, u"p1"_s, u"s1"_s, ChainTargetKind::rotation, u"r1"_s, u"f"_s));
         }},
        {{"removeChainStepTarget", "DELETE " + board + "/chain/p1/steps/s1/targets/user/u1", false},
         [=] {
             // The last two path segments come from the kind and id arguments: "user" and "u1"
             // give "targets/user/u1".
             return dropResult(c->removeChainStepTarget(u"nb"_s, u"p1"_s, u"s1"_s, u"user"_s, u"u1"_s, false, u"f"_s));
         }},
        {{"deletePolicy", "DELETE " + board + "/chain/p1", false},
         [=] { return dropResult(c->deletePolicy(u"nb"_s, u"p1"_s)); }},
    };
}

} // namespace

// The list is written by hand, so a method newly added to one of the clients is covered only once
// it has an entry in teamCalls().
TEST(TeamRetrySwitch, EveryCallOfTheTeamAndOnCallClients)
{
    // Declared before the clients because they are built from its http member; locals are
    // destroyed in reverse order, so the probe also outlives them.
    RetryProbe probe;
    // Stops the test at once when the loopback backend is not listening, since no request could
    // then be observed.
    ASSERT_TRUE(probe.listening());
    TeamClients clients{TolvanTeamClient(probe.http), TolvanOnCallBoardClient(probe.http), TolvanOnCallClient(probe.http)};
    // The lambdas point into the local clients, so these have to remain in scope for the whole of
    // this call.
    probe.expect(teamCalls(clients));
}
