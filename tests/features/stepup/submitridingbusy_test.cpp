// Riding out a busy challenge on the virtual clock: the wait, the status read
// and what each status leads to.
#include "stepupfixture.h"

#include "features/stepup/state/stepuptexts.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

const QString verifyPath = u"/stepup/c1/code/verify"_s;
const QString statusPath = u"/stepup/c1/status"_s;
// Carries no wait, so the ride falls back to its default of one second; tests using this body pass
// 1000 to rideOut.
const QByteArray busy = R"({"code": "challenge_busy"})";

// Drives one submit by hand: start() sends it, rideOut() takes it through the busy answer up to
// the status read, and seen() and failureOf() show what came of it.
class SubmitRidingBusyTest : public StepUpFixture {
protected:
    Future<StepUpVerified> start()
    {
        // The callback holds its own reference to the client and does not capture the fixture. It
        // is called once for each submit, so it must be able to run twice.
        auto c = client;
        return Future<StepUpVerified>::fromTask(submitRidingBusy(
            client, u"c1"_s, [c] { return c->codeVerify(u"c1"_s, u"123456"_s); }, clock));
    }
    // Waits for the busy answer, then lets `waitMs` of virtual time pass.
    void rideOut(int waitMs)
    {
        // The request alone is not enough to wait for: the server records it before the client has
        // handled the answer and set its timer, and time advanced too early would be lost on that
        // timer. Comparing with waitMs also proves the length of the wait. A failure here leaves
        // only this helper, not the calling test.
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1 && clock.msUntilNextTimer() == waitMs; },
                              u"server.requests().size() == 1 && clock.msUntilNextTimer() == waitMs"_s));
        // Stops one millisecond short and lets pending work finish, so a status read sent too
        // early is caught. The last millisecond then fires the timer; the caller waits for the
        // result.
        clock.advance(waitMs - 1);
        settle();
        EXPECT_EQ(server.requests().size(), 1) << "status read before the wait ended";
        clock.advance(1);
    }
    // The paths the fake backend saw, in order.
    QStringList seen() const
    {
        QStringList paths;
        for (const RecordedRequest &r : server.requests())
            paths.append(QString::fromLatin1(r.method) + u' ' + r.path);
        return paths;
    }
    // Returns a copy, so the exception outlives the catch block. Failures of other types pass
    // through to the test.
    static StepUpException failureOf(const Future<StepUpVerified> &future)
    {
        try {
            (void)future.value();
        } catch (const StepUpException &e) {
            return e;
        }
        throw std::logic_error("no StepUpException");
    }
};

// Both lists are built from the paths above and must stay below them, since globals in one source
// file are initialised in order of definition.
const QStringList verifyThenStatus{u"POST "_s + verifyPath, u"GET "_s + statusPath};
const QStringList verifyStatusVerify{u"POST "_s + verifyPath, u"GET "_s + statusPath, u"POST "_s + verifyPath};

} // namespace

// Without a busy answer there is no wait and no status read, whether the submit succeeds or fails.
TEST_F(SubmitRidingBusyTest, AFirstAnswerIsReturnedAsItIs)
{
    server.on("POST", verifyPath, always(200, R"({"status": "verified", "run_id": "R0"})"));
    const auto future = start();
    ASSERT_TRUE(waitUntil([&] { return future.isSettled(); }, u"future.isSettled()"_s));
    EXPECT_EQ(future.value(), (StepUpVerified{u"verified"_s, u"R0"_s}));

    server.on("POST", verifyPath, always(400, R"({"code": "code_invalid", "attempts_left": 1})"));
    const auto wrong = start();
    ASSERT_TRUE(waitUntil([&] { return wrong.isSettled(); }, u"wrong.isSettled()"_s));
    EXPECT_EQ(failureOf(wrong).code(), u"code_invalid"_s);
    // Two starts and two requests: the rejected code was neither retried nor followed by a status
    // read.
    EXPECT_EQ(seen().size(), 2);
    EXPECT_EQ(clock.pendingTimers(), 0);

    // Other failures of the submit pass through untouched.
    auto other = Future<StepUpVerified>::fromTask(submitRidingBusy(
        client, u"c1"_s, []() -> QCoro::Task<StepUpVerified> { throw std::runtime_error("bridge"); co_return {}; },
        clock));
    // The unreachable co_return makes the lambda a coroutine, so its exception comes out of the
    // awaited task and not out of the call itself.
    ASSERT_TRUE(waitUntil([&] { return other.isSettled(); }, u"other.isSettled()"_s));
    EXPECT_THROW((void)other.value(), std::runtime_error);
    EXPECT_EQ(seen().size(), 2);
}

