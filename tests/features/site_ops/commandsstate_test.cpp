// The commands state against a fake backend: the snapshot and its runs, the
// challenge behind the view-as gate, the history, and the run follower's
// polling on a virtual clock.
#include "siteopsfixture.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/future.h"
#include "core/kernel/providers.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"
#include "features/site_ops/state/commandrunfollower.h"
#include "features/site_ops/state/commandtexts.h"
#include "features/site_ops/state/sitecommands.h"
#include "session/viewingas.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

// The confirmation text of p2 holds a dash outside ASCII, so the hash checked in the challenge
// test also covers how such text is encoded. bw has no confirmation text.
const char *kCommands = R"({"commands": [{"id": "p2", "label": "Start P2", "confirmation_text": "Start P2 — now"},
                                         {"id": "bw", "label": "Backwash"}],
                            "factors": {"ready": true}})";

// Runs the providers in a container of their own, with the fixture's client talking to a scripted
// server and the time taken from a virtual clock that moves only when a test advances it.
class CommandsState : public SiteOpsFixture {
protected:
    void SetUp() override
    {
        SiteOpsFixture::SetUp();
        // The clock is in place before the container exists, so whatever the providers create when
        // first read finds the virtual time.
        clock.installAsDefault();
        // The time override is a function and not a fixed value: it asks the clock at each call
        // and so follows every advance. It captures the fixture, which therefore has to outlive
        // the container.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanCommandsClientProvider, client),
            overrideWithValue(commandsClockProvider, std::function<QDateTime()>([this] { return clock.nowUtc(); })),
        });
    }
    void TearDown() override
    {
        // Disposed before the base fixture is torn down, so the providers let go while the client
        // and server they use are still there.
        container->dispose();
        SiteOpsFixture::TearDown();
    }

    // The snapshot of `slug` once its load has settled.
    AsyncValue<SiteCommandsSnapshot> snapshot(const QString &slug)
    {
        std::optional<AsyncValue<SiteCommandsSnapshot>> seen;
        kept = container->listen(siteCommandsProvider(slug), [&seen](const AsyncValue<SiteCommandsSnapshot> &v) { seen = v; }, true);
        // Settled means no longer loading, so a failure is returned as well as data; the
        // failed-load test depends on that.
        EXPECT_TRUE(spinUntil([&] { return seen && !seen->isLoading(); }));
        return *seen;
    }
    // Counts requests by exact path, whatever their method. A request to /commands/runs does not
    // count towards /commands.
    [[nodiscard]] int requestsTo(const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    std::unique_ptr<ProviderContainer> container;
    Subscription kept;
};

} // namespace

TEST_F(CommandsState, SnapshotJoinsTheNewestRuns)
{
    server.on("GET", u"/clients/nb/commands"_s, always(200, kCommands));
    // r2 has the latest start, 300, but is still pending and is passed over. Of the other two, r3
    // at 200 is later than r1 at 100, so r3 is the newest run of p2.
    server.on("GET", u"/clients/nb/commands/runs"_s, always(200, R"({"runs": [
        {"id": "r1", "command_id": "p2", "status": "succeeded", "started_at": 100},
        {"id": "r2", "command_id": "p2", "status": "pending", "started_at": 300},
        {"id": "r3", "command_id": "p2", "status": "failed", "started_at": 200}]})"));
    const AsyncValue<SiteCommandsSnapshot> state = snapshot(u"nb"_s);
    ASSERT_TRUE(state.hasValue());
    EXPECT_EQ(state.value().commands.size(), 2);
    EXPECT_TRUE(state.value().factors.ready);
    EXPECT_EQ(state.value().newestRuns.value(u"p2"_s).id, u"r3"_s);
    // A command that never ran has no entry in the map, and readers have to expect that.
    EXPECT_FALSE(state.value().newestRuns.contains(u"bw"_s));
}

