// Password sign-in, new password, reset and refresh through CognitoAuthService
// against the fake identity provider on loopback, and how failures map.
#include "features/auth/data/cognitoauthservice.h"
#include "features/auth/data/cognitouser.h"

#include "core/network/appexception.h"
#include "core/network/httpfailure.h"

#include "clock/virtualclock.h"
#include "http/fakehttpserver.h"
#include "idp/fakeidpserver.h"

#include "cognitotesthelpers.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::test::run;
using korvo::test::spinUntil;
using korvo::testing::FakeHttpServer;
using korvo::testing::FakeIdentityProvider;
using korvo::testing::FakeIdpServer;
using korvo::testing::FakeIdpUser;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;
using korvo::testing::VirtualClock;

namespace {

// Two fixtures drive the same service from opposite ends: one talks to a fake provider that keeps
// accounts, the other to a bare server whose answers a test queues beforehand. Both hand a
// VirtualClock to the service as its clock and its timers, so expiries and timeouts move when a
// test advances it, while requests travel over real loopback sockets. run() spins the Qt loop
// until a coroutine ends, and authFailureOf() turns the expected exception into a value to
// compare. Accounts or answers must be in place before the call that needs them.
const QString poolId = u"eu-west-1_Pool9"_s;
const QString clientId = u"client-7"_s;

// Records what the browser sign-in was asked for.
class RecordingBrowser final : public DesktopIdpAuthenticator {
public:
    // The parameters come by value, so the coroutine frame owns them for as long as the task
    // lives.
    QCoro::Task<AuthTokens> signIn(QString discoveryUrl, QString identityProviderName,
                                   std::optional<QString> loginHint) override
    {
        calls.append({discoveryUrl, identityProviderName, loginHint});
        // Fixed tokens with a null expiry: no browser opens and no request is sent.
        co_return AuthTokens{u"id"_s, u"access"_s, u"refresh"_s, QDateTime()};
    }
    struct Call {
        QString discoveryUrl;
        QString provider;
        // An optional, so that "no hint" can be told from an empty one.
        std::optional<QString> hint;
    };
    QList<Call> calls;
};

// Runs the call and hands back a copy of the AuthException it threw. Another exception type is not
// caught here and fails the test by itself.
AuthException authFailureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AuthException &e) {
        return e;
    }
    // Reached when the call returned normally. Throwing ends the test there, so no check runs on
    // an exception that does not exist.
    throw std::runtime_error("expected an AuthException");
}

class CognitoAuthServiceTest : public ::testing::Test {
protected:
    CognitoAuthServiceTest()
        : idp(FakeIdentityProvider::Options{poolId, clientId, u"https://issuer.test/"_s + poolId, "test-key", 3600, false},
              clock)
    {
        // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor
        // does not allow.
        EXPECT_TRUE(idp.start());
        // The username differs from the email on purpose, so that the SRP test can see which of
        // the two a request carries.
        idp.provider().addUser({.email = u"ana@plant.test"_s,
                                .password = u"Ana-Pass-1"_s,
                                .username = u"ana-uuid"_s,
                                .claims = {{u"fl_roles"_s, QJsonObject{{u"plant-7"_s, u"manager"_s}}}}});
        // Built after the start, because the service takes the address of the running server as
        // text.
        service = makeService(idp.endpoint().toString());
    }

    std::shared_ptr<CognitoAuthService> makeService(const QString &endpoint)
    {
        // The clock goes in twice, as the source of time and as the maker of timers, so both
        // follow the same virtual time.
        return std::make_shared<CognitoAuthService>(nullptr, CognitoSettings{poolId, clientId, endpoint, u"https://issuer.test/"_s + poolId},
                                                    browser, clock, clock);
    }

    // Signs in where success is a precondition of the test. A new-password challenge is also a
    // normal result of loginWithPassword, so it is turned into an exception here instead of
    // letting std::get fail with a less telling one.
    AuthTokens signIn(const QString &email, const QString &password)
    {
        const PasswordLoginResult result = run(service->loginWithPassword(email, password));
        if (!std::holds_alternative<PasswordLoginSuccess>(result))
            throw std::runtime_error("expected a signed-in result");
        return std::get<PasswordLoginSuccess>(result).tokens;
    }

