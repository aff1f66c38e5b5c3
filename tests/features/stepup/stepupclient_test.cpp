// The step-up client against a fake backend: request shapes, the retry
// switch of writes, refused ids, empty answers, failures, and the providers.
#include "stepupfixture.h"

#include "core/freshness/freshnessclock.h"
#include "core/network/clients/httpclientproviders.h"
#include "features/stepup/state/stepuptexts.h"
#include "features/stepup/state/stepupproviders.h"

#include <QJsonDocument>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

// An empty body becomes Undefined rather than an empty object, so a request sent with no body can
// be told apart from one sent with {}. A body that isn't a JSON object also reads as {}, because
// object() returns an empty object for it.
QJsonValue jsonOf(const QByteArray &body)
{
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson(body).object();
}

// Each call of the client, started on the challenge id given.
struct Call {
    // Shown in failure messages, and also used by ReadsKeepTheClientsRetry to pick the path.
    const char *name;
    // The id is taken by value so that the coroutine keeps its own copy across suspension. The
    // client is only referenced and has to outlive the task.
    std::function<QCoro::Task<>(TolvanStepUpClient &, QString)> run;
    // Sorts the call into one of the two retry tests: true expects a single request after a 503,
    // false expects a second one after the delay.
    bool write;
};

// Three tests loop over this list, so a new client call gets their retry and id checks only once
// it has an entry here. The list is built on first use and shared after that.
const QList<Call> &allCalls()
{
    static const QList<Call> calls{
        {"get", [](TolvanStepUpClient &c, QString id) -> QCoro::Task<> { co_await c.get(id); }, false},
        {"status", [](TolvanStepUpClient &c, QString id) -> QCoro::Task<> { co_await c.status(id); }, false},
        {"passkey", [](TolvanStepUpClient &c, QString id) -> QCoro::Task<> { co_await c.passkey(id, {}); }, true},
        {"push", [](TolvanStepUpClient &c, QString id) -> QCoro::Task<> { co_await c.push(id); }, true},
        {"codeSend",
         [](TolvanStepUpClient &c, QString id) -> QCoro::Task<> { co_await c.codeSend(id, StepUpRung::sms); }, true},
        {"codeVerify",
         [](TolvanStepUpClient &c, QString id) -> QCoro::Task<> { co_await c.codeVerify(id, u"123456"_s); }, true},
        {"deny", [](TolvanStepUpClient &c, QString id) -> QCoro::Task<> { co_await c.deny(id); }, true},
    };
    return calls;
}

using StepUpClientTest = StepUpFixture;

} // namespace

