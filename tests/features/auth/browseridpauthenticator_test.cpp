// The browser sign-in end to end on loopback: the fake authorization server,
// a fake browser that follows its redirect to the app's callback server, and
// the virtual clock for the 300 s wait and the 900 ms pause.
#include "bfftesthelpers.h"
#include "browser/fakebrowser.h"

#include "authserver/fakeauthserver.h"
#include "clock/virtualclock.h"
#include "core/network/appexception.h"
#include "domain/entities/flclaims.h"
#include "domain/entities/jwtpayload.h"
#include "features/auth/data/browseridpauthenticator.h"
#include "features/auth/state/browsersignintexts.h"
#include "features/auth/data/pkce.h"

#include <gtest/gtest.h>

#include <random>

#include <QTcpServer>
#include <QUrlQuery>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::AuthorizeOutcome;
using korvo::testing::FakeAuthServer;
using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;

namespace {

// Drives complete browser sign-ins and checks the tokens, failures and pages they end with. The
// fixture's start() turns a sign-in into a future; the authenticator then opens the fake browser,
// whose visits to the authorization server and the callback leave entries in its page list. Two
// kinds of time meet here: network traffic is real and is waited for with spinUntil(), while
// timers move only when a test advances the virtual clock. A test must therefore wait until the
// sign-in has reached its timer before advancing. The last suite checks the fake authorization
// server by calling it directly.
const QString browserClientId = u"devclient"_s;
const QByteArray signedInPage = "Signed in. You can close this window and return to Fernlo.";
const QByteArray failedPage = "Sign-in failed — you can close this window.";

// A loopback port that nothing holds now; the fixed 8770 stays free for the
// app. It is taken below the system's ephemeral range (32768 and up), so no
// other test's server that listens on port 0 can be handed it while this test
// checks that the sign-in let it go.
quint16 freePort()
{
    // Seeded once per process, so test programs running side by side are unlikely to try the same
    // ports in the same order.
    static std::mt19937 pick(std::random_device{}());
    std::uniform_int_distribution<int> range(20000, 32000);
    for (int tries = 0; tries < 200; ++tries) {
        const auto port = quint16(range(pick));
        // The probe gives the port back when it goes out of scope, so the port is free again by
        // the time the caller uses it.
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    // After 200 occupied picks the system chooses the port instead. The number is read before the
    // probe closes.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool portIsFree(quint16 port)
{
    // Listening works only when nothing else holds the port, and the probe releases it on return,
    // so checking does not occupy it.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

// Callers wait until the future is settled before asking. Another type of exception passes through
// unchanged, and a sign-in that succeeded becomes a runtime_error, so both fail the test.
AuthException browserAuthFailureOf(const Future<AuthTokens> &future)
{
    try {
        (void)future.value();
    } catch (const AuthException &e) {
        return e;
    }
    throw std::runtime_error("the sign-in did not fail with AuthException");
}

// The authenticator is declared last and so destroyed first, before the browser and the clock it
// was built with.
class BrowserSignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(idpServer.listen());
        idp.attach(idpServer);
        korvo::testing::FakeAuthAccount account;
        account.email = u"ana@plant.example"_s;
        // The sites are deliberately not in alphabetical order, so a test can see whether their
        // order survives the token.
        account.roles = {{u"plant-7"_s, u"manager"_s}, {u"alpha"_s, u"operator"_s}};
        idp.setAccount(account);
        // The port must be chosen before the authenticator is made, because its settings copy the
        // number.
        port = freePort();
        auth = makeAuthenticator(true);
    }
    [[nodiscard]] std::unique_ptr<BrowserIdpAuthenticator> makeAuthenticator(bool allowLoopbackHttp)
    {
        // The client id matches the one the fake authorization server was created with. The flag
        // decides whether plain-http endpoints on this machine are accepted.
        BrowserIdpSettings settings{browserClientId, port, allowLoopbackHttp};
        settings.page = browserSignInPage();
        return std::make_unique<BrowserIdpAuthenticator>(std::move(settings), browser.launcher(), clock, clock);
    }
    Future<AuthTokens> start(std::optional<QString> hint = std::nullopt, BrowserIdpAuthenticator *with = nullptr)
    {
        // Without an explicit authenticator the fixture's own is used. One passed in must live
        // until the sign-in has ended.
        return Future<AuthTokens>::fromTask(
            (with ? with : auth.get())->signIn(idp.discoveryUrl().toString(), u"Okta"_s, std::move(hint)));
    }
    // Waits until the loopback has answered `count` pages and the answer's
    // consequences have run.
    void waitForPages(qsizetype count)
    {
        // The page count alone is not enough: with turns still pending, the sign-in may not have
        // started its pause, and advancing the clock would come too early. The count covers all
        // pages since the list was last cleared. A failed ASSERT leaves this helper but not the
        // test that called it.
        ASSERT_TRUE(spinUntil([&] { return browser.pages.size() >= count && !hasPendingTurns(); }));
    }
    [[nodiscard]] RecordedRequest lastRequestTo(const QString &path) const
    {
        // Later matches overwrite earlier ones, so the last request wins; with no match a default
        // request is returned, and the caller's comparisons fail.
        RecordedRequest found;
        for (const RecordedRequest &r : idpServer.requests()) {
            if (r.path == path)
                found = r;
        }
        return found;
    }

    FakeHttpServer idpServer;
    FakeAuthServer idp{browserClientId};
    korvo::testing::VirtualClock clock;
    FakeBrowser browser;
    quint16 port = 0;
    std::unique_ptr<BrowserIdpAuthenticator> auth;
};

} // namespace

TEST_F(BrowserSignInTest, SignsInThroughTheBrowserAndTheLoopbackRedirect)
{
    const Future<AuthTokens> signIn = start(u"ana@plant.example"_s);
    waitForPages(1);
    EXPECT_EQ(browser.pages.first().status, 200);
    EXPECT_TRUE(browser.pages.first().body.contains(signedInPage));
    // The page gets 900 ms to reach the browser before the server closes.
    clock.advance(899);
    // At 899 ms the sign-in must still be waiting; the one millisecond that follows completes the
    // pause.
    EXPECT_FALSE(signIn.isSettled());
    clock.advance(1);
    // The result still needs real network traffic and further turns after the timer fires, so the
    // test spins instead of checking at once.
    ASSERT_TRUE(spinUntil([&] { return signIn.isSettled(); }));

    const AuthTokens tokens = signIn.value();
    const OrderedJsonObject payload = decodeJwtPayload(tokens.idToken);
    EXPECT_EQ(payload.value(u"email"_s).toString(), u"ana@plant.example"_s);
    EXPECT_EQ(parseFlClaims(payload).entitledSites(), (QStringList{u"plant-7"_s, u"alpha"_s}));
    EXPECT_FALSE(tokens.accessToken.isEmpty());
    EXPECT_FALSE(tokens.refreshToken.isEmpty());
    // The clock has not moved since the pause ended, so the expiry can be compared exactly.
    EXPECT_EQ(tokens.expiresAt, clock.nowUtc().toLocalTime().addSecs(3600));
    EXPECT_EQ(idp.tokensIssued(), 1);
    // The callback port must already be released when the sign-in settles, or the next attempt
    // could not listen on it.
    EXPECT_TRUE(portIsFree(port));

    const QString redirect = u"http://localhost:"_s + QString::number(port) + u"/callback"_s;
    const QUrlQuery authorize = lastRequestTo(u"/oauth2/authorize"_s).query;
    // Values are fully decoded before comparison, so the expectations can be written as plain
    // text.
    const auto sent = [&](const QString &key) { return authorize.queryItemValue(key, QUrl::FullyDecoded); };
    EXPECT_EQ(sent(u"client_id"_s), browserClientId);
    EXPECT_EQ(sent(u"redirect_uri"_s), redirect);
    EXPECT_EQ(sent(u"scope"_s), u"openid email profile"_s);
    EXPECT_EQ(sent(u"identity_provider"_s), u"Okta"_s);
    EXPECT_EQ(sent(u"prompt"_s), u"login"_s);
    EXPECT_EQ(sent(u"login_hint"_s), u"ana@plant.example"_s);
    // The state is different for every sign-in, so its length is checked and not its value.
    EXPECT_GE(sent(u"state"_s).size(), 22);
    // The token request carries a form body, which has the same syntax as a query and can be
    // parsed as one.
    const QUrlQuery form(QString::fromLatin1(lastRequestTo(u"/oauth2/token"_s).body));
    const QString verifier = form.queryItemValue(u"code_verifier"_s, QUrl::FullyDecoded);
    EXPECT_EQ(verifier.size(), 96);
    // Ties the two requests together: hashing the verifier sent to the token endpoint must give
    // the challenge sent earlier to the authorize endpoint.
    EXPECT_EQ(codeChallengeS256(verifier), sent(u"code_challenge"_s));
    // The token request must repeat the redirect address of the authorize request; OAuth servers
    // compare the two.
    EXPECT_EQ(form.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), redirect);
}

