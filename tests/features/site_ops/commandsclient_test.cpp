// The commands client against a fake backend: paths with encoded segments,
// the challenge body and its single send, the reads' retry, failures as
// StepUpExceptions, and answers whose elements are malformed.
#include "siteopsfixture.h"

#include "features/site_ops/state/commandtexts.h"

#include "http/retryprobe.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

using CommandsClientTest = SiteOpsFixture;

} // namespace

TEST_F(CommandsClientTest, PathsEncodeEachSegment)
{
    // One body carries the keys for all five calls, so each of them completes and only the request
    // paths are under test.
    server.setFallback(always(200, R"({"runs": [], "commands": [], "run": {"id": "r"}})"));
    // The slash would split the slug into two segments, and "ü" becomes two UTF-8 bytes, so it is
    // expected as %C3%BC. In the command below, "?" and "#" would otherwise start a query or a
    // fragment.
    const QString slug = u"north basin/ü"_s;
    const QString command = u"a/b?c#d"_s;
    runTask(client->list(slug));
    runTask(client->runs(slug));
    runTask(client->commandHistory(slug, command));
    runTask(client->runStatus(slug, u"r 1%"_s));
    runTask(client->challenge(slug, command, u"Run"_s, clock.nowUtc()));
    const QByteArray base = "/clients/north%20basin%2F%C3%BC/commands";
    // The list follows the order of the calls above. A percent sign in an id is encoded too: "r
    // 1%" becomes "r%201%25", so it cannot be taken for an escape.
    const QList<QByteArray> expected{base, base + "/runs", base + "/a%2Fb%3Fc%23d/history", base + "/runs/r%201%25",
                                     base + "/a%2Fb%3Fc%23d/challenge"};
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), expected.size());
    for (qsizetype i = 0; i < requests.size(); ++i) {
        // The raw path is compared, because once decoded an encoded slash looks the same as a
        // separator.
        EXPECT_EQ(requests[i].rawPath, expected[i]) << i;
        // Index 4 is the challenge, the one write among the five.
        EXPECT_EQ(requests[i].method, i == 4 ? QByteArray("POST") : QByteArray("GET")) << i;
    }
}

// Ids that cannot stand as one segment of their own ("", ".", "..") would
// name another path ("runs/" is the run list to many servers; dot segments
// are resolved away): nothing is sent and the failure says so, in the
// views' fallback sentence. Dots inside an id are an id like any other.
TEST_F(CommandsClientTest, IdsThatCannotBeASegmentSendNothing)
{
    // The server would answer any request with success, so a call that did go out would not fail
    // and its `failureOf` would come back empty.
    server.setFallback(always(200, R"({"runs": [], "commands": [], "run": {"id": "r", "status": "running"}})"));
    const QDateTime now = clock.nowUtc();
    for (const QString &bad : {QString(), u"."_s, u".."_s}) {
        // The bad id takes each place in turn, as the site and as the command or run, since a
        // check on one argument would not cover the other.
        const auto failures = {
            failureOf<CommandIdError>(client->list(bad)),
            failureOf<CommandIdError>(client->runs(bad)),
            failureOf<CommandIdError>(client->commandHistory(u"nb"_s, bad)),
            failureOf<CommandIdError>(client->commandHistory(bad, u"c"_s)),
            failureOf<CommandIdError>(client->runStatus(u"nb"_s, bad)),
            failureOf<CommandIdError>(client->runStatus(bad, u"r"_s)),
            failureOf<CommandIdError>(client->challenge(u"nb"_s, bad, u"Run"_s, now)),
        };
        for (const auto &failure : failures) {
            ASSERT_TRUE(failure) << bad.toStdString();
            // The view's own sentence must come back unchanged, with none of the error's internal
            // wording.
            EXPECT_EQ(commandErrorText(std::make_exception_ptr(*failure), u"fallback"_s), u"fallback"_s);
        }
    }
    // Settling first gives a request that was started late the time to arrive and be counted.
    korvo::testing::settleUntilQuiet();
    EXPECT_TRUE(server.requests().isEmpty());

    // Only the exact segments "." and ".." have a special meaning in a path, so "...", ".r." and
    // "a..b" are sent as they are.
    runTask(client->runStatus(u"..."_s, u".r."_s));
    runTask(client->commandHistory(u"nb"_s, u"a..b"_s));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].rawPath, QByteArray("/clients/.../commands/runs/.r."));
    EXPECT_EQ(server.requests()[1].rawPath, QByteArray("/clients/nb/commands/a..b/history"));
}

