// The backend sign-in client against the loopback fake: the request each
// call sends, how answers and failures become results, and the beta-access
// check on every answer.
#include "bfftesthelpers.h"

#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/config/platformswitches.h"
#include "core/kernel/clockprovider.h"
#include "features/auth/data/betaaccessrequiredexception.h"
#include "features/auth/data/bffclient.h"
#include "features/beta_access/data/betaaccessinterceptor.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;

namespace {

// Runs the sign-in client against a scripted server and checks the requests it sends and the
// results it returns. A fixture test scripts a route with answer(), drives the client call to its
// end with finish(), then compares the value that comes back or the request the server recorded.
// Denials reported by the interceptor land in the fixture's list, apart from the call's own
// result. The provider test builds its own server and container to check the wiring. The last two
// suites need no server: they parse profiles and build login addresses directly.
const QByteArray betaDenialBody = R"({"detail":{"error":"beta_access_required","message":" Not yet "}})";

// The client is declared last, so it is destroyed first, while the clock and the denial list it
// was set up with still exist. Keep that order when adding members.
class BffClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listening comes before the client is built, because the client takes its base address
        // from the server. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(server.listen());
        // The one virtual clock is passed twice, so timers and the current time come from the same
        // source. The interceptor's callback captures the fixture and must not outlive it.
        client = BffClient::forBase(
            server.baseUrl().toString(),
            std::make_shared<BetaAccessInterceptor>([this](const BetaAccessDenial &d) { denials.append(d); }), clock,
            clock);
    }
    // Every request to `path` answers `status` with `body`.
    void answer(const QByteArray &method, const QString &path, int status, const QByteArray &body = {})
    {
        // Status and body are captured by value, since the handler runs later, when the request
        // arrives. Scripting the same method and path again replaces the earlier answer, which
        // several tests use to walk through cases.
        server.on(method, path, [status, body](const RecordedRequest &) { return reply(status, body); });
    }
    [[nodiscard]] RecordedRequest only() const
    {
        // EXPECT is used because ASSERT cannot return from a function with a result. With no
        // request recorded, value(0) yields a default request instead of reading out of range, so
        // the caller's comparisons fail and the test goes on.
        EXPECT_EQ(server.requests().size(), 1);
        return server.requests().value(0);
    }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock;
    QList<BetaAccessDenial> denials;
    std::shared_ptr<BffClient> client;
};

} // namespace

TEST_F(BffClientTest, EachCallSendsItsRequestWithTheBodyKeysInOrder)
{
    // The same empty object answers each route, because this test compares requests and discards
    // what the calls return.
    server.setFallback([](const RecordedRequest &) { return reply(200, "{}"); });
    // The calls return tasks of different types; wrapping each in a function without a result lets
    // them share one list. An empty body means the request must carry none.
    struct Case {
        const char *name;
        std::function<void()> call;
        QByteArray method;
        QString path;
        QByteArray body;
    };
    const QJsonObject credential{{u"id"_s, u"cred-1"_s}};
    // Bodies are compared byte for byte, so key order matters, and it differs from the argument
    // order. passkeyTotp takes client, code, session but writes session, code, client;
    // passkeyLogin writes the credential before the client and sends the device id as a header,
    // not in the body.
    const QList<Case> cases{
        {"demo check", [&] { finish(client->fetchMeDemo(u"tok"_s)); }, "GET", u"/me"_s, {}},
        {"demo credential", [&] { finish(client->fetchDemoCredential()); }, "GET", u"/auth/demo-credential"_s, {}},
        {"forgot", [&] { finish(client->forgotPassword(u"a@b.example"_s)); }, "POST", u"/auth/password/forgot"_s,
         R"({"email":"a@b.example"})"},
        {"invite", [&] { finish(client->completeInvite(u"a@b.example"_s, u"t1"_s, u"pw"_s)); }, "POST",
         u"/auth/invite"_s, R"({"email":"a@b.example","token":"t1","new_password":"pw"})"},
        {"passkey options", [&] { finish(client->passkeyOptions()); }, "POST", u"/auth/passkey/options"_s, "{}"},
        {"passkey login",
         [&] { finish(client->passkeyLogin(u"ch-1"_s, u"native"_s, credential, u"dev-9"_s)); }, "POST",
         u"/auth/passkey/login"_s, R"({"challenge_id":"ch-1","credential":{"id":"cred-1"},"client":"native"})"},
        {"passkey code", [&] { finish(client->passkeyTotp(u"native"_s, u"123456"_s, u"s-1"_s)); }, "POST",
         u"/auth/passkey/totp"_s, R"({"session":"s-1","code":"123456","client":"native"})"},
        {"web password", [&] { finish(client->loginWithPassword(u"a@b.example"_s, u"pw"_s)); }, "POST",
         u"/auth/password"_s, R"({"email":"a@b.example","password":"pw"})"},
        {"web new password", [&] { finish(client->completeNewPassword(u"a@b.example"_s, u"pw2"_s, u"c-1"_s)); },
         "POST", u"/auth/password/new"_s, R"({"email":"a@b.example","new_password":"pw2","challenge":"c-1"})"},
        {"web reset", [&] { finish(client->resetPassword(u"a@b.example"_s, u"111222"_s, u"pw3"_s)); }, "POST",
         u"/auth/password/reset"_s, R"({"email":"a@b.example","code":"111222","new_password":"pw3"})"},
        {"web me", [&] { finish(client->fetchMe()); }, "GET", u"/auth/me"_s, {}},
        {"web logout", [&] { finish(client->logout()); }, "POST", u"/auth/logout"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up on the server, so they are cleared before each row; otherwise only()
        // would count those of the rows before.
        server.clearRequests();
        c.call();
        const RecordedRequest request = only();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.body, c.body);
        if (!c.body.isEmpty()) {
            EXPECT_EQ(request.headers.value("content-type"), "application/json");
        }
        // No session step: only the demo check carries a token, and it sets it itself.
        EXPECT_EQ(request.headers.value("authorization"), c.path == u"/me"_s ? "Bearer tok" : "");
        // An absent header reads as empty through value(), so this line does not tell absent from
        // empty. The next test checks real absence with contains().
        EXPECT_EQ(request.headers.value("x-device-id"), c.path == u"/auth/passkey/login"_s ? "dev-9" : "");
        EXPECT_FALSE(request.headers.contains("x-app-channel"));
    }
}

