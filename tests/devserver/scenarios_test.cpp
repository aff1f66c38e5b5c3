// The dev backend's demo scenarios through the app's own client: the demo
// plant's board for staff, one run at a time moving through its phases on
// the server's clock, cancel, cooldown refusals, and who may see it.
#include "scenarioroutes.h"
#include "siteroutes.h"

#include "core/network/devtrust.h"
#include "features/site_ops/data/tolvanscenarioclient.h"
#include "features/site_ops/state/scenariotexts.h"
#include "http/taskfailure.h"

#include "bearerinterceptor.h"
#include "devbackendtest.h"

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::failureOf;
using korvo::testing::runTask;

namespace {

class DevBackendScenarios : public korvo::test::DevBackendTest {
protected:
    // The scenario routes run on the fixture's virtual clock, so tests move a run forward with
    // time.advance() instead of waiting. The staff user has to be in the pool before the client
    // for it asks for a token.
    void SetUp() override
    {
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::ScenarioRoutes>(backend, *identity, time);
        sites = std::make_unique<dev::SiteRoutes>(backend, *identity);
        // This user has no role at any site; the super admin claim alone makes it staff.
        identity->pool().addUser({.email = u"root@staff.example"_s,
                                  .password = u"Rootpass1"_s,
                                  .username = u"root"_s,
                                  .claims = {{u"fl_roles"_s, QJsonObject()}, {u"fl_super_admin"_s, true}}});
        listen();
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        staff = clientOf(u"root@staff.example"_s);
    }

    std::shared_ptr<TolvanScenarioClient> clientOf(const QString &email)
    {
        const HttpTimeouts timeouts{10'000, 10'000, 10'000};
        return std::make_shared<TolvanScenarioClient>(HttpClient::create(
            u"https://127.0.0.1:%1"_s.arg(port), timeouts,
            {std::make_shared<korvo::test::BearerInterceptor>(idTokenOf(email))}, defaultTimerFactory()));
    }
    // Fetches the board anew on each call, since the phase depends on the time of asking. The
    // client gets the same virtual clock as the server, so the two agree about the time.
    ScenarioBoard board() { return runTask(staff->list(u"demo"_s, [this] { return time.nowUtc(); })); }
    // Returns a reference into the board it was given, so the caller has to keep that board in a
    // variable while using the result.
    static const Scenario &scenario(const ScenarioBoard &b, const QString &key)
    {
        for (const Scenario &s : b.scenarios) {
            if (s.key == key)
                return s;
        }
        // Throws because the fatal ASSERT macros work only in functions that return void, and
        // there is no scenario to return.
        throw std::logic_error("no such scenario");
    }
    QString status(const QString &key)
    {
        // Held in a local because scenario() refers into it until the text has been made.
        const ScenarioBoard b = board();
        return scenarioStatusOf(scenario(b, key), b, time.nowUtc()).text;
    }

    std::unique_ptr<dev::ScenarioRoutes> routes;
    std::unique_ptr<dev::SiteRoutes> sites;
    std::shared_ptr<TolvanScenarioClient> staff;
};

} // namespace

TEST_F(DevBackendScenarios, ARunMovesThroughItsPhasesOneAtATime)
{
    const ScenarioBoard first = board();
    // The four split below into one that is cooling down and three that can be started.
    ASSERT_EQ(first.scenarios.size(), 4);
    EXPECT_FALSE(first.active);
    EXPECT_TRUE(first.clockTrusted());
    for (const Scenario &s : first.scenarios) {
        EXPECT_FALSE(s.equipment.isEmpty()) << s.key.toStdString();
        EXPECT_FALSE(s.description.isEmpty()) << s.key.toStdString();
    }
    const ScenarioGroups groups = ScenarioGroups::of(first, time.nowUtc());
    ASSERT_EQ(groups[ScenarioCardKind::cooling].size(), 1);
    EXPECT_EQ(groups[ScenarioCardKind::cooling][0].key, u"filter-breakthrough"_s);
    EXPECT_EQ(groups[ScenarioCardKind::available].size(), 3);
    // A scenario shown as cooling is refused by the server as well, so the rule does not rest on
    // the app's grouping.
    EXPECT_TRUE(failureOf<ScenarioException>(staff->trigger(u"demo"_s, u"filter-breakthrough"_s))->detail()->contains(u"cooling down"_s));

    // The receipt says requested and not running: until the clock moves, the board shows the run
    // as waiting, yet it already counts as active and blocks others.
    const ScenarioReceipt receipt = runTask(staff->trigger(u"demo"_s, u"chlorine-dosing-stall"_s));
    EXPECT_EQ(receipt.state, ScenarioRequestState::requested);
    EXPECT_EQ(status(u"chlorine-dosing-stall"_s), u"Waiting: the live edge"_s);
    EXPECT_TRUE(board().active);
    // One at a time.
    const auto second = failureOf<ScenarioException>(staff->trigger(u"demo"_s, u"intake-valve-stuck"_s));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status(), 409);
    // The refusal names the scenario that is running, not the one that was asked for.
    EXPECT_EQ(second->detail(), u"Chlorine dosing pump stall is already running on the demo plant. One scenario runs at a time."_s);

