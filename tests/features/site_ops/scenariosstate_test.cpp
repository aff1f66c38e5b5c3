// The demo scenarios against a fake backend: the client's paths, encoding,
// retry and failures; the board notifier's 10 s poll on a virtual clock,
// only while watched; trigger and cancel behind the view-as gate, each
// followed by a reload; and the section's grouping and stale state.
#include "siteopsfixture.h"

#include "core/kernel/providers.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"
#include "features/site_ops/state/demoscenarios.h"
#include "features/site_ops/state/scenariosection.h"
#include "features/site_ops/state/scenariotexts.h"
#include "session/viewingas.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

// The server time equals the virtual clock's start, 12:00. Pump has neither a last request nor a
// cooldown, so it counts as available; dose cools until 12:05, five minutes ahead. The grouping
// test expects one card of each kind from this.
const char *kBoard = R"({"server_time": "2024-06-12T12:00:00Z", "scenarios": [
    {"key": "pump", "title": "Pump trip", "equipment": "P-101", "duration_s": 300, "recovery_s": 90, "cooldown_s": 1800},
    {"key": "dose", "title": "Dosing fault", "equipment": "Dosing skid", "duration_s": 120, "recovery_s": 60, "cooldown_s": 600,
     "last_request": {"id": 3, "state": "done"}, "cooldown_until": "2024-06-12T12:05:00Z"}]})";
// Serves as the success reply for any write, so a cancel of dose also gets a receipt that names
// pump. Only the first test compares the key.
const char *kReceipt = R"({"request": {"id": 9, "key": "pump", "state": "requested", "cancel_requested": false}})";

// Puts a provider container on top of the HTTP fixture, with the client and the wall clock
// overridden, so the demo board's provider talks to the fake server. Most tests call watchBoard()
// first, then move the clock or send a write and count the requests the server recorded. The board
// is polled only while kept holds its subscription.
class ScenariosState : public SiteOpsFixture {
protected:
    void SetUp() override
    {
        // The base has to go first: it creates http, which the scenario client is built from.
        SiteOpsFixture::SetUp();
        // The override further down supplies only the current time. Installing the virtual clock
        // as the default is what lets clock.advance() drive the board's poll.
        clock.installAsDefault();
        scenarios = std::make_shared<TolvanScenarioClient>(http);
        server.on("GET", u"/clients/demo/scenarios"_s, always(200, kBoard));
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanScenarioClientProvider, scenarios),
            overrideWithValue(scenarioClockProvider, std::function<QDateTime()>([this] { return clock.nowUtc(); })),
        });
    }
    void TearDown() override
    {
        // The subscription is dropped while its container still exists, and the container is
        // disposed before the base waits for the requests still running.
        kept = {};
        container->dispose();
        SiteOpsFixture::TearDown();
    }

    // Counts exact matches of method and path since the last clearRequests(). Tests compare counts
    // rather than look for a request, so a read too many fails as well as one too few.
    [[nodiscard]] int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path ? 1 : 0;
        return n;
    }
    [[nodiscard]] int boardReads() const { return requestsTo("GET", u"/clients/demo/scenarios"_s); }
    // Watches the demo board until its first load has settled.
    AsyncValue<ScenarioBoard> watchBoard()
    {
        // Each notification overwrites seen, so tests look at the latest state through it, while
        // the returned value is a copy that stays as it was.
        kept = container->listen(demoScenariosProvider(u"demo"_s), [this](const AsyncValue<ScenarioBoard> &v) { seen = v; }, true);
        // The replies come over a real loopback socket, so this has to spin the event loop. On a
        // second watch, seen can still hold the settled value of the first; the settling below
        // then does the waiting for the new read.
        EXPECT_TRUE(spinUntil([&] { return seen && !seen->isLoading(); }));
        korvo::testing::settleUntilQuiet();
        return *seen;
    }
    // Looks the notifier up afresh on each call and does not count as watching. The container owns
    // the object, so don't hold the reference across a dispose.
    DemoScenarios &board() { return container->read(demoScenariosProvider(u"demo"_s).notifier()); }

    std::shared_ptr<TolvanScenarioClient> scenarios;
    std::unique_ptr<ProviderContainer> container;
    std::optional<AsyncValue<ScenarioBoard>> seen;
    Subscription kept;
};

} // namespace