TEST_F(BrowserSignInTest, ARedirectWithBothCodeAndErrorCountsAsSuccess)
{
    // Makes the browser add an error to a callback that also carries a valid code; the code must
    // take precedence.
    browser.addError = true;
    const Future<AuthTokens> signIn = start();
    waitForPages(1);
    EXPECT_TRUE(browser.pages.first().body.contains(signedInPage));
    clock.advance(900);
    ASSERT_TRUE(spinUntil([&] { return signIn.isSettled(); }));
    EXPECT_FALSE(signIn.value().idToken.isEmpty());
}

TEST_F(BrowserSignInTest, ASecondSignInWhileOneWaitsFailsAtOnceAndTheFirstGoesOn)
{
    // The browser notes the address but does not visit it, which keeps the first sign-in waiting
    // with its callback port in use.
    browser.hold = true;
    const Future<AuthTokens> first = start();
    ASSERT_TRUE(spinUntil([&] { return browser.opened.size() == 1; }));

    // Uses the same authenticator, and so the same port, as the sign-in that is still waiting.
    const Future<AuthTokens> second = start();
    ASSERT_TRUE(spinUntil([&] { return second.isSettled(); }));
    const AuthException busy = browserAuthFailureOf(second);
    EXPECT_EQ(busy.message(),
              u"Could not start the sign-in helper. Another sign-in may be in progress — close it and try again."_s);
    EXPECT_EQ(busy.reason(), AuthFailureReason::unauthorized);
    // Still one opened address: the second attempt failed before it reached the browser.
    EXPECT_EQ(browser.opened.size(), 1);

    EXPECT_FALSE(first.isSettled());
    // Lets the held browser go on, to show that the refused attempt did not disturb the first
    // one's callback server.
    browser.visit(browser.opened.first());
    waitForPages(1);
    clock.advance(900);
    ASSERT_TRUE(spinUntil([&] { return first.isSettled(); }));
    EXPECT_FALSE(first.value().idToken.isEmpty());
}