TEST_F(SubmitRidingBusyTest, VerifiedStatusAfterTheWaitEndsWithoutASecondSubmit)
{
    struct Case { QByteArray busyBody; int waitMs; };
    // The wait comes from the busy answer in whole seconds: 3 gives 3000 ms, a missing value 1000
    // ms, and a nested 2.5 is cut to 2000 ms.
    for (const Case &c : {Case{R"({"code": "challenge_busy", "retry_after_s": 3})", 3000}, Case{busy, 1000},
                          Case{R"({"detail": {"code": "challenge_busy", "resend_after_s": 2.5}})", 2000}}) {
        // rideOut expects exactly one recorded request, so each round must start with an empty
        // record.
        server.clearRequests();
        server.on("POST", verifyPath, always(409, c.busyBody));
        server.on("GET", statusPath, always(200, R"({"status": "verified", "run_id": "R"})"));
        // The virtual clock is not reset between rounds, so only the difference is meaningful.
        const qint64 startedAt = clock.monotonicMs();
        const auto future = start();
        rideOut(c.waitMs);
        ASSERT_TRUE(waitUntil([&] { return future.isSettled(); }, u"future.isSettled()"_s));
        EXPECT_EQ(future.value(), (StepUpVerified{u"verified"_s, u"R"_s})) << c.busyBody.constData();
        EXPECT_EQ(clock.monotonicMs() - startedAt, c.waitMs);
        EXPECT_EQ(seen(), verifyThenStatus);
    }
}

TEST_F(SubmitRidingBusyTest, NoUsableStatusSubmitsOnceMore)
{
    // A status read that fails (not with a spent challenge), or a status still open.
    for (const auto &status : {answer(404, R"({"code": "not_found"})"), answer(200, R"({"status": "pending"})"),
                               answer(200, "")}) {
        server.clearRequests();
        // The queued answer is used up by the first submit, and the second gets the standing one.
        // "R2" can therefore come only from a second submit.
        server.enqueue("POST", verifyPath, answer(409, busy));
        server.on("POST", verifyPath, always(200, R"({"status": "verified", "run_id": "R2"})"));
        server.on("GET", statusPath, [status](const RecordedRequest &) { return status; });
        const auto future = start();
        rideOut(1000);
        ASSERT_TRUE(waitUntil([&] { return future.isSettled(); }, u"future.isSettled()"_s));
        EXPECT_EQ(future.value(), (StepUpVerified{u"verified"_s, u"R2"_s}));
        EXPECT_EQ(seen(), verifyStatusVerify);
    }
}

// The ride is made once: a second busy answer goes to the caller, with no further wait.
TEST_F(SubmitRidingBusyTest, ASecondBusyAnswerPropagates)
{
    server.on("POST", verifyPath, always(409, R"({"code": "challenge_busy", "retry_after_s": 2})"));
    server.on("GET", statusPath, always(200, R"({"status": "pending"})"));
    const auto future = start();
    rideOut(2000);
    ASSERT_TRUE(waitUntil([&] { return future.isSettled(); }, u"future.isSettled()"_s));
    const StepUpException e = failureOf(future);
    EXPECT_EQ(e.code(), u"challenge_busy"_s);
    EXPECT_EQ(stepUpErrorText(std::make_exception_ptr(e)),
              u"This verification is already being completed. Try again in a moment."_s);
    // Lets late work reach the server first, so an unwanted extra request would show in the list.
    settle();
    EXPECT_EQ(seen(), verifyStatusVerify);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(SubmitRidingBusyTest, ASpentChallengeEndsTheRide)
{
    struct Case {
        ScriptedResponse status;
        int httpStatus;
        QString code;
        QString causeMessage;
    };
    // An open read that says expired is turned into a 410, and denied or consumed into a 409, each
    // with a cause made on the client. "consumed" must end the ride here even though the status
    // type counts it as verified.
    const Case cases[] = {
        {answer(200, R"({"status": "expired"})"), 410, u"challenge_expired"_s, u"Challenge expired"_s},
        {answer(200, R"({"status": "denied"})"), 409, u"challenge_consumed"_s, u"Challenge spent"_s},
        {answer(200, R"({"status": "consumed"})"), 409, u"challenge_consumed"_s, u"Challenge spent"_s},
        // The read's own spent failures are thrown as they are.
        {answer(410, R"({"code": "challenge_expired"})"), 410, u"challenge_expired"_s, u"API error: 410"_s},
        {answer(409, R"({"code": "challenge_consumed", "detail": "Used"})"), 409, u"challenge_consumed"_s, u"Used"_s},
    };
    for (const Case &c : cases) {
        server.clearRequests();
        server.on("POST", verifyPath, always(409, busy));
        // The handler stays registered on the server after this round, so it keeps its own copy of
        // the case.
        server.on("GET", statusPath, [c](const RecordedRequest &) { return c.status; });
        const auto future = start();
        rideOut(1000);
        ASSERT_TRUE(waitUntil([&] { return future.isSettled(); }, u"future.isSettled()"_s));
        const StepUpException e = failureOf(future);
        EXPECT_EQ(e.status(), c.httpStatus) << c.status.body.constData();
        EXPECT_EQ(e.code(), c.code) << c.status.body.constData();
        ASSERT_TRUE(e.cause());
        EXPECT_EQ(e.cause()->message(), c.causeMessage) << c.status.body.constData();
        settle();
        EXPECT_EQ(seen(), verifyThenStatus) << c.status.body.constData();
    }
}
