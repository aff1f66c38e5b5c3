// The security client on the wire: request shapes, the step-up header, ids
// refused before sending, answers read leniently and writes never retried.
#include "core/network/httpclient.h"
#include "core/network/retryinterceptor.h"
#include "features/security/data/securityclient.h"
#include "features/stepup/data/stepupexception.h"

#include "http/fakehttpserver.h"
#include "http/spin.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Runs the client against a loopback server of its own. Routes that a test does not script fall
// back to 200 with an empty object, so a test about requests needs no answers of its own.
class SecurityClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port must be open before client() reads the base URL.
        ASSERT_TRUE(server.listen());
        server.setFallback(always(200, "{}"));
    }

    // Retries without pauses, so a retried request would show at once.
    std::shared_ptr<TolvanSecurityClient> client()
    {
        // Three delays allow three retries after the first attempt, so a call that keeps failing
        // reaches the server four times if it is retried and once if it is not.
        const HttpClient::Chain chain{std::make_shared<RetryInterceptor>(defaultTimerFactory(), QList<qint64>{0, 0, 0})};
        return std::make_shared<TolvanSecurityClient>(
            HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, chain, defaultTimerFactory()));
    }

    FakeHttpServer server;
};

// Text that does not parse, or is not an object, comes back as an empty object. An empty result
// therefore does not prove that no body was sent.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

using Call = std::function<QCoro::Task<>(TolvanSecurityClient &)>;

// One write and the request it must produce. The path is compared in its raw form, so any escaping
// added on the way would show.
struct ClientWriteCase {
    const char *name;
    Call call;
    QByteArray method;
    QByteArray rawPath;
    QJsonObject body; // empty: no body at all
    // Without a value, the header must be absent.
    std::optional<QByteArray> stepUp;
};

// Drops the result so that the call fits Call. The task is taken by value, so the coroutine owns
// it until it finishes.
QCoro::Task<> drop(QCoro::Task<PasskeySummary> task) { co_await std::move(task); }

// Shared by the test of the request shapes and the test of failures, so a row added here is
// checked for both its wire form and being sent only once.
QList<ClientWriteCase> clientWriteCases()
{
    // Lambdas that await need the written return type to be coroutines, the others just hand on
    // the task. They keep only a reference to the client, which must outlive the run.
    return {
        {"phoneVerifySend", [](TolvanSecurityClient &c) -> QCoro::Task<> { co_await c.phoneVerifySend(); }, "POST",
         "/me/security/phone/verify/send", {}, std::nullopt},
        {"setPasskeyLogin", [](TolvanSecurityClient &c) { return c.setPasskeyLogin(false); }, "PUT",
         "/me/security/passkey-login", {{u"enabled"_s, false}}, std::nullopt},
        {"phoneVerify", [](TolvanSecurityClient &c) -> QCoro::Task<> { co_await c.phoneVerify(u"012345"_s); },
         "POST", "/me/security/phone/verify", {{u"code"_s, u"012345"_s}}, std::nullopt},
        {"passkeyOptions", [](TolvanSecurityClient &c) -> QCoro::Task<> { co_await c.passkeyOptions(); }, "POST",
         "/me/security/passkeys/options", {}, std::nullopt},
        {"passkeyOptions stepUp",
         [](TolvanSecurityClient &c) -> QCoro::Task<> { co_await c.passkeyOptions(u"ch-1"_s); }, "POST",
         "/me/security/passkeys/options", {}, QByteArray("ch-1")},
        {"addPasskey",
         [](TolvanSecurityClient &c) {
             return drop(c.addPasskey(u"reg-1"_s, QJsonObject{{u"id"_s, u"cred"_s}}, u"Laptop"_s));
         },
         "POST", "/me/security/passkeys",
         {{u"challenge_id"_s, u"reg-1"_s}, {u"credential"_s, QJsonObject{{u"id"_s, u"cred"_s}}}, {u"name"_s, u"Laptop"_s}},
         std::nullopt},
        {"renamePasskey", [](TolvanSecurityClient &c) { return drop(c.renamePasskey(u"pk_1.a~"_s, u"Work"_s)); },
         "PATCH", "/me/security/passkeys/pk_1.a~", {{u"name"_s, u"Work"_s}}, std::nullopt},
        {"deletePasskey", [](TolvanSecurityClient &c) { return c.deletePasskey(u"pk-1"_s, u"ch-2"_s); }, "DELETE",
         "/me/security/passkeys/pk-1", {}, QByteArray("ch-2")},
        {"challenge", [](TolvanSecurityClient &c) -> QCoro::Task<> { co_await c.challenge(); }, "POST",
         "/me/security/challenge", {}, std::nullopt},
        {"allowApprover", [](TolvanSecurityClient &c) { return c.allowApprover(u"dev-1"_s); }, "POST",
         "/me/security/approver/dev-1/allow", {}, std::nullopt},
        {"removeApprover", [](TolvanSecurityClient &c) { return c.removeApprover(u"dev-1"_s); }, "DELETE",
         "/me/security/approver/dev-1", {}, std::nullopt},
    };
}

} // namespace

