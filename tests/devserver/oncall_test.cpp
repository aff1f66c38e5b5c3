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
#include "features/team/data/tolvanoncallboardclient.h"
#include "features/team/data/tolvanoncallclient.h"
#include "features/team/state/oncallindex.h"
#include "http/taskfailure.h"

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::failureOf;
using korvo::testing::runTask;

namespace {

const QString kNb = u"north-basin"_s;

class DevBackendOnCall : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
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
    EXPECT_EQ(board.policies[0].steps[1].delayMinutes, 15);
    // The gap: the dosing chain's second step pages only Marek, who has no channel.
    bool gap = false;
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
    EXPECT_EQ(index.snapshot()->onCallCount, board.onCallNow().size());
}

TEST_F(DevBackendOnCall, ChangesNameTheirFingerprint)
{
    const auto admin = boardAs(u"ingrid@north-basin.example"_s);
    OnCallBoard board = runTask(admin->readBoard(kNb));
    const QString fp = board.policies[0].fingerprint;
    runTask(admin->setChainStepDelay(kNb, u"pol-plant"_s, u"st-2"_s, 20, fp));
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
    QStringList order;
    for (const RotationParticipant &p : night.participants) {
        if (p.goalertUserId != night.activeParticipant->goalertUserId)
            order.append(p.goalertUserId);
    }
    const auto handoff = failureOf<OnCallRefusal>(
        admin->setRotationParticipants(kNb, night.id, order, std::nullopt, false, false, night.fingerprint));
    ASSERT_TRUE(handoff);
    EXPECT_EQ(handoff->confirmWith, u"confirmHandoff"_s);
    runTask(admin->setRotationParticipants(kNb, night.id, order, std::nullopt, false, true, night.fingerprint));
    board = runTask(admin->readBoard(kNb));
    const BoardRotation after = *std::find_if(board.rotations.cbegin(), board.rotations.cend(),
                                              [](const BoardRotation &r) { return r.id == u"rot-night"_s; });
    EXPECT_EQ(after.participants.size(), order.size());
    EXPECT_EQ(after.activeParticipant->goalertUserId, order.first());
}

TEST_F(DevBackendOnCall, CoverBookedThenUndone)
{
    const auto manager = boardAs(demo.email);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(3);
    const BookedCover cover = runTask(
        manager->createCover(kNb, u"sch-day"_s, CoverIntent::add, start, start.addSecs(8 * 3600), u"gu-marek"_s,
                             std::nullopt));
    EXPECT_FALSE(cover.id.isEmpty());
    EXPECT_EQ(cover.scheduleId, u"sch-day"_s);
    const auto conflict = failureOf<OnCallRefusal>(manager->createCover(
        kNb, u"sch-day"_s, CoverIntent::add, start.addSecs(3600), start.addSecs(2 * 3600), u"gu-marek"_s,
        std::nullopt));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->code, u"cover_conflict"_s);
    EXPECT_TRUE(conflict->conflictingStart && conflict->conflictingEnd);
    runTask(manager->deleteCover(kNb, cover.id, cover.scheduleId));
    runTask(manager->createCover(kNb, u"sch-day"_s, CoverIntent::add, start.addSecs(3600), start.addSecs(2 * 3600),
                                 u"gu-marek"_s, std::nullopt));
}

TEST_F(DevBackendOnCall, RoleGates)
{
    // A manager may not change the chain; an operator may read the summary only.
    const auto manager = boardAs(demo.email);
    const OnCallBoard board = runTask(manager->readBoard(kNb));
    EXPECT_TRUE(failureOf<AuthException>(manager->setChainRepeat(kNb, u"pol-plant"_s, 1, board.policies[0].fingerprint)));
    const auto operatorClient = boardAs(u"otto@north-basin.example"_s);
    EXPECT_TRUE(failureOf<AuthException>(operatorClient->readBoard(kNb)));
    TolvanOnCallClient summaries(clientFor(idTokenOf(u"otto@north-basin.example"_s)));
    EXPECT_FALSE(runTask(summaries.read(kNb)).unknown);
    EXPECT_TRUE(failureOf<ApiException>(manager->readBoard(u"elsewhere"_s)));
}