// The three parts use different slugs, and the provider is keyed by slug, so each starts with a
// load of its own.
TEST_F(CommandsState, NoCommandsAsksNoRunsAndFailedRunsReadAsNone)
{
    server.on("GET", u"/clients/empty/commands"_s, always(200, R"({"commands": [], "factors": {"ready": false}})"));
    EXPECT_TRUE(snapshot(u"empty"_s).value().empty());
    // With no commands there is nothing to join runs to, so the second request is left out.
    EXPECT_EQ(requestsTo(u"/clients/empty/commands/runs"_s), 0);

    server.on("GET", u"/clients/nb/commands"_s, always(200, kCommands));
    // Only the runs request fails here. The commands are still good, so the snapshot arrives as
    // data with an empty run map and not as an error.
    server.on("GET", u"/clients/nb/commands/runs"_s, always(404, R"({"detail": "gone"})"));
    const AsyncValue<SiteCommandsSnapshot> state = snapshot(u"nb"_s);
    ASSERT_TRUE(state.hasValue());
    EXPECT_TRUE(state.value().newestRuns.isEmpty());
    EXPECT_EQ(lastRunLine(std::nullopt, clock.nowUtc()), u"Never run"_s);

    server.on("GET", u"/clients/down/commands"_s, always(404, R"({"detail": "no such site"})"));
    const AsyncValue<SiteCommandsSnapshot> failed = snapshot(u"down"_s);
    EXPECT_TRUE(failed.hasError());
    // No automatic retry: the failure stays until a reload.
    korvo::testing::settleUntilQuiet();
    // A minute of virtual time would fire a retry timer. Settling before lets such a timer be set,
    // and settling after lets its request reach the server, so a count of 1 means that no retry
    // was made.
    clock.advance(60'000);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(requestsTo(u"/clients/down/commands"_s), 1);
}

TEST_F(CommandsState, ChallengePassesTheGateFirst)
{
    server.on("GET", u"/clients/nb/commands"_s, always(200, kCommands));
    server.on("POST", u"/clients/nb/commands/p2/challenge"_s, always(201, R"({"challenge_id": "su_1", "run_id": "r9"})"));
    // Copied out of the snapshot, because the state returned by the call is a temporary that is
    // gone after this statement.
    const SiteCommand command = snapshot(u"nb"_s).value().commands.at(0);
    SiteCommands &notifier = container->read(siteCommandsProvider(u"nb"_s).notifier());

    // Viewing as Ann starts only after the commands have loaded, so the refusal below concerns the
    // challenge and not the load.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s));
    const auto refused = failureOf<ActingReadOnlyException>(notifier.challenge(command));
    ASSERT_TRUE(refused);
    // The "x" is the fallback text. It must not appear, since this exception has a message of its
    // own that names the person viewed.
    EXPECT_EQ(commandErrorText(std::make_exception_ptr(*refused), u"x"_s), actingReadOnlyMessage(u"Ann"_s));
    // No request at all shows that the gate is checked before the network, not that the server
    // turned the challenge down.
    EXPECT_EQ(requestsTo(u"/clients/nb/commands/p2/challenge"_s), 0);

    // The same person with the last argument true passes the gate, so that flag alone separates
    // this from the refusal above.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true));
    const StepUpChallenge challenge = runTask(notifier.challenge(command));
    EXPECT_EQ(challenge.runId, u"r9"_s);
    // Read straight after the challenge, while the POST is still the last recorded request.
    const QJsonObject body = QJsonDocument::fromJson(server.requests().last().body).object();
    // The hash covers the command's confirmation text exactly as received, with its dash and
    // blanks. Trimming or rewriting the text before hashing would break this match.
    EXPECT_EQ(body.value(u"confirmation_text_sha256"_s).toString(), confirmationTextSha256(u"Start P2 — now"_s));
    // The time comes from the overridden commands clock, which has not been advanced, and is sent
    // in UTC with milliseconds.
    EXPECT_EQ(body.value(u"confirmed_at"_s).toString(), u"2024-06-12T12:00:00.000Z"_s);
}

TEST_F(CommandsState, FollowerPollsOnceASecondUntilTheRunFinishes)
{
    const QString path = u"/clients/nb/commands/runs/r1"_s;
    // The follower takes a shared pointer, but the clock belongs to the fixture. The empty deleter
    // keeps the last pointer from destroying it.
    auto timers = std::shared_ptr<TimerFactory>(&clock, [](TimerFactory *) {});
    CommandRunFollower follower(client, timers, u"nb"_s, u"r1"_s);
    server.on("GET", path, always(200, R"({"run": {"id": "r1", "status": "dispatch_unknown"}})"));
    // The first request goes out at once: the run arrives below without the clock having moved.
    follower.start();
    ASSERT_TRUE(spinUntil([&] { return follower.run().has_value(); }));
    EXPECT_EQ(commandRunBanner(follower.run()).text, u"Confirming with the site…"_s);
    EXPECT_TRUE(follower.polling());

    // A slow answer: the ticks meanwhile are skipped, not queued.
    server.on("GET", path, [](const RecordedRequest &) {
        // The answer is held back so that the two later ticks fall while this request is still
        // out.
        ScriptedResponse slow = answer(200, R"({"run": {"id": "r1", "status": "running"}})");
        slow.delayMs = 300;
        return slow;
    });
    clock.advance(1000);
    // The request must be under way before the next ticks, or they would not test the skipping.
    ASSERT_TRUE(spinUntil([&] { return follower.inFlight(); }));
    clock.advance(1000);
    clock.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return !follower.inFlight(); }));
    // One request from start() and one from the first tick. Had the two later ticks been queued,
    // there would be 4.
    EXPECT_EQ(requestsTo(path), 2);

    // A command that was never handed over is finished too, although it never ran, so this status
    // has to end the polling like the others.
    server.on("GET", path, always(200, R"({"run": {"id": "r1", "status": "dispatch_failed"}})"));
    clock.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return follower.finished(); }));
    EXPECT_EQ(commandRunBanner(follower.run()).text, u"Not sent. The command could not be handed to the site."_s);
    EXPECT_FALSE(follower.polling());
    // Five more seconds would bring five more requests if the timer were still running, so the
    // count is taken first and compared afterwards.
    const int asked = requestsTo(path);
    clock.advance(5000);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(requestsTo(path), asked);
}

