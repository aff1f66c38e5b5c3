// The dev backend's on-call board against the app's own on-call clients over
// TLS: the demo board and summary as the app reads them, changes with their
// fingerprints ("plan_stale" for a stale one), the refusals that ask for a
// confirmation, cover and its undo, and the role gates.
#include "oncallroutes.h"

#include "bearerinterceptor.h"
#include "devbackendtest.h"

#include "core/network/appexception.h"
#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/data/tolvanoncallclient.h"
#include "features/oncall/state/oncallindex.h"
#include "http/taskfailure.h"

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::failureOf;
using korvo::testing::runTask;

namespace {

// Reads the on-call board through the app's clients, changes it and reads it again to see what the
// backend kept. Chain and rotation edits carry the fingerprint of the item as last read; an edit
// changes it, so the tests read again before the next one. Refusals arrive as OnCallRefusal with a
// code or the name of the confirmation wanted, and the same call with that flag set then goes
// through. Calls beyond a user's role fail with AuthException instead. The demo user acts as
// manager, and the fixture adds an admin and an operator.
const QString kNb = u"north-basin"_s;

class DevBackendOnCall : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        // Roles are given per site, and super admin is set to false, so what these users may do
        // rests on their north-basin role.
        const QJsonObject adminRoles{{kNb, u"client_admin"_s}};
        identity->pool().addUser({.email = u"ingrid@north-basin.example"_s, .password = u"Ingrid-pass-1"_s,
                                  .username = u"ingrid"_s,
                                  .claims = {{u"fl_roles"_s, adminRoles}, {u"fl_super_admin"_s, false}}});
        identity->pool().addUser({.email = u"otto@north-basin.example"_s, .password = u"Otto-pass-1"_s,
                                  .username = u"otto"_s,
                                  .claims = {{u"fl_roles"_s, QJsonObject{{kNb, u"operator"_s}}},
                                             {u"fl_super_admin"_s, false}}});
        routes = std::make_unique<dev::OnCallRoutes>(backend, *identity, time);
        listen();
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    }
    // Each call signs the user in and builds a client of its own, so boards for several users can
    // be used side by side in one test.
    std::shared_ptr<TolvanOnCallBoardClient> boardAs(const QString &email)
    {
        return std::make_shared<TolvanOnCallBoardClient>(clientFor(idTokenOf(email)));
    }
    std::shared_ptr<HttpClient> clientFor(const QByteArray &bearer)
    {
        return HttpClient::create(u"https://127.0.0.1:%1"_s.arg(port), {10'000, 10'000, 10'000},
                                  {std::make_shared<korvo::test::BearerInterceptor>(bearer)}, defaultTimerFactory());
    }

    std::unique_ptr<dev::OnCallRoutes> routes;
};

} // namespace