TEST_F(ScenariosState, ClientReadsTheBoardAndSendsWritesOnce)
{
    // Moves the clock to 12:00:05, away from the board's server_time of 12:00:00, so the check on
    // receivedAt can tell the arrival time from the server's.
    clock.advance(5000);
    const ScenarioBoard board = runTask(scenarios->list(u"demo"_s, [this] { return clock.nowUtc(); }));
    EXPECT_EQ(board.scenarios.size(), 2);
    EXPECT_EQ(board.receivedAt, clock.nowUtc());

    server.on("POST", u"/clients/demo/scenarios/pump/trigger"_s, always(200, kReceipt));
    EXPECT_EQ(runTask(scenarios->trigger(u"demo"_s, u"pump"_s)).key, u"pump"_s);
    // A transient failure of a write is not sent again; of the read it is.
    server.on("POST", u"/clients/demo/scenarios/pump/cancel"_s, always(503, R"({"detail": "Busy"})"));
    const auto refused = failureOf<ScenarioException>(scenarios->cancel(u"demo"_s, u"pump"_s));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 503);
    EXPECT_EQ(refused->detail(), u"Busy"_s);
    EXPECT_EQ(refused->toString(), u"ScenarioException(503, Busy)"_s);
    EXPECT_EQ(requestsTo("POST", u"/clients/demo/scenarios/pump/cancel"_s), 1);
    // Both writes, the accepted and the refused, carry everything in the path and send no body.
    for (const RecordedRequest &r : server.requests()) {
        if (r.method == "POST") {
            EXPECT_TRUE(r.body.isEmpty());
        }
    }

    server.on("GET", u"/clients/flaky/scenarios"_s, always(503));
    // Held as a future because the waits between attempts pass only when the test advances the
    // clock, which it could not do while blocked on the result.
    Future<ScenarioBoard> read = Future<ScenarioBoard>::fromTask(scenarios->list(u"flaky"_s, [this] { return clock.nowUtc(); }));
    // Each round lets the running attempt fail, then skips the wait before the next. The read
    // makes four attempts, the first and three retries, so three waits are enough and the last
    // round is spare.
    for (int i = 0; i < 4; ++i) {
        korvo::testing::settleUntilQuiet();
        clock.advance(4000);
    }
    korvo::testing::settleUntilQuiet();
    ASSERT_TRUE(read.isSettled());
    EXPECT_EQ(requestsTo("GET", u"/clients/flaky/scenarios"_s), 4);
}