TEST_F(BffClientTest, PasskeySignInSendsNoDeviceIdWhenItIsUnknownOrEmpty)
{
    // The test looks at the request alone, so a refusal will do as the answer; the call still has
    // to finish without throwing.
    answer("POST", u"/auth/passkey/login"_s, 401);
    // Both forms of "no id" are tried: an optional without a value, and one that holds an empty
    // string. Neither may produce a header.
    for (const std::optional<QString> &deviceId : {std::optional<QString>(), std::optional<QString>(u""_s)}) {
        server.clearRequests();
        finish(client->passkeyLogin(u"ch"_s, u"native"_s, {}, deviceId));
        EXPECT_FALSE(only().headers.contains("x-device-id"));
    }
}

TEST_F(BffClientTest, SimpleAnswersAndTheirFailures)
{
    // For this call 204 means success; a 200, even with a well-formed body, counts as failure.
    answer("POST", u"/auth/password/forgot"_s, 204);
    EXPECT_TRUE(finish(client->forgotPassword(u"a"_s)));
    answer("POST", u"/auth/password/forgot"_s, 200, "{}");
    EXPECT_FALSE(finish(client->forgotPassword(u"a"_s)));

    answer("GET", u"/auth/demo-credential"_s, 200, R"({"email":"demo@x.example","password":"pw"})");
    EXPECT_EQ(finish(client->fetchDemoCredential()), (DemoCredential{u"demo@x.example"_s, u"pw"_s}));
    // An empty password makes the whole credential count as missing, although the e-mail is
    // present.
    answer("GET", u"/auth/demo-credential"_s, 200, R"({"email":"demo@x.example","password":""})");
    EXPECT_EQ(finish(client->fetchDemoCredential()), std::nullopt);

    answer("GET", u"/me"_s, 200, R"({"demo":true})");
    EXPECT_EQ(finish(client->fetchMeDemo(u"t"_s)), true);
    // The flag must be a JSON boolean. The string "true" gives no value rather than true.
    answer("GET", u"/me"_s, 200, R"({"demo":"true"})");
    EXPECT_EQ(finish(client->fetchMeDemo(u"t"_s)), std::nullopt);
    // A well-formed body does not rescue an error status: the result is no value, not false.
    answer("GET", u"/me"_s, 500, R"({"demo":false})");
    EXPECT_EQ(finish(client->fetchMeDemo(u"t"_s)), std::nullopt);

    answer("POST", u"/auth/password/new"_s, 200, R"({"status":"ok"})");
    EXPECT_TRUE(finish(client->completeNewPassword(u"a"_s, u"b"_s, u"c"_s)));
    // The body is the same as in the successful answer above, so the status alone turns the result
    // to false.
    answer("POST", u"/auth/password/new"_s, 400, R"({"status":"ok"})");
    EXPECT_FALSE(finish(client->completeNewPassword(u"a"_s, u"b"_s, u"c"_s)));

    // A transport failure is an answer too: none, false or failed.
    server.close();
    // The server stays closed from here on, so the calls below get no HTTP answer at all.
    EXPECT_FALSE(finish(client->forgotPassword(u"a"_s)));
    // The demo credential is the exception among these calls: it throws, because an empty result
    // already means that the backend offers no credential.
    try {
        (void)finish(client->fetchDemoCredential());
        ADD_FAILURE() << "an unreachable backend is not a missing demo credential";
    } catch (const AuthException &e) {
        EXPECT_EQ(e.reason(), AuthFailureReason::unreachable);
    }
    EXPECT_EQ(finish(client->fetchMeDemo(u"t"_s)), std::nullopt);
    EXPECT_EQ(finish(client->completeInvite(u"a"_s, u"b"_s, u"c"_s)), InviteResult::failed);
    EXPECT_EQ(finish(client->resetPassword(u"a"_s, u"b"_s, u"c"_s)), PasswordResetResult::failed);
    EXPECT_EQ(finish(client->loginWithPassword(u"a"_s, u"b"_s)), WebPasswordResult(WebPasswordFailed{}));
    // The flag is false because the failure was not a 429; PasskeyOptionsAnswers shows the case
    // that sets it.
    EXPECT_EQ(finish(client->passkeyOptions()), PasskeyOptionsResult(PasskeyOptionsFailed{false}));
    EXPECT_EQ(finish(client->passkeyTotp(u"native"_s, u"1"_s, u"s"_s)),
              PasskeyLoginResult(PasskeyLoginFailed{std::nullopt, false}));
    // Logout has no result to compare, so the check is that an unreachable backend does not make
    // it throw.
    EXPECT_NO_THROW(finish(client->logout()));
}