TEST_F(DevBackendOnCall, TheDemoBoardAndSummaryAsTheAppReadsThem)
{
    const OnCallBoard board = runTask(boardAs(demo.email)->readBoard(kNb));
    ASSERT_FALSE(board.unknown);
    EXPECT_EQ(board.days, 14);
    // ASSERT, not EXPECT: both ends are dereferenced on the next line.
    ASSERT_TRUE(board.windowStart && board.windowEnd);
    EXPECT_EQ(board.windowStart->daysTo(*board.windowEnd), 14);
    EXPECT_EQ(board.schedules.size(), 2);
    EXPECT_EQ(board.rotations.size(), 2);
    ASSERT_EQ(board.policies.size(), 2);
    for (const BoardSchedule &s : board.schedules)
        EXPECT_FALSE(s.shifts.isEmpty()) << s.name.toStdString();
    for (const BoardRotation &r : board.rotations) {
        EXPECT_TRUE(r.activeParticipant) << r.name.toStdString();
        EXPECT_EQ(r.nextHandoffTimes.size(), 3);
    }
    for (const ChainPolicy &p : board.policies) {
        EXPECT_GE(p.steps.size(), 2);
        EXPECT_TRUE(p.live);
    }
    // This is step st-2 of the plant chain, whose delay the fingerprint test changes from 15 to
    // 20.
    EXPECT_EQ(board.policies[0].steps[1].delayMinutes, 15);
    // The gap: the dosing chain's second step pages only Marek, who has no channel.
    bool gap = false;
    // Looks through all verdicts, so neither their order nor further gaps matter.
    for (const CoverageVerdict &v : board.verdicts)
        gap = gap || (v.code == CoverageCode::stepReachesNobody && v.fixTarget == u"st-5"_s);
    EXPECT_TRUE(gap);
    EXPECT_TRUE(board.notPaged.contains(u"gu-demo"_s));
    EXPECT_EQ(board.schedule(u"sch-day"_s)->people().size(), 3);

    TolvanOnCallClient summaries(clientFor(idTokenOf(demo.email)));
    const OnCallIndex index = OnCallIndex::of(runTask(summaries.read(kNb)));
    EXPECT_EQ(index.emails().size(), 6);
    EXPECT_NE(index.forEmail(u"Ada@north-basin.example"_s).state, MemberOnCallState::unknown);
    EXPECT_TRUE(index.forEmail(u"demo@demo.fernlo.example"_s).demoAccount);
    // The summary and the board come from separate requests and must agree on how many people are
    // on call.
    EXPECT_EQ(index.snapshot()->onCallCount, board.onCallNow().size());
}

TEST_F(DevBackendOnCall, ChangesNameTheirFingerprint)
{
    // Chain edits need the admin; RoleGates shows the manager being turned away.
    const auto admin = boardAs(u"ingrid@north-basin.example"_s);
    OnCallBoard board = runTask(admin->readBoard(kNb));
    // Kept from before the edit, to be sent again later as the stale one.
    const QString fp = board.policies[0].fingerprint;
    runTask(admin->setChainStepDelay(kNb, u"pol-plant"_s, u"st-2"_s, 20, fp));
    // Read again, so the new delay comes from the backend and not from what the client sent.
    board = runTask(admin->readBoard(kNb));
    EXPECT_EQ(board.policies[0].steps[1].delayMinutes, 20);
    EXPECT_NE(board.policies[0].fingerprint, fp);

    // The same change against the picture seen before: stale.
    const auto stale = failureOf<OnCallRefusal>(admin->setChainStepDelay(kNb, u"pol-plant"_s, u"st-2"_s, 5, fp));
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->code, u"plan_stale"_s);
    EXPECT_FALSE(stale->message.isEmpty());

    // A rotation order without the person on call asks to hand over first.
    const BoardRotation night = *std::find_if(board.rotations.cbegin(), board.rotations.cend(),
                                              [](const BoardRotation &r) { return r.id == u"rot-night"_s; });
    // Everyone but the person on call, in their present order; the first of them should take over.
    QStringList order;
    for (const RotationParticipant &p : night.participants) {
        if (p.goalertUserId != night.activeParticipant->goalertUserId)
            order.append(p.goalertUserId);
    }
    // Only the last flag differs from the call that succeeds below, so that flag is the handoff
    // confirmation.
    const auto handoff = failureOf<OnCallRefusal>(
        admin->setRotationParticipants(kNb, night.id, order, std::nullopt, false, false, night.fingerprint));
    ASSERT_TRUE(handoff);
    EXPECT_EQ(handoff->confirmWith, u"confirmHandoff"_s);
    // The refusal changed nothing, so the fingerprint read before it still holds.
    runTask(admin->setRotationParticipants(kNb, night.id, order, std::nullopt, false, true, night.fingerprint));
    board = runTask(admin->readBoard(kNb));
    const BoardRotation after = *std::find_if(board.rotations.cbegin(), board.rotations.cend(),
                                              [](const BoardRotation &r) { return r.id == u"rot-night"_s; });
    EXPECT_EQ(after.participants.size(), order.size());
    // With the active person gone, the duty passes to the first in the new order.
    EXPECT_EQ(after.activeParticipant->goalertUserId, order.first());
}