// The network drops while the sheet follows a run and comes back later: the
// last known run stays with the sentence, polling goes on, the end shows.
TEST_F(CommandsState, FollowerRidesOutALostNetwork)
{
    const QString path = u"/clients/nb/commands/runs/r1"_s;
    auto timers = std::shared_ptr<TimerFactory>(&clock, [](TimerFactory *) {});
    CommandRunFollower follower(client, timers, u"nb"_s, u"r1"_s);
    // The one step in this answer is the mark by which the kept run is recognised once the
    // connection drops.
    server.on("GET", path, always(200, R"({"run": {"id": "r1", "status": "running",
        "step_results": [{"position": 1, "status": "ok"}]}})"));
    follower.start();
    ASSERT_TRUE(spinUntil([&] { return follower.run().has_value(); }));

    ScriptedResponse dropped;
    dropped.dropConnection = true;
    server.on("GET", path, [dropped](const RecordedRequest &) { return dropped; });
    // Each poll rides the client's retries before it fails; the seconds pass.
    for (int second = 0; second < 120 && !follower.error(); ++second) {
        // Settling after each second lets a due retry go out and fail before time moves on. The
        // loop gives up after 120 virtual seconds, so a follower that never reports an error fails
        // the check below and does not hang the test.
        clock.advance(1000);
        korvo::testing::settleUntilQuiet();
    }
    ASSERT_TRUE(follower.error());
    EXPECT_EQ(follower.error(), u"Check your connection and try again."_s);
    // The error stands beside the run and does not replace it: the step from the first answer is
    // still there.
    EXPECT_EQ(follower.run()->stepResults.size(), 1);
    EXPECT_TRUE(follower.polling());

    server.on("GET", path, always(200, R"({"run": {"id": "r1", "status": "succeeded",
        "step_results": [{"position": 1, "status": "ok"}, {"position": 2, "status": "ok"}]}})"));
    // One tick is enough to recover, so failed polls must not lengthen the interval beyond a
    // second.
    clock.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return follower.finished(); }));
    // A good answer clears the earlier error, so the banner does not show beside an outdated
    // sentence.
    EXPECT_FALSE(follower.error());
    EXPECT_EQ(commandRunBanner(follower.run()).text, u"Done. Every step succeeded."_s);
    EXPECT_FALSE(follower.polling());
}

TEST_F(CommandsState, StoppedFollowerDropsALateAnswer)
{
    const QString path = u"/clients/nb/commands/runs/r1"_s;
    auto timers = std::shared_ptr<TimerFactory>(&clock, [](TimerFactory *) {});
    CommandRunFollower follower(client, timers, u"nb"_s, u"r1"_s);
    server.on("GET", path, [](const RecordedRequest &) {
        ScriptedResponse slow = answer(200, R"({"run": {"id": "r1", "status": "succeeded"}})");
        // The delay leaves time to stop the follower between the request's arrival and its answer.
        slow.delayMs = 100;
        return slow;
    });
    follower.start();
    // Waiting for the server to have the request makes stop() meet one that is really out, not one
    // that was never sent.
    ASSERT_TRUE(server.waitForRequests(1));
    follower.stop();
    // The late answer comes and goes.
    korvo::testing::settleUntilQuiet();
    // The answer says succeeded, so a run here would mean that it was taken in after stop().
    EXPECT_FALSE(follower.run());
    // Stopping also clears the polling timer, so nothing is left on the clock that could call the
    // follower later.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(CommandsState, HistoryIsKeyedBySiteAndCommand)
{
    // Only this route is scripted, so the load succeeds only if both parts of the key, site and
    // command, end up in the path.
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(200, R"({"runs": [{"id": "h1", "status": "failed"}]})"));
    std::optional<AsyncValue<CommandRunList>> seen;
    auto sub = container->listen(commandHistoryProvider(CommandHistoryKey{u"nb"_s, u"p2"_s}),
                                 [&seen](const AsyncValue<CommandRunList> &v) { seen = v; }, true);
    ASSERT_TRUE(spinUntil([&] { return seen && seen->hasValue(); }));
    EXPECT_EQ(seen->value().runs.at(0).id, u"h1"_s);
}