TEST_F(CommandsClientTest, ChallengeIsSentOnceWithItsDigest)
{
    server.on("POST", u"/clients/nb/commands/c1/challenge"_s,
              always(201, R"({"challenge_id": "su_1", "run_id": "run_9", "rungs": {"sms": {"available": true, "masked": "•• 12"}}})"));
    // The time is given at an offset of 7200 s, so 14:00:01.250 local must be sent as
    // 12:00:01.250Z, with the milliseconds kept.
    const QDateTime now = QDateTime(QDate(2024, 6, 12), QTime(14, 0, 1, 250), QTimeZone(7200));
    const StepUpChallenge challenge = runTask(client->challenge(u"nb"_s, u"c1"_s, u"Start P2 — now"_s, now));
    EXPECT_EQ(challenge.challengeId, u"su_1"_s);
    EXPECT_EQ(challenge.runId, u"run_9"_s);
    EXPECT_TRUE(challenge.rungs.smsAvailable);
    const QJsonObject body = QJsonDocument::fromJson(server.requests().at(0).body).object();
    // Comparing the whole object also rules out extra fields: the confirmation text goes out as
    // its digest and not in the clear.
    EXPECT_EQ(body, (QJsonObject{{u"confirmed_at"_s, u"2024-06-12T12:00:01.250Z"_s},
                                 {u"confirmation_text_sha256"_s, confirmationTextSha256(u"Start P2 — now"_s)}}));

    // A refused challenge is sent once, however the refusal reads.
    for (int status : {503, 409}) {
        // Each status starts from an empty request list, so the count below belongs to that round
        // alone. 503 is a status the reads retry, 409 a plain refusal.
        server.clearRequests();
        server.on("POST", u"/clients/nb/commands/c1/challenge"_s,
                  always(status, R"({"detail": {"code": "command_changed", "detail": "Changed"}})"));
        const auto failure = failureOf<StepUpException>(client->challenge(u"nb"_s, u"c1"_s, u"x"_s, now));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->status(), status);
        EXPECT_EQ(failure->code(), u"command_changed"_s);
        korvo::testing::settleUntilQuiet();
        EXPECT_EQ(server.requests().size(), 1) << status;
        // A retry would wait on the virtual clock, which nobody advances here, so the request
        // count alone could miss it. No pending timer means none was planned.
        EXPECT_EQ(clock.pendingTimers(), 0) << status;
    }
}

TEST_F(CommandsClientTest, ReadsKeepTheRetry)
{
    const QString path = u"/clients/nb/commands/runs/r1"_s;
    // The queued 503 is used up by the first request; the standing answer set next serves the
    // second.
    server.enqueue("GET", path, answer(503));
    server.on("GET", path, always(200, R"({"run": {"id": "r1", "status": "running"}})"));
    // The call is started as a future, not run to its end, because it cannot finish until the test
    // moves the clock.
    const auto future = Future<CommandRun>::fromTask(client->runStatus(u"nb"_s, u"r1"_s));
    // Both conditions are needed: if the clock moved before the retry timer was set, the timer
    // would start from the later time and still have its full 1000 ms to go.
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1 && clock.msUntilNextTimer() == 1000; }));
    clock.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    EXPECT_EQ(future.value().status, CommandRunStatus::running);
    // Exactly two: the 503 and the answer that succeeded.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(CommandsClientTest, AnswersReadLenientlyAndBadElementsFailAlone)
{
    server.on("GET", u"/clients/nb/commands/runs"_s,
              always(200, R"({"runs": [{"id": "a", "command_id": "c"}, "broken", 4, null, {"run_id": "b"}]})"));
    const QList<CommandRun> runs = runTask(client->runs(u"nb"_s));
    // Of five elements the string, the number and the null are dropped and the two objects stay in
    // order. The second has only "run_id", which serves as its id.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].id, u"a"_s);
    EXPECT_EQ(runs[1].id, u"b"_s);

    server.on("GET", u"/clients/nb/commands/c/history"_s, always(200, R"({"runs": {"id": "a"}})"));
    // An object where the list should be reads as an empty history, equal to a default one, and
    // not as a failure.
    EXPECT_EQ(runTask(client->commandHistory(u"nb"_s, u"c"_s)), CommandRunList());
    // The history counts what it could not read.
    server.on("GET", u"/clients/nb/commands/c/history"_s, always(200, R"({"runs": [{"id": "a"}, "broken", 4]})"));
    const CommandRunList history = runTask(client->commandHistory(u"nb"_s, u"c"_s));
    ASSERT_EQ(history.runs.size(), 1);
    // Three elements came, one was readable, so the other two are counted instead of vanishing
    // silently.
    EXPECT_EQ(history.unreadable, 2);
    server.on("GET", u"/clients/nb/commands"_s, always(200, ""));
    // An empty body is an empty list here, while the same body for a single run is a failure
    // further down.
    EXPECT_EQ(runTask(client->list(u"nb"_s)), SiteCommandList());

    // A status answer without "run" is the run itself.
    server.on("GET", u"/clients/nb/commands/runs/r1"_s, always(200, R"({"id": "r1", "status": "failed", "run": 3})"));
    // Here "run" is present but is a number, not an object, so the outer object is read as the run
    // and its status is "failed".
    EXPECT_EQ(runTask(client->runStatus(u"nb"_s, u"r1"_s)).status, CommandRunStatus::failed);
    // One that is no object at all is no run: a clear failure, not "running".
    for (const char *body : {"[]", "\"done\"", ""}) {
        server.on("GET", u"/clients/nb/commands/runs/r2"_s, always(200, body));
        // An array, a JSON string and an empty body each hold no object to read a run from. Taking
        // them for a default run could leave a view waiting for an end that never comes.
        const auto failure = failureOf<CommandAnswerError>(client->runStatus(u"nb"_s, u"r2"_s));
        ASSERT_TRUE(failure) << body;
        EXPECT_EQ(commandErrorText(std::make_exception_ptr(*failure), u"fallback"_s), u"fallback"_s);
    }
}