TEST_F(BffClientTest, InvitationAndResetAnswersByStatusAndWord)
{
    // One answer is given to both calls, so each row shows where the two mappings agree and where
    // they part.
    struct Case {
        int status;
        QByteArray body;
        InviteResult invite;
        PasswordResetResult reset;
    };
    using I = InviteResult;
    using R = PasswordResetResult;
    // A word counts together with its status: "ok" succeeds with 200 but fails with 409. Each call
    // knows its own error word, so invite_invalid is a plain failure for a reset and code_invalid
    // is one for an invitation. The detail must be a string here; the nested {"code": ...} form,
    // which the passkey exchange does read, ends as failed. Unknown words and a body that is not
    // an object also fail.
    const QList<Case> cases{
        {200, R"({"status":"ok"})", I::ok, R::ok},
        {200, R"({"status":"password_set"})", I::passwordSet, R::passwordSet},
        {200, R"({"status":"done"})", I::failed, R::failed},
        {400, R"({"detail":"invite_invalid"})", I::inviteInvalid, R::failed},
        {400, R"({"detail":"code_invalid"})", I::failed, R::codeInvalid},
        {400, R"({"detail":"password_policy"})", I::passwordPolicy, R::passwordPolicy},
        {400, R"({"detail":{"code":"password_policy"}})", I::failed, R::failed},
        {409, R"({"status":"ok"})", I::failed, R::failed},
        {200, R"(["ok"])", I::failed, R::failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " " + std::to_string(c.status));
        // Both routes are scripted again for each row, replacing the previous row's answers.
        answer("POST", u"/auth/invite"_s, c.status, c.body);
        answer("POST", u"/auth/password/reset"_s, c.status, c.body);
        EXPECT_EQ(finish(client->completeInvite(u"a"_s, u"t"_s, u"p"_s)), c.invite);
        EXPECT_EQ(finish(client->resetPassword(u"a"_s, u"c"_s, u"p"_s)), c.reset);
    }
}