TEST_F(StepUpClientTest, RequestsAndAnswers)
{
    // Besides letters and digits the id holds only the URL's unreserved marks, so it must show up
    // unescaped in rawPath below.
    const QByteArray id = "ch_1.a~b-2";
    server.on("GET", u"/stepup/"_s + id, always(200, R"({"status": "pending", "client": "plant-7"})"));
    server.on("GET", u"/stepup/"_s + id + u"/status"_s, always(200, R"({"status": "verified", "run_id": "R"})"));
    server.on("POST", u"/stepup/"_s + id + u"/passkey"_s, always(200, R"({"status": "verified", "run_id": "P"})"));
    server.on("POST", u"/stepup/"_s + id + u"/push"_s, always(200, R"({"sent": 2})"));
    server.on("POST", u"/stepup/"_s + id + u"/code/send"_s,
              always(200, R"({"sent": true, "masked": "•• 12", "resend_after_s": 30})"));
    server.on("POST", u"/stepup/"_s + id + u"/code/verify"_s, always(200, R"({"status": "verified"})"));
    server.on("POST", u"/stepup/"_s + id + u"/deny"_s, always(200, R"({"ok": true})"));
    const QString cid = QString::fromLatin1(id);
    // Nested on purpose: the passkey row below compares the whole object, so a client that
    // flattened or dropped the inner response would fail.
    const QJsonObject credential{{u"id"_s, u"k1"_s}, {u"response"_s, QJsonObject{{u"signature"_s, u"c2ln"_s}}}};

    EXPECT_EQ(runTask(client->get(cid)).client, u"plant-7"_s);
    EXPECT_EQ(runTask(client->status(cid)), (StepUpStatus{u"verified"_s, std::nullopt, u"R"_s}));
    EXPECT_EQ(runTask(client->passkey(cid, credential)), (StepUpVerified{u"verified"_s, u"P"_s}));
    EXPECT_EQ(runTask(client->push(cid)).sentCount, 2);
    EXPECT_EQ(runTask(client->codeSend(cid, StepUpRung::sms)), (StepUpCodeSent{true, u"•• 12"_s, std::chrono::seconds(30)}));
    runTask(client->codeSend(cid, StepUpRung::email));
    // The leading zero matters: the code has to travel as the string "012345", since as a number
    // it would shrink to 12345.
    EXPECT_TRUE(runTask(client->codeVerify(cid, u"012345"_s)).isVerified());
    runTask(client->deny(cid));

    struct Expected { QByteArray method, tail; QJsonValue body; };
    // One row for each call above, in the same order. runTask finishes a call before the next
    // starts, so the recorded order is fixed. A call added above needs its row at the same
    // position.
    const Expected expected[] = {
        {"GET", "", QJsonValue::Undefined},
        {"GET", "/status", QJsonValue::Undefined},
        {"POST", "/passkey", QJsonObject{{u"credential"_s, credential}}},
        {"POST", "/push", QJsonValue::Undefined},
        {"POST", "/code/send", QJsonObject{{u"rung"_s, u"sms"_s}}},
        {"POST", "/code/send", QJsonObject{{u"rung"_s, u"email"_s}}},
        {"POST", "/code/verify", QJsonObject{{u"code"_s, u"012345"_s}}},
        {"POST", "/deny", QJsonValue::Undefined},
    };
    const auto requests = server.requests();
    // Has to stop the test on a mismatch, because the loop indexes expected by the number of
    // requests and would run past its end if there were more.
    ASSERT_EQ(requests.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const Expected &e = expected[i];
        EXPECT_EQ(requests[i].method, e.method) << i;
        EXPECT_EQ(requests[i].rawPath, "/stepup/" + id + e.tail) << i;
        EXPECT_EQ(jsonOf(requests[i].body), e.body) << i;
    }
}

TEST_F(StepUpClientTest, WritesAreSentOnceAndFailuresAreStepUpExceptions)
{
    server.setFallback(always(503, R"({"code": "stepup_unavailable", "detail": "Down for a moment"})"));
    for (const Call &call : allCalls()) {
        if (!call.write)
            continue;
        // The count below is per call, so requests of the previous pass must go first.
        server.clearRequests();
        const auto failure = failureOf<StepUpException>(call.run(*client, u"c1"_s));
        ASSERT_TRUE(failure) << call.name;
        EXPECT_EQ(failure->status(), 503) << call.name;
        EXPECT_EQ(failure->code(), u"stepup_unavailable"_s) << call.name;
        EXPECT_EQ(failure->detail(), u"Down for a moment"_s) << call.name;
        // Gives a late retry the chance to show itself before the counts are read.
        settle();
        EXPECT_EQ(server.requests().size(), 1) << call.name;
        // A retry still waiting for its delay wouldn't have reached the server yet, so the request
        // count alone would miss it. It would show here as a pending timer.
        EXPECT_EQ(clock.pendingTimers(), 0) << call.name;
    }
}