TEST_F(ScenariosState, KeysAndSitesAreOneSegmentEach)
{
    // Any path gets an answer, so a wrongly encoded one shows up as a difference in rawPath and
    // not as a failed call.
    server.setFallback(always(200, kReceipt));
    // The expected paths are the raw bytes on the wire. A slash in a key becomes %2F and stays
    // inside its segment. A key that already reads %2e%2e has its percent signs encoded again, to
    // %252e%252e, so decoding once gives back the key and not two dots.
    const struct {
        QString site;
        QString key;
        QByteArray raw;
    } cases[] = {
        {u"demo"_s, u"a/b"_s, "/clients/demo/scenarios/a%2Fb/trigger"},
        {u"demo"_s, u"a?b#c"_s, "/clients/demo/scenarios/a%3Fb%23c/trigger"},
        {u"de mo"_s, u"k"_s, "/clients/de%20mo/scenarios/k/trigger"},
        {u"demo"_s, u"%2e%2e"_s, "/clients/demo/scenarios/%252e%252e/trigger"},
    };
    for (const auto &c : cases) {
        server.clearRequests();
        (void)runTask(scenarios->trigger(c.site, c.key));
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().first().rawPath, c.raw);
    }
    // Dot segments would climb to another path: they are never sent.
    server.clearRequests();
    // Both positions are tried, the dots as a key and as a site. The exception has no status
    // because no reply was involved.
    for (const QString &dots : {u"."_s, u".."_s}) {
        const auto key = failureOf<ScenarioException>(scenarios->trigger(u"demo"_s, dots));
        EXPECT_TRUE(key && !key->status());
        const auto site = failureOf<ScenarioException>(scenarios->cancel(dots, u"pump"_s));
        EXPECT_TRUE(site && !site->status());
    }
    korvo::testing::settleUntilQuiet();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ScenariosState, MalformedAnswersFailWithTheirOwnMessage)
{
    // Four replies with status 200 and a faulty or missing body: an unknown state inside a
    // scenario, an array where an object is needed, and no body at all for a read and for a write.
    server.on("GET", u"/clients/bad/scenarios"_s, always(200, R"({"scenarios": [{"key": "k", "last_request": {"id": 1, "state": "odd"}}]})"));
    server.on("GET", u"/clients/list/scenarios"_s, always(200, "[1, 2]"));
    server.on("GET", u"/clients/empty/scenarios"_s, always(200));
    server.on("POST", u"/clients/demo/scenarios/pump/trigger"_s, always(200));
    const auto clockFn = [this] { return clock.nowUtc(); };
    const auto state = failureOf<FormatError>(scenarios->list(u"bad"_s, clockFn));
    ASSERT_TRUE(state);
    EXPECT_STREQ(state->what(), "Unknown scenario state \"odd\"");
    EXPECT_TRUE(failureOf<FormatError>(scenarios->list(u"list"_s, clockFn)));
    // An empty body reads as a board without scenarios, yet the same reply to a trigger is a
    // format error, because a write needs its receipt.
    EXPECT_TRUE(runTask(scenarios->list(u"empty"_s, clockFn)).scenarios.isEmpty());
    EXPECT_TRUE(failureOf<FormatError>(scenarios->trigger(u"demo"_s, u"pump"_s)));
}