TEST_F(BrowserSignInTest, ACallbackWithAnotherStateGetsAPageButDoesNotEndTheWait)
{
    // The callback comes back with a state that does not belong to this sign-in, and the browser
    // asks for its icon before that. Neither request may end the wait.
    browser.returns = FakeBrowser::Return::wrongState;
    browser.iconFirst = true;
    const Future<AuthTokens> signIn = start();
    waitForPages(2);
    // The icon request is answered with an empty 404, while the foreign callback gets the ordinary
    // failure page.
    EXPECT_EQ(browser.pages.at(0).status, 404);
    EXPECT_TRUE(browser.pages.at(0).body.isEmpty());
    EXPECT_EQ(browser.pages.at(1).status, 200);
    EXPECT_TRUE(browser.pages.at(1).body.contains(failedPage));
    // A full second is longer than the 900 ms pause, so a sign-in that had accepted the foreign
    // callback would be past its pause by now.
    clock.advance(1000);
    EXPECT_FALSE(signIn.isSettled());

    // The real redirect still wins afterwards.
    browser.returns = FakeBrowser::Return::asRedirected;
    browser.iconFirst = false;
    browser.visit(browser.opened.first());
    // Three pages, because the two from the first visit are still in the list.
    waitForPages(3);
    EXPECT_TRUE(browser.pages.at(2).body.contains(signedInPage));
    clock.advance(900);
    ASSERT_TRUE(spinUntil([&] { return signIn.isSettled(); }));
    EXPECT_FALSE(signIn.value().idToken.isEmpty());
}