TEST_F(BffClientTest, BrowserPasswordSignInAnswers)
{
    // Only the status word tells these rows apart, as all are sent with 200. A word the client
    // does not know, such as "locked", becomes a failure rather than an error thrown at the
    // caller.
    const QList<std::pair<QByteArray, WebPasswordResult>> cases{
        {R"({"status":"ok"})", WebPasswordOk{}},
        {R"({"status":"new_password_required","challenge":"c-7"})", WebPasswordNewPasswordRequired{u"c-7"_s}},
        {R"({"status":"reset_required"})", WebPasswordResetRequired{}},
        {R"({"status":"locked"})", WebPasswordFailed{}},
    };
    for (const auto &[body, expected] : cases) {
        answer("POST", u"/auth/password"_s, 200, body);
        EXPECT_EQ(finish(client->loginWithPassword(u"a"_s, u"p"_s)), expected) << body.constData();
    }
    // The refusal carries a success body on purpose: the 401 must win over "ok".
    answer("POST", u"/auth/password"_s, 401, R"({"status":"ok"})");
    EXPECT_EQ(finish(client->loginWithPassword(u"a"_s, u"p"_s)), WebPasswordResult(WebPasswordFailed{}));
}

TEST_F(BffClientTest, PasskeyOptionsAnswers)
{
    answer("POST", u"/auth/passkey/options"_s, 200, R"({"challenge_id":"ch-1","options":{"rpId":"x"}})");
    EXPECT_EQ(finish(client->passkeyOptions()),
              PasskeyOptionsResult(PasskeyOptionsOk{u"ch-1"_s, QJsonObject{{u"rpId"_s, u"x"_s}}}));
    // The options must be a JSON object. With a string in their place the answer is a failure,
    // even though the status is 200 and the challenge id is there.
    answer("POST", u"/auth/passkey/options"_s, 200, R"({"challenge_id":"ch-1","options":"x"})");
    EXPECT_EQ(finish(client->passkeyOptions()), PasskeyOptionsResult(PasskeyOptionsFailed{false}));
    // Status 429 is what sets the failure's flag to true; the malformed answer above leaves it
    // false.
    answer("POST", u"/auth/passkey/options"_s, 429, "{}");
    EXPECT_EQ(finish(client->passkeyOptions()), PasskeyOptionsResult(PasskeyOptionsFailed{true}));
}