    // Declared before idp, whose constructor takes it: members are built in the order of
    // declaration.
    VirtualClock clock;
    FakeIdpServer idp;
    std::shared_ptr<RecordingBrowser> browser = std::make_shared<RecordingBrowser>();
    std::shared_ptr<CognitoAuthService> service;
};

} // namespace

TEST_F(CognitoAuthServiceTest, SignsInBySrp)
{
    const AuthTokens tokens = signIn(u"ana@plant.test"_s, u"Ana-Pass-1"_s);

    const QJsonObject id = FakeIdentityProvider::tokenPayload(tokens.idToken);
    EXPECT_EQ(id.value(u"email"_s).toString(), u"ana@plant.test"_s);
    EXPECT_EQ(id.value(u"cognito:username"_s).toString(), u"ana-uuid"_s);
    EXPECT_EQ(id.value(u"fl_roles"_s).toObject().value(u"plant-7"_s).toString(), u"manager"_s);
    EXPECT_FALSE(tokens.accessToken.isEmpty());
    EXPECT_FALSE(tokens.refreshToken.isEmpty());
    // The access token's expiry, in UTC.
    EXPECT_EQ(tokens.expiresAt, clock.nowUtc().addSecs(3600));
    EXPECT_EQ(tokens.expiresAt.timeSpec(), Qt::UTC);

    const QList<korvo::testing::FakeIdpRequest> requests = idp.provider().requests();
    // One sign-in is exactly two round trips, the start of the flow and the answer to its
    // challenge. ASSERT guards the indexing below.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].operation, u"InitiateAuth"_s);
    EXPECT_EQ(requests[0].body.value(u"AuthFlow"_s).toString(), u"USER_SRP_AUTH"_s);
    // The first request can name the user just by what was typed, the email; the pool's own name
    // is known after its answer.
    EXPECT_EQ(requests[0].body.value(u"AuthParameters"_s).toObject().value(u"USERNAME"_s).toString(), u"ana@plant.test"_s);
    EXPECT_EQ(requests[1].operation, u"RespondToAuthChallenge"_s);
    // The answer names the account by the pool's own SRP name.
    EXPECT_EQ(requests[1].body.value(u"ChallengeResponses"_s).toObject().value(u"USERNAME"_s).toString(), u"ana-uuid"_s);
}

TEST_F(CognitoAuthServiceTest, RefusalsBecomeAuthExceptionsWithTheProvidersMessage)
{
    // This account is given its correct password below, so the refusal comes from the reset flag
    // and not from a mismatch.
    idp.provider().addUser({.email = u"reset@plant.test"_s, .password = u"Reset-Pass-1"_s, .mustResetPassword = true});
    const struct {
        QString email;
        QString password;
        QString message;
        AuthFailureReason reason;
    } cases[] = {
        {u"ana@plant.test"_s, u"wrong-Pass-1"_s, u"Incorrect username or password."_s, AuthFailureReason::unauthorized},
        {u"nobody@plant.test"_s, u"Ana-Pass-1"_s, u"User does not exist."_s, AuthFailureReason::unauthorized},
        {u"reset@plant.test"_s, u"Reset-Pass-1"_s, u"Password reset required for the user"_s,
         AuthFailureReason::passwordResetRequired},
    };
    for (const auto &c : cases) {
        // The service passes the provider's text on unchanged, while the reason is what tells a
        // required reset from a plain refusal.
        const AuthException e = authFailureOf([&] { (void)run(service->loginWithPassword(c.email, c.password)); });
        EXPECT_EQ(e.message(), c.message) << c.email.toStdString();
        EXPECT_EQ(e.reason(), c.reason) << c.email.toStdString();
    }
}