TEST_F(BrowserSignInTest, NoRedirectWithin300SecondsIsACancelledSignIn)
{
    browser.returns = FakeBrowser::Return::never;
    const Future<AuthTokens> signIn = start();
    // A pending code proves that the browser got as far as the authorization server; what is
    // missing is the redirect to the callback.
    ASSERT_TRUE(spinUntil([&] { return browser.opened.size() == 1 && idp.pendingCodes() == 1; }));
    // 299,999 ms leaves the wait one millisecond short of 300 s, so the two steps together pin the
    // limit exactly.
    clock.advance(299'999);
    EXPECT_FALSE(signIn.isSettled());
    clock.advance(1);
    ASSERT_TRUE(spinUntil([&] { return signIn.isSettled(); }));
    const AuthException timedOut = browserAuthFailureOf(signIn);
    EXPECT_EQ(timedOut.message(), u"Sign-in timed out"_s);
    // A timeout counts as cancelled, the same reason as when the user declines, and not as a
    // refused sign-in.
    EXPECT_EQ(timedOut.reason(), AuthFailureReason::cancelled);
    EXPECT_TRUE(portIsFree(port));
}

TEST_F(BrowserSignInTest, ErrorRedirectsEndTheSignInWithTheFailurePage)
{
    const QList<std::tuple<AuthorizeOutcome, QString, AuthFailureReason>> cases{
        {AuthorizeOutcome::deny, u"Sign-in cancelled"_s, AuthFailureReason::cancelled},
        {AuthorizeOutcome::fail, u"Sign-in failed"_s, AuthFailureReason::unauthorized},
    };
    for (const auto &[outcome, message, reason] : cases) {
        SCOPED_TRACE(message.toStdString());
        // Pages of the previous row would otherwise satisfy the wait below before this row's page
        // has arrived.
        browser.pages.clear();
        idp.setAuthorizeOutcome(outcome);
        const Future<AuthTokens> signIn = start();
        // The clock is never advanced here, so an error redirect must end the sign-in without the
        // 900 ms pause. The page and the result can arrive in either order, hence the wait for
        // both.
        ASSERT_TRUE(spinUntil([&] { return signIn.isSettled() && !browser.pages.isEmpty(); }));
        const AuthException failure = browserAuthFailureOf(signIn);
        EXPECT_EQ(failure.message(), message);
        EXPECT_EQ(failure.reason(), reason);
        EXPECT_TRUE(browser.pages.first().body.contains(failedPage));
        EXPECT_TRUE(portIsFree(port));
    }
}

TEST_F(BrowserSignInTest, FailuresBeforeAndAfterTheBrowser)
{
    FakeHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    // A token endpoint that would be accepted, so in the plain-http case the authorize endpoint is
    // the one thing wrong with the document.
    const QString tokenAt = idpServer.baseUrl().toString() + u"/oauth2/token"_s;
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString message;
        // Tells whether an open was attempted, not whether it worked: the case where the browser
        // cannot be opened still expects one recorded address.
        bool browserOpened;
    };
    const QList<Case> cases{
        {"discovery answers 503",
         [&] { idpServer.on("GET", QString::fromLatin1(FakeAuthServer::discoveryPath), [](const RecordedRequest &) {
                   return reply(503);
               }); },
         u"Could not reach the sign-in service"_s, false},
        {"discovery lacks the token endpoint",
         [&] { idpServer.on("GET", QString::fromLatin1(FakeAuthServer::discoveryPath), [](const RecordedRequest &) {
                   return reply(200, R"({"authorization_endpoint":"https://auth.x.example/authorize"})");
               }); },
         u"Malformed discovery document"_s, false},
        {"discovery names a plain-http endpoint off this machine",
         [&] { idpServer.on("GET", QString::fromLatin1(FakeAuthServer::discoveryPath), [tokenAt](const RecordedRequest &) {
                   return reply(200, R"({"authorization_endpoint":"http://auth.x.example/authorize","token_endpoint":")"
                                         + tokenAt.toUtf8() + "\"}");
               }); },
         u"Malformed discovery document"_s, false},
        {"the browser cannot be opened", [&] { browser.opens = false; }, u"Could not open the browser for sign-in."_s,
         true},
        {"the code exchange is refused",
         [&] { idpServer.on("POST", QString::fromLatin1(FakeAuthServer::tokenPath), [](const RecordedRequest &) {
                   return reply(400, R"({"error":"invalid_grant"})");
               }); },
         u"Sign-in failed"_s, true},
        {"the token answer lacks a refresh token",
         [&] { idpServer.on("POST", QString::fromLatin1(FakeAuthServer::tokenPath), [](const RecordedRequest &) {
                   return reply(200, R"({"id_token":"a.b.c","expires_in":3600})");
               }); },
         u"Malformed token response"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        idpServer.close();
        // Listening on the same port again keeps the discovery address and tokenAt valid for the
        // remaining rows.
        ASSERT_TRUE(idpServer.listen(idpServer.port()));
        // Attaching again brings back the normal routes that the previous row replaced.
        idp.attach(idpServer);
        browser.opens = true;
        browser.opened.clear();
        // Must come after attach(), which would otherwise put the normal route back over the one
        // this row sets.
        c.arrange();
        const Future<AuthTokens> signIn = start();
        bool paused = false;
        ASSERT_TRUE(spinUntil([&] {
            // Rows that fail before the callback never show a page and settle without the clock.
            // The others need the 900 ms pause, which is advanced once, and only when no turns are
            // pending, so that its timer is already running.
            if (!paused && !signIn.isSettled() && !browser.pages.isEmpty() && !hasPendingTurns()) {
                paused = true;
                clock.advance(900);
            }
            return signIn.isSettled();
        }));
        // Emptied for the next row, where a leftover page would make the loop advance the clock
        // before that row's own page exists.
        browser.pages.clear();
        const AuthException failure = browserAuthFailureOf(signIn);
        EXPECT_EQ(failure.message(), c.message);
        EXPECT_EQ(failure.reason(), AuthFailureReason::unauthorized);
        EXPECT_EQ(browser.opened.size(), c.browserOpened ? 1 : 0);
        EXPECT_TRUE(portIsFree(port));
    }
}

TEST_F(BrowserSignInTest, OutsideTheDevBuildPlainHttpEndpointsAreRefused)
{
    // The same fake server works for the fixture's authenticator; the one difference here is that
    // plain http on loopback is not allowed.
    const auto release = makeAuthenticator(false);
    const Future<AuthTokens> signIn = start(std::nullopt, release.get());
    ASSERT_TRUE(spinUntil([&] { return signIn.isSettled(); }));
    EXPECT_EQ(browserAuthFailureOf(signIn).message(), u"Malformed discovery document"_s);
    // The endpoints are refused before anything is opened, so no address was handed to the
    // browser.
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(FakeAuthServer, TheTokenEndpointChecksTheVerifierAndSpendsEachCodeOnce)
{
    FakeAuthServer idp(u"c1"_s);
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    idp.attach(server);
    const QString verifier = createCodeVerifier();
    // Each call obtains a fresh code bound to the challenge of the one verifier above. The fake is
    // called as a plain function, so the listening server takes no part in these exchanges.
    const auto codeFor = [&] {
        RecordedRequest authorize;
        authorize.query = QUrlQuery(u"response_type=code&client_id=c1&redirect_uri=http%3A%2F%2Flocalhost%3A8770%2Fcallback"
                                    "&scope=openid&code_challenge_method=S256&code_challenge="_s
                                    + codeChallengeS256(verifier));
        const auto answer = idp.authorize(authorize);
        EXPECT_EQ(answer.status, 302);
        // The code travels in the redirect address, which the fake puts in its first header.
        const QUrl location(QString::fromLatin1(answer.headers.first().second));
        return QUrlQuery(location).queryItemValue(u"code"_s);
    };
    const auto exchange = [&](const QString &code, const QString &withVerifier) {
        RecordedRequest token;
        token.headers.insert("content-type", "application/x-www-form-urlencoded");
        // Client id and redirect address repeat those of the authorize request, so the verifier
        // and the code are what decides the outcome.
        token.body = "grant_type=authorization_code&client_id=c1&redirect_uri=http%3A%2F%2Flocalhost%3A8770%2Fcallback&code="
            + code.toLatin1() + "&code_verifier=" + withVerifier.toLatin1();
        return idp.token(token).status;
    };

    const QString stolen = codeFor();
    // A wrong verifier is refused and also uses up the code: the retry below has the right
    // verifier and still gets 400.
    EXPECT_EQ(exchange(stolen, createCodeVerifier()), 400);
    EXPECT_EQ(idp.lastTokenError(), u"invalid_grant"_s);
    EXPECT_EQ(exchange(stolen, verifier), 400);
    // A new code with the matching verifier succeeds, so the refusals above were not caused by the
    // form itself.
    EXPECT_EQ(exchange(codeFor(), verifier), 200);
    // Of three exchanges one issued tokens; the refused ones must not count.
    EXPECT_EQ(idp.tokensIssued(), 1);
}