TEST_F(ScenariosState, PollsEveryTenSecondsOnlyWhileWatched)
{
    const AsyncValue<ScenarioBoard> first = watchBoard();
    ASSERT_TRUE(first.hasValue());
    EXPECT_EQ(boardReads(), 1);
    // Stops one millisecond short of the interval, then steps onto it, which pins the poll to
    // exactly 10 s.
    clock.advance(9'999);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), 1);
    clock.advance(1);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), 2);
    // A reload restarts the 10 s.
    clock.advance(4'000);
    // Times from the first read: poll at 10 s, reload at 14 s. The next poll is therefore due at
    // 24 s and no longer at 20 s.
    runTask(board().reload());
    EXPECT_EQ(boardReads(), 3);
    // Reaches 23 s, past the old due time, so a timer the reload had failed to restart would show
    // here as an extra read.
    clock.advance(9'000);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), 3);
    clock.advance(1'000);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), 4);

    // Unwatched: nothing more is read, however long.
    kept = {};
    // Lets the release take effect before time moves; the minute that follows would otherwise have
    // room for six polls.
    korvo::testing::settleUntilQuiet();
    clock.advance(60'000);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), 4);

    // Watched again: read at once, then every 10 s.
    (void)watchBoard();
    EXPECT_EQ(boardReads(), 5);
    clock.advance(10'000);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), 6);
}

TEST_F(ScenariosState, AFailedReadStaysUntilTheNextReadAndKeepsTheBoard)
{
    (void)watchBoard();
    // A 400 fails at once. A 503 would go through the client's retries first, and the error would
    // not be there after a single settle.
    server.on("GET", u"/clients/demo/scenarios"_s, always(400, R"({"detail": "Replay engine down"})"));
    clock.advance(10'000);
    korvo::testing::settleUntilQuiet();
    // The failed state holds the error and the earlier board together, which is why the section is
    // stale and loaded at the same time.
    ASSERT_TRUE(seen->hasError());
    ASSERT_TRUE(seen->hasValue());
    EXPECT_EQ(scenarioErrorText(seen->error()), u"Replay engine down"_s);
    EXPECT_TRUE(container->read(scenarioBoardStaleProvider));
    EXPECT_TRUE(container->read(scenarioBoardLoadedProvider));
    // No retry of its own: the next read is the next poll.
    const int reads = boardReads();
    clock.advance(9'999);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), reads);
    // The good reply is in place before the last millisecond, so the poll due 10 s after the
    // failed read is the one that clears the error.
    server.on("GET", u"/clients/demo/scenarios"_s, always(200, kBoard));
    clock.advance(1);
    korvo::testing::settleUntilQuiet();
    EXPECT_FALSE(seen->hasError());
    EXPECT_FALSE(container->read(scenarioBoardStaleProvider));
}

TEST_F(ScenariosState, TriggerPassesTheGateThenReloadsBeforeARefusalArrives)
{
    (void)watchBoard();
    // Refused by the gate: nothing is sent and nothing is read again.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s));
    korvo::testing::settleUntilQuiet();
    // Counted after settling, because taking on another identity itself reads the board again. The
    // later expectations are offsets from this number.
    const int reads = boardReads();
    // The refusal has the gate's own type and not ScenarioException, and its message is shown as
    // it is.
    const auto gate = failureOf<ActingReadOnlyException>(board().trigger(u"pump"_s));
    ASSERT_TRUE(gate);
    EXPECT_EQ(scenarioErrorText(std::make_exception_ptr(*gate)), gate->message());
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(requestsTo("POST", u"/clients/demo/scenarios/pump/trigger"_s), 0);
    EXPECT_EQ(boardReads(), reads);

    // Allowed while viewing as someone: sent (with the view-as header, were the client the app's).
    container->read(actingAsProvider.notifier()).update(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true));
    server.on("POST", u"/clients/demo/scenarios/pump/trigger"_s, always(200, kReceipt));
    runTask(board().trigger(u"pump"_s));
    EXPECT_EQ(requestsTo("POST", u"/clients/demo/scenarios/pump/trigger"_s), 1);
    EXPECT_EQ(boardReads(), reads + 1);

    // Refused by the backend: the board is read again before the refusal arrives.
    server.on("POST", u"/clients/demo/scenarios/pump/trigger"_s,
              always(409, R"({"detail": "Another scenario is active", "active": {"id": 1, "key": "dose", "state": "running"}})"));
    int readsWhenRefused = -1;
    Future<> call = Future<>::fromTask(board().trigger(u"pump"_s));
    // Records the count at the moment the refusal is delivered. Counting after settling would give
    // the same number even if the reload came later; the starting -1 marks a callback that never
    // ran.
    call.whenSettled([&](const Future<> &) { readsWhenRefused = boardReads(); });
    korvo::testing::settleUntilQuiet();
    ASSERT_TRUE(call.isSettled());
    // One read followed the accepted trigger and one the refused trigger.
    EXPECT_EQ(readsWhenRefused, reads + 2);
    try {
        (void)call.value();
        ADD_FAILURE() << "the refusal did not arrive";
    } catch (const ScenarioException &e) {
        EXPECT_EQ(e.status(), 409);
        EXPECT_EQ(e.detail(), u"Another scenario is active"_s);
        // The typed failure travels inside the exception, so callers can still tell a conflict
        // from other causes.
        EXPECT_TRUE(dynamic_cast<const ConflictException *>(e.failure().get()));
    }

    // Cancel goes the same way.
    server.on("POST", u"/clients/demo/scenarios/dose/cancel"_s, always(200, kReceipt));
    runTask(board().cancel(u"dose"_s));
    EXPECT_EQ(requestsTo("POST", u"/clients/demo/scenarios/dose/cancel"_s), 1);
    EXPECT_EQ(boardReads(), reads + 3);
}

TEST_F(ScenariosState, GroupsTheBoardAndReadsAgainForAnotherIdentity)
{
    (void)watchBoard();
    const std::optional<ScenarioGroups> groups = container->read(scenarioGroupsProvider);
    ASSERT_TRUE(groups);
    // Pump is the available one; dose is cooling because its 12:05 end lies after the clock's
    // 12:00.
    EXPECT_EQ((*groups)[ScenarioCardKind::available].size(), 1);
    EXPECT_EQ((*groups)[ScenarioCardKind::cooling].size(), 1);
    EXPECT_TRUE(container->read(scenarioCoolingCardProvider));
    EXPECT_FALSE(container->read(scenarioRunningCardProvider));
    // Viewing as someone reads the board again as them; turning their
    // actions on reads nothing; ending the session reads it again.
    const int reads = boardReads();
    auto &acting = container->read(actingAsProvider.notifier());
    acting.adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s));
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), reads + 1);
    acting.update(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true));
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), reads + 1);
    // A different person whose actions are on from the start: the change of person causes one
    // read, and the flag adds none.
    acting.adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo"_s, true));
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), reads + 2);
    // The board is still watched, so invalidating its provider makes it load again without a new
    // subscription.
    container->invalidate(demoScenariosProvider);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(boardReads(), reads + 3);
}