TEST_F(DevBackendOnCall, ChainChangesAndTheirRefusals)
{
    const auto admin = boardAs(u"ingrid@north-basin.example"_s);
    // Returns the whole policy, not just its fingerprint, from a newly read board. It is called
    // after every edit because the old fingerprint would be refused as stale. An unknown id gives
    // an empty policy.
    const auto fpOf = [&](const QString &policy) {
        const OnCallBoard board = runTask(admin->readBoard(kNb));
        for (const ChainPolicy &p : board.policies) {
            if (p.id == policy)
                return p;
        }
        return ChainPolicy();
    };
    // Marek, who cannot be reached, holds the relief rotation: the dosing
    // chain then reaches nobody but whom this test adds.
    OnCallBoard board = runTask(admin->readBoard(kNb));
    // The fingerprint is copied out here, before `board` is replaced and the iterator into it
    // stops being valid.
    const QString reliefFp = std::find_if(board.rotations.cbegin(), board.rotations.cend(), [](const BoardRotation &r) {
                                 return r.id == u"rot-relief"_s;
                             })->fingerprint;
    runTask(admin->setRotationActive(kNb, u"rot-relief"_s, u"gu-marek"_s, reliefFp));
    board = runTask(admin->readBoard(kNb));
    EXPECT_EQ(board.person(u"gu-marek"_s)->onCall, true);

    // A step added, given a second target, moved to the front.
    ChainPolicy dosing = fpOf(u"pol-dosing"_s);
    // The new step goes to the end of the chain, making three, with a delay of 5 minutes.
    runTask(admin->addChainStep(kNb, dosing.id, 5, ChainTargetKind::person, u"gu-ada"_s, dosing.fingerprint));
    dosing = fpOf(dosing.id);
    ASSERT_EQ(dosing.steps.size(), 3);
    // The backend chose the id, so it is taken from the last step. It stays the same when the step
    // moves.
    const QString added = dosing.steps.last().id;
    runTask(admin->addChainStepTarget(kNb, dosing.id, added, ChainTargetKind::schedule, u"sch-day"_s,
                                      dosing.fingerprint));
    dosing = fpOf(dosing.id);
    // Position 0 is the front. The step takes its two targets and its delay along, as the checks
    // below show.
    runTask(admin->moveChainStep(kNb, dosing.id, added, 0, dosing.fingerprint));
    dosing = fpOf(dosing.id);
    ASSERT_EQ(dosing.steps.first().id, added);
    EXPECT_EQ(dosing.steps.first().targets.size(), 2);
    EXPECT_EQ(dosing.steps.first().delayMinutes, 5);

    // Taking away what the policy pages now asks for a confirmation first.
    runTask(admin->removeChainStepTarget(kNb, dosing.id, added, u"schedule"_s, u"sch-day"_s, false,
                                         dosing.fingerprint));
    dosing = fpOf(dosing.id);
    // Ada is the last one this policy can reach, as its other steps lead to Marek, so it would go
    // dark.
    const auto dark = failureOf<OnCallRefusal>(
        admin->removeChainStepTarget(kNb, dosing.id, added, u"user"_s, u"gu-ada"_s, false, dosing.fingerprint));
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->confirmWith, u"confirm"_s);
    EXPECT_EQ(dark->darkPolicies, (QStringList{u"Chemical dosing"_s}));
    EXPECT_FALSE(dark->blastRadius.isEmpty());
    // The refused call left the policy as it was, so its fingerprint is still current and only the
    // confirmation changes.
    runTask(admin->removeChainStepTarget(kNb, dosing.id, added, u"user"_s, u"gu-ada"_s, true, dosing.fingerprint));
    dosing = fpOf(dosing.id);
    // The step has no targets left, so removing it takes no reach away and needs no confirmation.
    runTask(admin->removeChainStep(kNb, dosing.id, added, false, dosing.fingerprint));
    EXPECT_EQ(fpOf(dosing.id).steps.size(), 2);

    // Whole items that others depend on are not deleted.
    const auto live = failureOf<OnCallRefusal>(admin->deletePolicy(kNb, u"pol-plant"_s));
    ASSERT_TRUE(live);
    EXPECT_EQ(live->code, u"has_dependents"_s);
    // The refusal also names what depends on the schedule: here the plant policy, which pages it.
    const auto used = failureOf<OnCallRefusal>(admin->deleteSchedule(kNb, u"sch-day"_s));
    ASSERT_TRUE(used);
    EXPECT_EQ(used->code, u"has_dependents"_s);
    EXPECT_EQ(used->dependents.first().name, u"Plant alarms"_s);
}