TEST_F(CognitoAuthServiceTest, TemporaryPasswordLeadsToTheNewPasswordChallenge)
{
    idp.provider().addUser({.email = u"new@plant.test"_s, .password = u"Temp-Pass-1"_s, .mustSetNewPassword = true});
    const PasswordLoginResult result = run(service->loginWithPassword(u"new@plant.test"_s, u"Temp-Pass-1"_s));
    // Holding this alternative is no failure: the password was right, but no tokens exist until
    // completeNewPassword succeeds.
    ASSERT_TRUE(std::holds_alternative<PasswordLoginNewPasswordRequired>(result));
    const CognitoNewPasswordChallenge challenge = std::get<PasswordLoginNewPasswordRequired>(result).challenge;
    EXPECT_EQ(challenge.email, u"new@plant.test"_s);
    // Fatal on null, since the challenge is handed back to the service below.
    ASSERT_NE(challenge.user, nullptr);

    // The pool's policy message arrives as an unauthorised sign-in; the challenge stays open.
    const AuthException weak = authFailureOf([&] { (void)run(service->completeNewPassword(challenge, u"short"_s)); });
    EXPECT_EQ(weak.reason(), AuthFailureReason::unauthorized);
    EXPECT_EQ(weak.message(), u"Password does not conform to policy: Password not long enough"_s);

    // The same challenge object is used again after the refusal; a second sign-in with the
    // temporary password is not needed.
    const AuthTokens tokens = run(service->completeNewPassword(challenge, u"Fresh-Pass-2"_s));
    EXPECT_EQ(FakeIdentityProvider::tokenPayload(tokens.idToken).value(u"email"_s).toString(), u"new@plant.test"_s);
    EXPECT_FALSE(tokens.refreshToken.isEmpty());

    // The new password is the account's from now on.
    EXPECT_NO_THROW(signIn(u"new@plant.test"_s, u"Fresh-Pass-2"_s));
    // The other half of the change: the temporary password has stopped working.
    EXPECT_EQ(authFailureOf([&] { (void)run(service->loginWithPassword(u"new@plant.test"_s, u"Temp-Pass-1"_s)); }).reason(),
              AuthFailureReason::unauthorized);
}

TEST_F(CognitoAuthServiceTest, PasswordResetResults)
{
    idp.provider().addUser({.email = u"late@plant.test"_s, .password = u"Late-Pass-1"_s});
    idp.provider().addResetCode(u"ana@plant.test"_s, u"123456"_s);
    // The lifetime of -1 puts the expiry in the past, so even the right code is refused for this
    // account.
    idp.provider().addResetCode(u"late@plant.test"_s, u"654321"_s, -1);
    // The rows share one provider and their order matters. The code 123456 must outlive a wrong
    // guess and a weak password to succeed in the last row, which also changes the password. An
    // unknown account gives the same result as a wrong or an expired code.
    const struct {
        QString email;
        QString code;
        QString password;
        PasswordResetResult expected;
    } cases[] = {
        {u"ana@plant.test"_s, u"111111"_s, u"Next-Pass-3"_s, PasswordResetResult::codeInvalid},
        {u"late@plant.test"_s, u"654321"_s, u"Next-Pass-3"_s, PasswordResetResult::codeInvalid},
        {u"ghost@plant.test"_s, u"123456"_s, u"Next-Pass-3"_s, PasswordResetResult::codeInvalid},
        {u"ana@plant.test"_s, u"123456"_s, u"weakpass"_s, PasswordResetResult::passwordPolicy},
        // Surrounding spaces of the code are dropped.
        {u"ana@plant.test"_s, u"  123456 \n"_s, u"Next-Pass-3"_s, PasswordResetResult::ok},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(run(service->confirmPasswordReset(c.email, c.code, c.password)), c.expected)
            << c.email.toStdString() << " " << c.code.trimmed().toStdString();
    }
    // Read before the sign-in below, which would add requests of its own after this one. It shows
    // that the code was trimmed before sending, not by the provider.
    EXPECT_EQ(idp.provider().requests().last().body.value(u"ConfirmationCode"_s).toString(), u"123456"_s);
    EXPECT_NO_THROW(signIn(u"ana@plant.test"_s, u"Next-Pass-3"_s));
}