TEST(DemoScenariosSectionState, StaleAgeCountsFromArrivalAndNeverBelowZero)
{
    ScenarioBoard board;
    board.receivedAt = QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
    board.serverTime = board.receivedAt;
    // Builds the state a failed poll leaves behind: an error laid over the last good board.
    const AsyncValue<ScenarioBoard> failed =
        AsyncValue<ScenarioBoard>::errorAfter(AsyncValue<ScenarioBoard>::data(board), std::make_exception_ptr(FormatError("x")));
    // The age is now minus receivedAt: 12:00:25 gives 25. A clock set back to 11:59:20 would give
    // -40, which is held at 0.
    EXPECT_EQ(demoScenariosSectionState(failed, board.receivedAt.addSecs(25)).boardAgeSeconds, 25);
    EXPECT_EQ(demoScenariosSectionState(failed, board.receivedAt.addSecs(-40)).boardAgeSeconds, 0);
    EXPECT_EQ(scenariotexts::staleTitle(0), u"Not refreshing · last update 0 s ago"_s);
    EXPECT_FALSE(demoScenariosSectionState(AsyncValue<ScenarioBoard>::loading(), board.receivedAt).groups.hasValue());
}

TEST(ScenarioErrorText, WordsEachKindOfFailure)
{
    // Taking the failure by its concrete type matters: make_exception_ptr stores the static type,
    // so a base-class parameter would slice it and change the wording chosen.
    const auto text = [](auto failure) { return scenarioErrorText(std::make_exception_ptr(failure)); };
    const auto scenario = [](std::shared_ptr<const AppException> f, std::optional<QString> detail) {
        return ScenarioException(std::move(f), 409, std::move(detail));
    };
    // The backend's detail comes first. Without one the wrapped failure decides, so a network
    // failure gets the connection text even though the helper sets status 409.
    EXPECT_EQ(text(scenario(std::make_shared<ConflictException>(u"c"_s), u"In cooldown"_s)), u"In cooldown"_s);
    EXPECT_EQ(text(scenario(std::make_shared<NetworkException>(u"n"_s), std::nullopt)), u"Check your connection and try again."_s);
    EXPECT_EQ(text(scenario(std::make_shared<AuthException>(u"Viewing"_s, AuthFailureReason::actingReadOnly), std::nullopt)), u"Viewing"_s);
    EXPECT_EQ(text(ActingReadOnlyException(u"Actions are off"_s)), u"Actions are off"_s);
    // The reason decides for an auth failure: a read-only refusal shows its own message, while
    // unauthorized and expired get fixed wording and their messages are dropped.
    EXPECT_EQ(text(AuthException(u"Viewing"_s, AuthFailureReason::actingReadOnly)), u"Viewing"_s);
    EXPECT_EQ(text(AuthException(u"Forbidden"_s, AuthFailureReason::unauthorized)), u"You do not have permission to do that."_s);
    EXPECT_EQ(text(AuthException(u"Unauthorized"_s, AuthFailureReason::expired)), u"Your session expired. Sign in again."_s);
    EXPECT_EQ(text(NetworkException(u"No network connection"_s)), u"Check your connection and try again."_s);
    EXPECT_EQ(text(FormatError("Unknown scenario state \"odd\"")), u"Unexpected reply: Unknown scenario state \"odd\""_s);
    // An API failure without a more specific kind gets the same general text as an unrelated
    // exception, and its own message stays hidden.
    EXPECT_EQ(text(ApiException(u"API error: 500"_s)), u"Something went wrong. Please try again."_s);
    EXPECT_EQ(text(std::runtime_error("x")), u"Something went wrong. Please try again."_s);
}