TEST_F(DevBackendOnCall, CoverBookedThenUndone)
{
    // Booking cover is open to the manager, who may not edit the chain.
    const auto manager = boardAs(demo.email);
    // Three days ahead, so the window is still to come and inside the board's 14 days.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(3);
    const BookedCover cover = runTask(
        manager->createCover(kNb, u"sch-day"_s, CoverIntent::add, start, start.addSecs(8 * 3600), u"gu-marek"_s,
                             std::nullopt));
    EXPECT_FALSE(cover.id.isEmpty());
    EXPECT_EQ(cover.scheduleId, u"sch-day"_s);
    // Hours 1 to 2 lie inside the 0 to 8 already booked for the same person on the same schedule,
    // so the two overlap.
    const auto conflict = failureOf<OnCallRefusal>(manager->createCover(
        kNb, u"sch-day"_s, CoverIntent::add, start.addSecs(3600), start.addSecs(2 * 3600), u"gu-marek"_s,
        std::nullopt));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->code, u"cover_conflict"_s);
    EXPECT_TRUE(conflict->conflictingStart && conflict->conflictingEnd);
    runTask(manager->deleteCover(kNb, cover.id, cover.scheduleId));
    // The very window refused a moment ago is now accepted, which shows the first cover is really
    // gone.
    runTask(manager->createCover(kNb, u"sch-day"_s, CoverIntent::add, start.addSecs(3600), start.addSecs(2 * 3600),
                                 u"gu-marek"_s, std::nullopt));

    // A window that has already ended is refused, in words the app shows.
    const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-20 * 3600);
    const auto ended = failureOf<OnCallRefusal>(manager->createCover(
        kNb, u"sch-day"_s, CoverIntent::add, past, past.addSecs(4 * 3600), u"gu-marek"_s, std::nullopt));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->code, u"cover_ended"_s);
    EXPECT_EQ(ended->message, u"This cover window has already ended. Pick a window that is still ahead."_s);
}

TEST_F(DevBackendOnCall, RoleGates)
{
    // A manager may not change the chain; an operator may read the summary only.
    const auto manager = boardAs(demo.email);
    const OnCallBoard board = runTask(manager->readBoard(kNb));
    // The fingerprint is current, so the refusal can only come from the role and not from a stale
    // plan.
    EXPECT_TRUE(failureOf<AuthException>(manager->setChainRepeat(kNb, u"pol-plant"_s, 1, board.policies[0].fingerprint)));
    const auto operatorClient = boardAs(u"otto@north-basin.example"_s);
    EXPECT_TRUE(failureOf<AuthException>(operatorClient->readBoard(kNb)));
    TolvanOnCallClient summaries(clientFor(idTokenOf(u"otto@north-basin.example"_s)));
    // The same operator who was refused the board gets a known site in the summary.
    EXPECT_FALSE(runTask(summaries.read(kNb)).unknown);
    EXPECT_TRUE(failureOf<ApiException>(manager->readBoard(u"elsewhere"_s)));
}