TEST_F(CognitoAuthServiceTest, RefreshKeepsOrReplacesTheRefreshToken)
{
    // Issued straight from the provider, so the test needs no sign-in first.
    const QString first = idp.provider().issueRefreshToken(u"ana@plant.test"_s);
    // Ten minutes in milliseconds. The expiry checked below is then 600 + 3600 = 4200 seconds
    // after the start, which shows that it counts from the refresh and not from when the token was
    // issued.
    clock.advance(600'000);
    const AuthTokens kept = run(service->refresh(first));
    EXPECT_EQ(kept.refreshToken, first); // the answer had none: the one sent stays
    EXPECT_EQ(kept.expiresAt, clock.nowUtc().addSecs(3600));
    EXPECT_EQ(FakeIdentityProvider::tokenPayload(kept.idToken).value(u"email"_s).toString(), u"ana@plant.test"_s);
    EXPECT_EQ(idp.provider().requests().last().body.value(u"AuthFlow"_s).toString(), u"REFRESH_TOKEN_AUTH"_s);

    // From here on a refresh answers with a new refresh token, and the one that was sent is used
    // up.
    idp.provider().setRotateRefreshTokens(true);
    const AuthTokens rotated = run(service->refresh(first));
    EXPECT_FALSE(rotated.refreshToken.isEmpty());
    EXPECT_NE(rotated.refreshToken, first);

    // Sends the replaced token once more. The reason is refreshFailed, not the unauthorized of a
    // refused password.
    const AuthException stale = authFailureOf([&] { (void)run(service->refresh(first)); });
    EXPECT_EQ(stale.reason(), AuthFailureReason::refreshFailed);
    EXPECT_EQ(stale.message(), u"Invalid Refresh Token"_s);
}

TEST_F(CognitoAuthServiceTest, BrowserSignInGetsTheDiscoveryDocumentAndAHintOnlyWhenGiven)
{
    (void)run(service->loginWithIdp(u"PlantSSO"_s, QString()));
    (void)run(service->loginWithIdp(u"PlantSSO"_s, u"ana@plant.test"_s));
    ASSERT_EQ(browser->calls.size(), 2);
    // The address is the issuer from the settings plus the well-known path, not the endpoint that
    // password sign-in talks to.
    EXPECT_EQ(browser->calls[0].discoveryUrl, u"https://issuer.test/eu-west-1_Pool9/.well-known/openid-configuration"_s);
    EXPECT_EQ(browser->calls[0].provider, u"PlantSSO"_s);
    // A null string from the caller arrives as no hint at all, not as an empty hint.
    EXPECT_EQ(browser->calls[0].hint, std::nullopt);
    EXPECT_EQ(browser->calls[1].hint, u"ana@plant.test"_s);
    EXPECT_NO_THROW(run(service->signOut()));
}

// Answers that the fake identity provider never gives, scripted on a bare server.
class CognitoScriptedAnswersTest : public ::testing::Test {
protected:
    CognitoScriptedAnswersTest()
    {
        EXPECT_TRUE(server.listen());
        // The endpoint ends in a slash because the answers are queued for POST on "/". The browser
        // is null, as no test of this fixture signs in through it.
        service = std::make_shared<CognitoAuthService>(
            nullptr, CognitoSettings{poolId, clientId, server.baseUrl().toString() + u'/', u"https://issuer.test"_s},
            nullptr, clock, clock);
    }
    // Queues one successful JSON answer for the next POST. A test calls it once for each request
    // it expects, before making the call.
    void answer(const QJsonObject &body)
    {
        ScriptedResponse response;
        response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        response.headers = {{"Content-Type", "application/x-amz-json-1.1"}};
        server.enqueue("POST", u"/"_s, response);
    }

    VirtualClock clock;
    FakeHttpServer server;
    std::shared_ptr<CognitoAuthService> service;
};

TEST_F(CognitoScriptedAnswersTest, SessionsWithoutTokensFail)
{
    // The first answer has no AuthenticationResult, so there is nothing to build a session from.
    // The second has one, but with an access token and no ID token. The messages differ, yet both
    // count as a failed refresh.
    const struct {
        QJsonObject answer;
        QString message;
    } cases[] = {
        {QJsonObject{{u"ChallengeParameters"_s, QJsonObject()}}, u"Token refresh failed"_s},
        {QJsonObject{{u"AuthenticationResult"_s, QJsonObject{{u"AccessToken"_s, u"a.b.c"_s}}}}, u"Malformed session"_s},
    };
    for (const auto &c : cases) {
        answer(c.answer);
        const AuthException e = authFailureOf([&] { (void)run(service->refresh(u"rt"_s)); });
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.reason(), AuthFailureReason::refreshFailed);
    }
}

TEST_F(CognitoScriptedAnswersTest, AChallengeThisClientDoesNotAnswerIsAFailedSignIn)
{
    // A well-formed answer with status 200 can still end the sign-in: the challenge name is not
    // one the service handles, so it must neither hang nor give a result without tokens.
    answer({{u"ChallengeName"_s, u"SOFTWARE_TOKEN_MFA"_s}, {u"Session"_s, u"s"_s}});
    const AuthException e = authFailureOf([&] { (void)run(service->loginWithPassword(u"a@b.test"_s, u"pw"_s)); });
    EXPECT_EQ(e.message(), u"Sign-in failed"_s);
    EXPECT_EQ(e.reason(), AuthFailureReason::unauthorized);
}