TEST_F(SecurityClientTest, WritesSendTheirMethodPathBodyAndStepUpHeader)
{
    const auto c = client();
    for (const ClientWriteCase &write : clientWriteCases()) {
        SCOPED_TRACE(write.name);
        // Leaves only this row's request in the log, so the count and first() below speak of this
        // row.
        server.clearRequests();
        runTask(write.call(*c));
        ASSERT_EQ(server.requests().size(), 1);
        const RecordedRequest seen = server.requests().first();
        EXPECT_EQ(seen.method, write.method);
        EXPECT_EQ(seen.rawPath, write.rawPath);
        // The raw bytes are checked here, since bodyOf() would read "{}" and no bytes alike. A
        // write without a body must send nothing at all.
        if (write.body.isEmpty())
            EXPECT_TRUE(seen.body.isEmpty()) << seen.body.toStdString();
        else
            EXPECT_EQ(bodyOf(seen), write.body);
        EXPECT_EQ(seen.headers.value("x-step-up", "<none>"), write.stepUp.value_or("<none>"));
    }

    server.clearRequests();
    runTask(c->get());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");
    EXPECT_EQ(server.requests().first().rawPath, "/me/security");
    EXPECT_FALSE(server.requests().first().headers.contains("x-step-up"));
}

TEST_F(SecurityClientTest, IdsOutsideTheSafeSetAreRefusedBeforeSending)
{
    const auto c = client();
    // Separators, dot segments, an empty id, a space, a percent escape, a line break and one
    // character more than the longest id allowed: text that would alter the path or the header, or
    // is out of range.
    const QStringList unsafe{u"a/b"_s, u".."_s, u"."_s, u""_s, u"a b"_s, u"%2F"_s, u"x\r\nX-Evil: 1"_s,
                             QString(129, u'a')};
    for (const QString &id : unsafe) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(runTask(drop(c->renamePasskey(id, u"n"_s))), StepUpException);
        EXPECT_THROW(runTask(c->deletePasskey(id, u"ch-1"_s)), StepUpException);
        // The step-up id is held to the same rule as the ids in the path, although it travels in a
        // header.
        EXPECT_THROW(runTask(c->deletePasskey(u"pk-1"_s, id)), StepUpException);
        EXPECT_THROW(runTask(c->allowApprover(id)), StepUpException);
        EXPECT_THROW(runTask(c->removeApprover(id)), StepUpException);
        // An empty step-up id is refused as well. Leaving the argument out is the way to send no
        // header.
        EXPECT_THROW(runTask(c->passkeyOptions(id)), StepUpException);
    }
    // Eight ids through six calls make 48 refusals, and none of them reached the server.
    EXPECT_TRUE(server.requests().isEmpty());
    // The longest safe id still goes out.
    runTask(c->allowApprover(QString(128, u'a')));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SecurityClientTest, AnswersWithoutBodyOrNestingAreReadLeniently)
{
    const auto c = client();
    // An empty body, a 204 and a JSON array in place of an object all read as default values
    // instead of failing, because the status already says that the write succeeded.
    server.on("POST", u"/me/security/passkeys"_s, always(200, ""));
    server.on("POST", u"/me/security/phone/verify"_s, always(204, ""));
    server.on("POST", u"/me/security/passkeys/options"_s, always(200, "[1,2]"));
    server.on("GET", u"/me/security"_s, always(200, ""));

    const PasskeySummary empty = runTask(c->addPasskey(u"r"_s, {}, u"n"_s));
    EXPECT_EQ(empty, PasskeySummary());
    const PhoneFactor phone = runTask(c->phoneVerify(u"123456"_s));
    EXPECT_TRUE(phone.masked.isEmpty());
    EXPECT_FALSE(phone.verified);
    EXPECT_EQ(runTask(c->passkeyOptions()), PasskeyRegistrationOptions());
    EXPECT_EQ(runTask(c->get()), SecurityOverview());

    // Nested under "passkey" / "phone", or the answer itself.
    server.on("PATCH", u"/me/security/passkeys/pk-1"_s,
              always(200, R"({"passkey":{"id":"pk-1","name":"Work"},"id":"outer"})"));
    // The outer object has an id but no name, so reading it instead of the nested one would give
    // an empty name.
    EXPECT_EQ(runTask(c->renamePasskey(u"pk-1"_s, u"Work"_s)).name, u"Work"_s);
    server.on("POST", u"/me/security/passkeys"_s, always(201, R"({"id":"pk-2","name":"Top"})"));
    // Without a "passkey" key the answer itself is read as the passkey. This script takes the
    // place of the empty answer set for the same route above.
    EXPECT_EQ(runTask(c->addPasskey(u"r"_s, {}, u"Top"_s)).id, u"pk-2"_s);
    server.on("POST", u"/me/security/phone/verify"_s,
              always(200, R"({"phone":{"masked":"•• 12","verified":true},"masked":"outer"})"));
    // Both levels carry "masked" here, and the nested one wins.
    EXPECT_EQ(runTask(c->phoneVerify(u"1"_s)).masked, u"•• 12"_s);
}

TEST_F(SecurityClientTest, HttpFailuresBecomeStepUpExceptionsAndWritesAreSentOnce)
{
    const auto c = client();
    // No route is scripted in this test, so every call gets this failure. The code to be reported
    // sits inside the "detail" object, not at the top level.
    server.setFallback(always(503, R"({"detail":{"code":"dispatch_failed","detail":"down"}})"));
    for (const ClientWriteCase &write : clientWriteCases()) {
        SCOPED_TRACE(write.name);
        server.clearRequests();
        // Caught by hand rather than with EXPECT_THROW, because the status and the code are
        // checked too.
        try {
            runTask(write.call(*c));
            ADD_FAILURE() << "no failure";
        } catch (const StepUpException &failure) {
            EXPECT_EQ(failure.status(), 503);
            EXPECT_EQ(failure.code(), u"dispatch_failed"_s);
        }
        // The client has the retry interceptor in its chain and 503 is retried for the read below,
        // so a single request shows that writes are kept out of it.
        EXPECT_EQ(server.requests().size(), 1);
    }
    // The read keeps the client's retries.
    server.clearRequests();
    EXPECT_THROW(runTask(c->get()), StepUpException);
    // The first attempt and three retries.
    EXPECT_EQ(server.requests().size(), 4);
}