    // After 3 s the run shows its full 5:00. Another 60 s leaves 4:00, and 240 s more uses that
    // up, so the board turns to Recovering at 303 s.
    time.advance(3'000);
    EXPECT_EQ(status(u"chlorine-dosing-stall"_s), u"Running · 5:00 left"_s);
    time.advance(60'000);
    EXPECT_EQ(status(u"chlorine-dosing-stall"_s), u"Running · 4:00 left"_s);
    time.advance(240'000);
    EXPECT_EQ(status(u"chlorine-dosing-stall"_s), u"Recovering"_s);
    // With 120 s of recovery over, the run is done and the board is free, but this scenario is
    // still cooling down.
    time.advance(120'000);
    const ScenarioBoard over = board();
    EXPECT_FALSE(over.active);
    EXPECT_EQ(scenario(over, u"chlorine-dosing-stall"_s).lastRequest->state, ScenarioRequestState::done);
    EXPECT_TRUE(over.inCooldown(scenario(over, u"chlorine-dosing-stall"_s), time.nowUtc()));
    // A further 1,800 s, half an hour, ends the cooldown and the card is back to Idle.
    time.advance(1'800'000);
    EXPECT_EQ(status(u"chlorine-dosing-stall"_s), u"Idle"_s);
}

TEST_F(DevBackendScenarios, CancelStopsARunAndOnlyStaffAtTheDemoSiteMaySeeIt)
{
    (void)runTask(staff->trigger(u"demo"_s, u"high-lift-pump-trip"_s));
    // Ten seconds are enough to be past the waiting phase, so a running scenario is cancelled and
    // not one that has yet to start.
    time.advance(10'000);
    const ScenarioReceipt cancelled = runTask(staff->cancel(u"demo"_s, u"high-lift-pump-trip"_s));
    // The receipt still says running because cancelling is a request; the board's text is what
    // shows that it is under way.
    EXPECT_EQ(cancelled.state, ScenarioRequestState::running);
    EXPECT_EQ(status(u"high-lift-pump-trip"_s), u"Cancelling"_s);
    // 122 s later the run has ended. It must be recorded as cancelled and not as done, and it no
    // longer holds the plant.
    time.advance(2'000 + 120'000);
    const ScenarioBoard after = board();
    EXPECT_EQ(scenario(after, u"high-lift-pump-trip"_s).lastRequest->state, ScenarioRequestState::cancelled);
    EXPECT_FALSE(after.active);
    // With nothing left to cancel the answer is 409, a conflict with the present state, while a
    // key that does not exist gives 404.
    EXPECT_EQ(failureOf<ScenarioException>(staff->cancel(u"demo"_s, u"high-lift-pump-trip"_s))->status(), 409);
    EXPECT_EQ(failureOf<ScenarioException>(staff->trigger(u"demo"_s, u"no-such"_s))->status(), 404);

    const auto manager = clientOf(demo.email);
    // The manager is refused for who they are, with 403. Staff asking for a site without scenarios
    // get 404 instead, so the two cases stay apart.
    EXPECT_EQ(failureOf<ScenarioException>(manager->list(u"demo"_s, [this] { return time.nowUtc(); }))->status(), 403);
    EXPECT_EQ(failureOf<ScenarioException>(staff->list(u"north-basin"_s, [this] { return time.nowUtc(); }))->status(), 404);

    // Staff see the demo plant among their sites; the demo account does not.
    const auto clients = [&](const QString &email) {
        return send("GET", u"/clients"_s, {{"Authorization", "Bearer " + idTokenOf(email)}}).body;
    };
    // Compact JSON has no spaces, so the text can be searched as it stands. The closing quote
    // keeps a longer slug that begins with demo from matching.
    EXPECT_TRUE(QJsonDocument(clients(u"root@staff.example"_s)).toJson(QJsonDocument::Compact).contains("\"slug\":\"demo\""));
    EXPECT_FALSE(QJsonDocument(clients(demo.email)).toJson(QJsonDocument::Compact).contains("\"slug\":\"demo\""));
}