TEST_F(CognitoScriptedAnswersTest, ErrorTypesAreReadFromBodyOrHeader)
{
    // A "prefix#Name" type in the body, then a bare header type and no body.
    ScriptedResponse prefixed;
    prefixed.status = 400;
    // The part up to the "#" has to be cut off before the name is compared, or this would pass for
    // an ordinary refusal.
    prefixed.body = R"({"__type":"com.amazonaws#PasswordResetRequiredException","message":"Reset first"})";
    server.enqueue("POST", u"/"_s, prefixed);
    const AuthException reset = authFailureOf([&] { (void)run(service->loginWithPassword(u"a@b.test"_s, u"pw"_s)); });
    EXPECT_EQ(reset.reason(), AuthFailureReason::passwordResetRequired);
    EXPECT_EQ(reset.message(), u"Reset first"_s);

    ScriptedResponse bare;
    bare.status = 400;
    // Here the name is followed by a colon and an address, which must be dropped as well. With no
    // body there is no message either, so the type alone decides the result.
    bare.headers = {{"x-amzn-ErrorType", "ExpiredCodeException:http://internal"}};
    server.enqueue("POST", u"/"_s, bare);
    EXPECT_EQ(run(service->confirmPasswordReset(u"a@b.test"_s, u"1"_s, u"Pass-word-1"_s)), PasswordResetResult::codeInvalid);

    ScriptedResponse other;
    other.status = 400;
    // A clear answer from the service, but neither about the code nor about the password policy,
    // so it falls to the general result.
    other.body = R"({"__type":"LimitExceededException","message":"Attempt limit exceeded"})";
    server.enqueue("POST", u"/"_s, other);
    EXPECT_EQ(run(service->confirmPasswordReset(u"a@b.test"_s, u"1"_s, u"Pass-word-1"_s)), PasswordResetResult::failed);

    // The first request recorded is the password sign-in at the top of this test, hence
    // InitiateAuth as the target.
    const RecordedRequest request = server.requests().first();
    EXPECT_EQ(request.headers.value("x-amz-target"), "AWSCognitoIdentityProviderService.InitiateAuth");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-amz-json-1.1");
}