TEST_F(StepUpClientTest, ReadsKeepTheClientsRetry)
{
    for (const Call &call : allCalls()) {
        if (call.write)
            continue;
        server.clearRequests();
        // The string_view makes this compare the text; two plain char pointers would compare
        // addresses.
        const QString path = call.name == std::string_view("get") ? u"/stepup/c1"_s : u"/stepup/c1/status"_s;
        // The queued 503 answers the first request and the standing 200 answers the retry.
        server.enqueue("GET", path, answer(503));
        server.on("GET", path, always(200, R"({"status": "pending"})"));
        // Started without blocking, since the call can't finish until the test itself moves the
        // clock.
        const auto future = Future<>::fromTask(call.run(*client, u"c1"_s));
        // Both conditions are needed: the server records the request before the client has handled
        // the 503 and set its timer. Advancing the clock in between would leave the retry waiting
        // for a full delay again.
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1 && clock.msUntilNextTimer() == 1000; },
                              u"server.requests().size() == 1 && clock.msUntilNextTimer() == 1000"_s))
            << call.name;
        clock.advance(1000);
        ASSERT_TRUE(waitUntil([&] { return future.isSettled(); }, u"future.isSettled()"_s)) << call.name;
        EXPECT_NO_THROW((void)future.value()) << call.name;
        EXPECT_EQ(server.requests().size(), 2) << call.name;
    }
}

TEST_F(StepUpClientTest, UnsafeIdsAreRefusedBeforeAnythingIsSent)
{
    // Each id would change the path if pasted in: "../me/security" climbs out of /stepup, "c1?x=1"
    // turns the rest into a query, and "c%2F1" decodes to "c/1". The empty id would leave no
    // segment at all.
    for (const QString &id : {u"a/b"_s, u".."_s, u"."_s, QString(), u"../me/security"_s, u"c1?x=1"_s, u"c 1"_s,
                              u"c%2F1"_s}) {
        for (const Call &call : allCalls()) {
            const auto failure = failureOf<StepUpException>(call.run(*client, id));
            ASSERT_TRUE(failure) << call.name;
            // The refusal takes the same form as other failures, a StepUpException with an
            // ApiException as cause, but has neither status nor code because no server answered.
            // Callers can therefore show it through stepUpErrorText like the rest.
            EXPECT_TRUE(dynamic_cast<const ApiException *>(failure->cause().get())) << call.name;
            EXPECT_FALSE(failure->status().has_value());
            EXPECT_FALSE(failure->code().has_value());
            EXPECT_EQ(stepUpErrorText(std::make_exception_ptr(*failure)), u"Couldn't verify. Try again."_s);
        }
    }
    // Lets a request started in the background arrive, so that the empty list below proves
    // something.
    settle();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(StepUpClientTest, AnswersWithoutAnObjectReadAsEmpty)
{
    // In turn: no body, text that isn't JSON, an array, and a JSON null. With status 200 none of
    // them is a failure; the results equal default-constructed ones, so codeVerify doesn't report
    // a verification the server never stated.
    for (const QByteArray &body : {QByteArray(), QByteArray("ok"), QByteArray("[1, 2]"), QByteArray("null")}) {
        server.setFallback(always(200, body));
        EXPECT_EQ(runTask(client->push(u"c1"_s)).sentCount, 0) << body.constData();
        EXPECT_EQ(runTask(client->codeSend(u"c1"_s, StepUpRung::email)), StepUpCodeSent()) << body.constData();
        EXPECT_EQ(runTask(client->codeVerify(u"c1"_s, u"1"_s)), StepUpVerified()) << body.constData();
        EXPECT_EQ(runTask(client->get(u"c1"_s)), StepUpInfo()) << body.constData();
        EXPECT_NO_THROW(runTask(client->deny(u"c1"_s)));
    }
    server.setFallback(always(204));
    EXPECT_EQ(runTask(client->status(u"c1"_s)), StepUpStatus());
}

TEST_F(StepUpClientTest, TransportFailuresCarryTheMappedCause)
{
    // Here the code and the remaining tries sit inside "detail", whereas the 503 answer of the
    // write test has "code" at the top level and a plain string as detail. The 2 must come through
    // to the text shown to the user.
    server.on("POST", u"/stepup/c1/code/verify"_s,
              always(400, R"({"detail": {"code": "code_invalid", "attempts_left": 2}})"));
    const auto wrong = failureOf<StepUpException>(client->codeVerify(u"c1"_s, u"000000"_s));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->attemptsLeft(), 2);
    EXPECT_EQ(stepUpErrorText(std::make_exception_ptr(*wrong)), u"That code isn't right. 2 tries left."_s);

    ScriptedResponse dropped;
    // No HTTP answer arrives at all, so the exception has no status and the cause is what selects
    // the connection message.
    dropped.dropConnection = true;
    server.on("POST", u"/stepup/c1/deny"_s, [dropped](const RecordedRequest &) { return dropped; });
    const auto lost = failureOf<StepUpException>(client->deny(u"c1"_s));
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->status().has_value());
    EXPECT_TRUE(dynamic_cast<const NetworkException *>(lost->cause().get()));
    EXPECT_EQ(stepUpErrorText(std::make_exception_ptr(*lost)), u"Check your connection and try again."_s);
}