TEST_F(BffClientTest, PasskeyExchangeAnswers)
{
    // Read once for the whole table: the virtual clock stands still unless a test advances it, so
    // expiry times can be compared exactly.
    const QDateTime now = clock.nowUtc().toLocalTime();
    using F = PasskeyLoginFailed;
    struct Case {
        const char *client;
        int status;
        QByteArray body;
        PasskeyLoginResult expected;
    };
    // The client name decides how a 200 is read: "native" needs tokens, "web" needs ok as a
    // boolean true. A second step is asked for when a top-level totp_required comes with a
    // session; nested in detail and without one it is a plain failure. A 429 sets the flag and
    // supplies too_many_attempts when the body names no code. An expires_in of 3600.9 is cut to
    // 3600 seconds. A missing access token becomes an empty string, but an empty refresh token or
    // an expires_in sent as a string fails the exchange.
    const QList<Case> cases{
        {"native", 409, R"({"code":"totp_required","session":"s-1"})", PasskeyLoginTotpRequired{u"s-1"_s}},
        {"native", 409, R"({"detail":{"code":"totp_required"}})", F{u"totp_required"_s, false}},
        {"native", 429, "{}", F{u"too_many_attempts"_s, true}},
        {"native", 429, R"({"code":"slow_down"})", F{u"slow_down"_s, true}},
        {"native", 403, R"({"detail":{"code":"passkey_login_disabled"}})", F{u"passkey_login_disabled"_s, false}},
        {"native", 403, R"({"code":"passkey_login_disabled"})", F{u"passkey_login_disabled"_s, false}},
        {"native", 200, R"(["not","an","object"])", F{std::nullopt, false}},
        {"native", 200, R"({"id_token":"i","refresh_token":"r","access_token":"a","expires_in":3600.9})",
         PasskeyLoginTokens{AuthTokens{u"i"_s, u"a"_s, u"r"_s, now.addSecs(3600)}}},
        {"native", 200, R"({"id_token":"i","refresh_token":"r","expires_in":60})",
         PasskeyLoginTokens{AuthTokens{u"i"_s, u""_s, u"r"_s, now.addSecs(60)}}},
        {"native", 200, R"({"id_token":"i","refresh_token":"","expires_in":60})", F{std::nullopt, false}},
        {"native", 200, R"({"id_token":"i","refresh_token":"r","expires_in":"60"})", F{std::nullopt, false}},
        {"web", 200, R"({"ok":true})", PasskeyLoginWebOk{}},
        {"web", 200, R"({"ok":"true","id_token":"i"})", F{std::nullopt, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " " + std::to_string(c.status));
        answer("POST", u"/auth/passkey/totp"_s, c.status, c.body);
        // The arguments other than the client name do not matter here, since the scripted answer
        // ignores the request.
        EXPECT_EQ(finish(client->passkeyTotp(QString::fromLatin1(c.client), u"1"_s, u"s"_s)), c.expected);
    }
}

TEST_F(BffClientTest, SignedInProfileOfTheBrowserSession)
{
    // The answer has no username, so the subject must take its place. The sites are written with
    // zeta before alpha, so any sorting on the way would show.
    answer("GET", u"/auth/me"_s, 200,
           R"({"subject":"sub-1","email":"a@b.example","demo":false,"fl_roles":{"zeta":"manager","alpha":"operator"}})");
    const std::optional<FlMe> me = finish(client->fetchMe());
    // ASSERT stops the test here when there is no profile, before the lines below dereference it.
    ASSERT_TRUE(me);
    EXPECT_EQ(me->username, u"sub-1"_s);
    EXPECT_EQ(me->email, u"a@b.example"_s);
    EXPECT_EQ(me->demo, false);
    // In the order the backend wrote them.
    EXPECT_EQ(me->claims.entitledSites(), (QStringList{u"zeta"_s, u"alpha"_s}));

    // Neither 204 nor 401 is an error for this call: both mean that nobody is signed in, and give
    // no profile.
    answer("GET", u"/auth/me"_s, 204);
    EXPECT_EQ(finish(client->fetchMe()), std::nullopt);
    answer("GET", u"/auth/me"_s, 401, R"({"detail":"expired"})");
    EXPECT_EQ(finish(client->fetchMe()), std::nullopt);

    // Unlike the 401 above, a beta denial must not pass for "not signed in", so it arrives as an
    // exception of its own.
    answer("GET", u"/auth/me"_s, 403, betaDenialBody);
    try {
        finish(client->fetchMe());
        // Reached only if nothing was thrown; without this line the test would pass silently in
        // that case.
        ADD_FAILURE() << "a beta-access denial must be thrown";
    } catch (const BetaAccessRequiredException &e) {
        // The scripted message is " Not yet " with a space on each side; the denial holds it
        // trimmed.
        EXPECT_EQ(e.denial().message, u"Not yet"_s);
        EXPECT_EQ(e.toString(), u"BetaAccessRequiredException("_s + e.denial().productionUrl + u')');
        EXPECT_STREQ(e.what(), e.toString().toUtf8().constData());
    }
    // Server errors and lost connections throw, so the caller can tell "no session" from "could
    // not find out".
    answer("GET", u"/auth/me"_s, 500);
    EXPECT_THROW(finish(client->fetchMe()), HttpFailure);
    server.close();
    EXPECT_THROW(finish(client->fetchMe()), HttpFailure);
}

TEST_F(BffClientTest, ABetaDenialOnAnyCallIsReportedWhateverTheResult)
{
    // Both routes answer 403, but only the first body names beta_access_required. The call itself
    // just returns false, while the denial reaches the list separately.
    answer("POST", u"/auth/password/forgot"_s, 403, betaDenialBody);
    answer("POST", u"/auth/passkey/options"_s, 403, R"({"error":"other"})");
    EXPECT_FALSE(finish(client->forgotPassword(u"a"_s)));
    finish(client->passkeyOptions());
    // One entry for two refused calls shows that an ordinary 403 is not taken for a denial. The
    // size is asserted first because first() needs a non-empty list.
    ASSERT_EQ(denials.size(), 1);
    EXPECT_EQ(denials.first().message, u"Not yet"_s);
}

TEST_F(BffClientTest, TheBrowserRedirectIsRefusedOutsideTheBrowserBuild)
{
    // The exception comes straight from the call, so there is no task to finish.
    EXPECT_THROW(client->redirectToLogin(u"Okta"_s, u"a@b.example"_s), UnsupportedOperationError);
}

TEST(BffClientProvider, UsesTheConfiguredBackendAndTheContainersClockAndRecordsDenials)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.on("POST", u"/auth/password/forgot"_s,
              [](const RecordedRequest &) { return reply(403, betaDenialBody); });
    server.on("POST", u"/auth/passkey/totp"_s, [](const RecordedRequest &) {
        return reply(200, R"({"id_token":"i","refresh_token":"r","expires_in":60})");
    });
    // A fixed start far from the real date, so an expiry reckoned from the system clock could not
    // match by chance.
    const QDateTime start(QDate(2031, 5, 6), QTime(7, 0), Qt::UTC);
    auto clock = std::make_shared<korvo::testing::VirtualClock>(start);
    // The container gets the loopback address as its backend and the virtual clock in place of the
    // real one; the client is then obtained through its provider, not built by hand.
    auto container = std::make_unique<ProviderContainer>(std::vector{
        overrideWithValue(appConfigProvider, std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                                 server.baseUrl().toString(), QString(), QString(), QString()))),
        betaAccessStepOverride(), overrideClock(clock)});
    // This listener and the one on the client provider stay open while the test reads values, and
    // are closed before the container is destroyed.
    auto keep = container->listen(betaAccessDenialProvider, [](const std::optional<BetaAccessDenial> &) {});
    auto client = container->read(bffClientProvider);
    auto watch = container->listen(bffClientProvider, [](const std::shared_ptr<BffClient> &) {});

    EXPECT_FALSE(finish(client->forgotPassword(u"a"_s)));
    // The denial provider was filled by the failed call above, which shows that the container's
    // interceptor is joined to it.
    ASSERT_TRUE(container->read(betaAccessDenialProvider));
    EXPECT_EQ(container->read(betaAccessDenialProvider)->message, u"Not yet"_s);
    EXPECT_EQ(client->http()->timeouts(), (HttpTimeouts{15'000, 15'000, 30'000}));

    // Time-outs on the container's timers, token expiry from its clock.
    EXPECT_EQ(&client->http()->timers(), static_cast<TimerFactory *>(clock.get()));
    const PasskeyLoginResult signedIn = finish(client->passkeyTotp(u"native"_s, u"1"_s, u"s"_s));
    ASSERT_TRUE(std::holds_alternative<PasskeyLoginTokens>(signedIn));
    // With expires_in at 60 and the clock still at 07:00:00 UTC, the tokens must expire at
    // 07:01:00 UTC, expressed in local time.
    EXPECT_EQ(std::get<PasskeyLoginTokens>(signedIn).tokens.expiresAt, start.toLocalTime().addSecs(60));

    // The client holds the clock it uses after the container is gone.
    const std::weak_ptr<korvo::testing::VirtualClock> used = clock;
    clock.reset();
    watch.close();
    keep.close();
    container.reset();
    EXPECT_FALSE(used.expired());
    client.reset();
    EXPECT_TRUE(used.expired());
}

TEST(FlMe, ReadsTheUserAndFallsBackToTheSubject)
{
    // The parsed object is dereferenced without a check, so callers must pass valid JSON objects.
    const auto me = [](const QByteArray &json) { return FlMe::fromJson(*OrderedJsonObject::fromJson(json)); };
    EXPECT_EQ(me(R"({"username":"ana","subject":"s"})").username, u"ana"_s);
    EXPECT_EQ(me(R"({"subject":"s"})").username, u"s"_s);
    // Missing fields are no error: the texts are empty and the demo flag stays unset, which is
    // different from false.
    const FlMe empty = me("{}");
    EXPECT_EQ(empty.username, QString());
    EXPECT_EQ(empty.email, QString());
    EXPECT_EQ(empty.demo, std::nullopt);
    // A demo value of the wrong type does not spoil the rest: the claims are still read, and the
    // next line shows that the flag alone is left unset.
    EXPECT_EQ(me(R"({"fl_super_admin":true,"demo":1})").claims.superAdmin, true);
    EXPECT_EQ(me(R"({"demo":1})").demo, std::nullopt);
}

TEST(BuildLoginUrl, DropsOneTrailingSlashAndOptionalPairs)
{
    // The base ends in a slash, yet the path must not start with two. Pairs without a value are
    // left out entirely rather than sent empty.
    EXPECT_EQ(buildLoginUrl(u"https://api.x.example/"_s, {}, {}, u"https://app.x.example"_s),
              u"https://api.x.example/auth/login?return_to=https%3A%2F%2Fapp.x.example"_s);
    // A space becomes %20 and a plus sign %2B. Left bare, the plus could be read as a space in a
    // query and change the address.
    EXPECT_EQ(buildLoginUrl(u"https://api.x.example"_s, u"Okta SSO"_s, u"a+b@x.example"_s, u"r"_s),
              u"https://api.x.example/auth/login?return_to=r&identity_provider=Okta%20SSO&login_hint=a%2Bb%40x.example"_s);
}