TEST_F(CognitoScriptedAnswersTest, EveryRefusalOfANewPasswordIsUnauthorized)
{
    // Unlike a password sign-in, the answer to the challenge knows no reset reason.
    const auto pool = std::make_shared<CognitoUserPool>(poolId, clientId, server.baseUrl().toString() + u'/', clock, clock);
    // Put together by hand, with a user that has been through no sign-in. That is enough here,
    // since the server refuses whatever is sent.
    const CognitoNewPasswordChallenge challenge{std::make_shared<CognitoUser>(pool, u"a@b.test"_s), u"a@b.test"_s};
    // The first type gives passwordResetRequired when a password sign-in meets it; here it must
    // come out like the second.
    for (const char *type : {"PasswordResetRequiredException", "InvalidPasswordException"}) {
        ScriptedResponse refusal;
        refusal.status = 400;
        // Yields for example {"__type":"InvalidPasswordException","message":"Refused here"}.
        refusal.body = QByteArray(R"({"__type":")") + type + R"(","message":"Refused here"})";
        server.enqueue("POST", u"/"_s, refusal);
        const AuthException e = authFailureOf([&] { (void)run(service->completeNewPassword(challenge, u"Pass-word-1"_s)); });
        EXPECT_EQ(e.reason(), AuthFailureReason::unauthorized) << type;
        EXPECT_EQ(e.message(), u"Refused here"_s) << type;
    }
}

TEST_F(CognitoScriptedAnswersTest, SilentServiceTimesOutAfter30sAsUnreachable)
{
    ScriptedResponse silent;
    silent.neverAnswer = true;
    // A fallback and not a queued answer, so that it holds for both requests in whichever order
    // they arrive.
    server.setFallback([silent](const RecordedRequest &) { return silent; });

    // Starts the task without waiting for it. Both calls have to be pending together, so run(),
    // which spins until the end, cannot be used.
    const Future<PasswordLoginResult> login = Future<PasswordLoginResult>::fromTask(
        service->loginWithPassword(u"a@b.test"_s, u"pw"_s));
    const Future<PasswordResetResult> reset = Future<PasswordResetResult>::fromTask(
        service->confirmPasswordReset(u"a@b.test"_s, u"1"_s, u"Pass-word-1"_s));
    // Both requests must have reached the server before the clock moves. Time advanced earlier
    // would not count towards a timeout that has not started yet.
    ASSERT_TRUE(server.waitForRequests(2));
    clock.advance(29'999);
    // Lets pending events run, so that a timeout firing too early would show in the two checks
    // below.
    korvo::testing::settleUntilQuiet();
    EXPECT_FALSE(login.isSettled());
    EXPECT_FALSE(reset.isSettled());

    // The last millisecond: 29,999 + 1 = 30,000.
    clock.advance(1);
    // The clock fires the timers, but the failures still travel through the event loop before the
    // futures settle.
    ASSERT_TRUE(spinUntil([&] { return login.isSettled() && reset.isSettled(); }));
    // Reading the value of a failed future throws what the task threw.
    const AuthException e = authFailureOf([&] { (void)login.value(); });
    EXPECT_EQ(e.reason(), AuthFailureReason::unreachable);
    EXPECT_TRUE(e.message().startsWith(u"Could not reach the sign-in service ("_s)) << e.message().toStdString();
    EXPECT_TRUE(e.message().endsWith(u")"_s));
    // The same timeout is an exception for a sign-in, but a plain result value for a password
    // reset.
    EXPECT_EQ(reset.value(), PasswordResetResult::failed);
}

TEST_F(CognitoScriptedAnswersTest, NoServiceListeningIsUnreachable)
{
    // The service already holds the address, so it now connects to a port where nothing listens.
    server.close();
    const AuthException e = authFailureOf([&] { (void)run(service->loginWithPassword(u"a@b.test"_s, u"pw"_s)); });
    EXPECT_EQ(e.reason(), AuthFailureReason::unreachable);
    EXPECT_TRUE(e.message().startsWith(u"Could not reach the sign-in service ("_s)) << e.message().toStdString();

    // A refresh lets the transport failure go on, without the token it carried.
    try {
        (void)run(service->refresh(u"secret-refresh-token"_s));
        // Needed because a refresh that returned normally would otherwise pass this block without
        // a single check.
        ADD_FAILURE() << "expected an HttpFailure";
    } catch (const HttpFailure &failure) {
        EXPECT_EQ(failure.kind(), HttpFailureKind::connectionError);
        // The failure carries the request it came from, and could take the token along into a log.
        EXPECT_FALSE(failure.request().body.contains("secret-refresh-token"));
    }
}

TEST(CognitoUserSession, AnAccessTokenExpiryOutOfRangeCountsAsNone)
{
    // Builds header.payload.signature in unpadded Base64url with the given exp. The signature is
    // just the text "sig": reading the expiry does not verify it.
    const auto tokenWith = [](const QJsonValue &exp) {
        const auto part = [](const QByteArray &json) {
            return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        };
        return QString::fromLatin1(part(R"({"alg":"none"})") + '.'
                                   + part(QJsonDocument(QJsonObject{{u"exp"_s, exp}}).toJson(QJsonDocument::Compact))
                                   + ".sig");
    };
    // A fraction is cut off, so 1700000000.9 gives 1700000000. The value 253402300799 is still
    // accepted and one more gives 0, as do negative numbers and a number written as a string. For
    // 1e300 the range has to be checked before the conversion, since converting a double that does
    // not fit a qint64 is undefined.
    const struct {
        QJsonValue exp;
        qint64 seconds;
    } cases[] = {
        {1700000000.9, 1700000000},
        {253402300799.0, 253402300799},
        {1e300, 0},
        {-1e300, 0},
        {253402300800.0, 0},
        {-5, 0},
        {u"1700000000"_s, 0},
    };
    for (const auto &c : cases) {
        const CognitoUserSession session{u"id"_s, tokenWith(c.exp), u"rt"_s};
        EXPECT_EQ(session.accessTokenExpiration(), c.seconds) << c.exp.toDouble();
    }
}