TEST_F(StepUpClientTest, Providers)
{
    clock.installAsDefault();
    ProviderContainer container({overrideWithValue(tolvanHttpProvider, http)});
    EXPECT_EQ(container.read(tolvanStepUpClientProvider)->http(), http);
    EXPECT_EQ(tolvanStepUpClientProvider.lifetime(), KeepAlive);

    // The provider hands out a function, not a time. Calling the same one again after a minute
    // must give the moved time, which a value captured at creation would not.
    const auto now = container.read(stepUpClockProvider);
    EXPECT_EQ(now(), clock.nowUtc().toLocalTime());
    clock.advance(60'000);
    EXPECT_EQ(now(), clock.nowUtc().toLocalTime());

    server.on("GET", u"/stepup/c1"_s, always(200, R"({"status": "pending", "command": {"label": "Start pump"}})"));
    server.on("GET", u"/stepup/gone"_s, always(404, R"({"code": "not_found"})"));
    {
        // Empty until the listener first runs, which the wait below checks before looking inside.
        // Both are declared ahead of the watches so that they outlive the callbacks writing to
        // them.
        std::optional<AsyncValue<StepUpInfo>> found;
        std::optional<AsyncValue<StepUpInfo>> gone;
        auto watchFound = container.listen(stepUpInfoProvider(u"c1"_s),
                                           [&](const AsyncValue<StepUpInfo> &v) { found = v; }, true);
        auto watchGone = container.listen(stepUpInfoProvider(u"gone"_s),
                                          [&](const AsyncValue<StepUpInfo> &v) { gone = v; }, true);
        ASSERT_TRUE(waitUntil([&] { return found && !found->isLoading() && gone && !gone->isLoading(); },
                              u"found && !found->isLoading() && gone && !gone->isLoading()"_s));
        EXPECT_EQ(found->value().label, u"Start pump"_s);
        ASSERT_TRUE(gone->hasError());
        // A type other than StepUpException isn't caught here and fails the test.
        try {
            std::rethrow_exception(gone->error());
        } catch (const StepUpException &e) {
            EXPECT_EQ(e.status(), 404);
        }
        // A failed load stays failed.
        settle();
        EXPECT_TRUE(container.read(stepUpInfoProvider(u"gone"_s)).hasError());
        // One request for each id. A reload or retry of the failed entry would make it three.
        EXPECT_EQ(server.requests().size(), 2);
    }
    // Unwatched entries go.
    ASSERT_TRUE(waitUntil([&] { return !container.exists(stepUpInfoProvider(u"c1"_s)); },
                          u"!container.exists(stepUpInfoProvider(c1))"_s));
    // The client's provider is KeepAlive, so it stays although nothing watches it, unlike the info
    // entry.
    EXPECT_TRUE(container.exists(tolvanStepUpClientProvider));
}