TEST_F(CommandsClientTest, FailuresAreStepUpExceptions)
{
    server.on("GET", u"/clients/nb/commands"_s, always(403, R"({"detail": {"code": "forbidden", "detail": "No role"}})"));
    // The refusal's code and sentence are nested inside the outer "detail" object, and the inner
    // sentence is the one that must come out.
    const auto refused = failureOf<StepUpException>(client->list(u"nb"_s));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 403);
    EXPECT_EQ(refused->detail(), u"No role"_s);

    ScriptedResponse dropped;
    dropped.dropConnection = true;
    server.on("POST", u"/clients/nb/commands/c/challenge"_s, [dropped](const RecordedRequest &) { return dropped; });
    const auto lost = failureOf<StepUpException>(client->challenge(u"nb"_s, u"c"_s, u"x"_s, clock.nowUtc()));
    ASSERT_TRUE(lost);
    // No answer arrived, so there is no status; its absence is how a lost connection differs from
    // a refusal.
    EXPECT_FALSE(lost->status());
    // Unlike the id and answer errors above, a lost connection has a sentence of its own, and the
    // fallback is not used.
    EXPECT_EQ(commandErrorText(std::make_exception_ptr(*lost), u"fallback"_s), u"Check your connection and try again."_s);
}

// Every call's no-retry switch, against a backend that answers 503: the
// challenge (a write) goes once, the reads keep the retry.
TEST(CommandsClientRetrySwitch, OnlyTheChallengeGoesOnce)
{
    // The probe brings its own HTTP client, so this test is a plain TEST and builds a separate
    // commands client on it.
    korvo::testing::RetryProbe probe;
    ASSERT_TRUE(probe.listening());
    TolvanCommandsClient commands(probe.http);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    using korvo::testing::dropResult;
    // Each row gives a name, the request line expected and whether the call must go only once,
    // followed by the call itself. A method added to the client is covered only when it gets a row
    // here, with true if it is a write that must not be repeated.
    probe.expect({
        {{"list", "GET /clients/nb/commands", false}, [&] { return dropResult(commands.list(u"nb"_s)); }},
        {{"runs", "GET /clients/nb/commands/runs", false}, [&] { return dropResult(commands.runs(u"nb"_s)); }},
        {{"commandHistory", "GET /clients/nb/commands/c1/history", false},
         [&] { return dropResult(commands.commandHistory(u"nb"_s, u"c1"_s)); }},
        {{"runStatus", "GET /clients/nb/commands/runs/r1", false},
         [&] { return dropResult(commands.runStatus(u"nb"_s, u"r1"_s)); }},
        {{"challenge", "POST /clients/nb/commands/c1/challenge", true},
         [&] { return dropResult(commands.challenge(u"nb"_s, u"c1"_s, u"Start P2"_s, now)); }},
    });
}
