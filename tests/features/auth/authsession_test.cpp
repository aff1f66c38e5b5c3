// The session at start, its renewals and its sign-outs.
#include "core/network/clients/clientsteps.h"
#include "domain/session/betaaccessdenial.h"

#include "auth/sessionfixture.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Serves as the service's answer and, called again, as the expected value. That works because the
// same arguments yield an equal set, so tests can compare against a fresh call instead of keeping
// the answer.
AuthTokens renewedSet(const SessionFixture &f, const QString &refreshToken = {})
{
    return f.expiringIn(3600, u"renewed"_s, refreshToken);
}

// Gives an empty string when nobody is signed in, so comparing it with a real token also checks
// that there is a session.
QString idTokenOf(const AuthState &state)
{
    const Authenticated *session = asAuthenticated(state);
    return session ? session->idToken : QString();
}

} // namespace

// Each case starts a new session from a prepared store and checks three things: whether it is
// signed in, how many renewals that took, and that unusable data ends in a plain signed-out state
// and not in an error.
TEST(SessionRestore, FromWhatIsStored)
{
    struct Case {
        const char *name;
        QHash<QString, QString> stored;
        bool signedIn;
        int refreshes;
    };
    const QString token = jwtFor(u"ana"_s, u"ana@example.com"_s);
    // Two minutes are left at the start, which is outside the last minute, so the complete set is
    // used without a renewal.
    const QString inTwoMinutes = u"2024-01-01T00:02:00Z"_s; // the virtual clock starts at midnight UTC
    const QHash<QString, QString> complete{{u"korvo_id_token"_s, token},
                                           {u"korvo_refresh_token"_s, u"r"_s},
                                           {u"korvo_token_expiry"_s, inTwoMinutes}};
    // This helper and the next work on a copy, so `complete` stays whole for the other cases.
    auto without = [&](const QString &key) {
        auto values = complete;
        values.remove(key);
        return values;
    };
    auto with = [&](const QString &key, const QString &value) {
        auto values = complete;
        values.insert(key, value);
        return values;
    };
    // Apart from the empty store, each case is the complete set or differs from it in one value.
    // The zone-less expiry is 00:02 UTC turned into local time and written without an offset, so
    // it names the same moment in whatever zone the test runs. With 30 s left the set is still
    // accepted but renewed once.
    const std::vector<Case> cases{
        {"nothing stored", {}, false, 0},
        {"usable set, no access token", complete, true, 0},
        {"expiry is no date", with(u"korvo_token_expiry"_s, u"soon"_s), false, 0},
        {"no refresh token", without(u"korvo_refresh_token"_s), false, 0},
        {"no expiry", without(u"korvo_token_expiry"_s), false, 0},
        {"zone-less expiry in local time", with(u"korvo_token_expiry"_s,
                                                QDateTime(QDate(2024, 1, 1), QTime(0, 2), Qt::UTC)
                                                    .toLocalTime()
                                                    .toString(Qt::ISODate)),
         true, 0},
        {"expires in 30 s", with(u"korvo_token_expiry"_s, u"2024-01-01T00:00:30Z"_s), true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new store and fixture for each case, filled before start() reads it, so nothing
        // carries over from the case before.
        auto secure = std::make_shared<MemorySecureStore>();
        secure->values = c.stored;
        SessionFixture f(secure);
        f.service->onRefresh = [&](const QString &) { return renewedSet(f); };
        f.start();
        // Even a set that cannot be used has to end in a value; bad stored data must not leave the
        // session in an error.
        ASSERT_TRUE(f.value().hasValue());
        EXPECT_EQ(isAuthenticated(f.state()), c.signedIn);
        if (!c.signedIn) {
            EXPECT_EQ(f.state(), AuthState(Unauthenticated{false}));
        }
        EXPECT_EQ(f.service->refreshCalls, c.refreshes);
        EXPECT_TRUE(f.bff->calls.isEmpty()) << "no passkey sign-in on this platform";
        // Holds for the signed-out cases too: the method says how the session came to its state,
        // not whether someone is signed in.
        EXPECT_EQ(f.session().lastSignInMethod(), SignInMethod::restored);
    }
}

TEST(SessionRestore, RenewsANearlyExpiredSetAndStoresTheAnswer)
{
    SessionFixture f;
    // Checks inside the handler that the renewal is made with the refresh token from the stored
    // set.
    f.service->onRefresh = [&](const QString &used) {
        EXPECT_EQ(used, u"refresh-first"_s);
        return renewedSet(f);
    };
    // 30 s left is inside the last minute, so the renewal happens during the start.
    f.startSignedIn(30);
    EXPECT_EQ(idTokenOf(f.state()), renewedSet(f).idToken);
    EXPECT_EQ(f.stored(), renewedSet(f));
    EXPECT_EQ(asAuthenticated(f.state())->sub, u"ana"_s);
    EXPECT_EQ(asAuthenticated(f.state())->email, u"ana@example.com"_s);
}

// The reason in the exception decides: refreshFailed means the service said no, so the stored set
// goes; unreachable says nothing about the set, so the session starts from it and renews when a
// connection returns.
TEST(SessionRestore, ARefusedRenewalClearsTheSetAnUnreachableOneKeepsIt)
{
    {
        SessionFixture f;
        f.service->onRefresh = [](const QString &) -> AuthTokens {
            throw AuthException(u"Refresh Token has expired"_s, AuthFailureReason::refreshFailed);
        };
        f.startSignedIn(30);
        EXPECT_EQ(f.state(), AuthState(Unauthenticated{false}));
        EXPECT_EQ(f.stored(), std::nullopt);
    }
    {
        SessionFixture f;
        // Offline before the start, so that going to wifi later is a real change the session can
        // react to.
        f.connectivity->change({ConnectivityResult::none});
        // Captured by reference, so flipping it changes the handler's answer without installing
        // another one.
        bool reachable = false;
        f.service->onRefresh = [&](const QString &) -> AuthTokens {
            if (!reachable)
                throw AuthException(u"Could not reach the sign-in service (timeout)"_s, AuthFailureReason::unreachable);
            return renewedSet(f);
        };
        const AuthTokens stale = f.expiringIn(30, u"first"_s);
        f.startSignedIn(30);
        EXPECT_EQ(idTokenOf(f.state()), stale.idToken) << "starts signed in from the stored set";
        EXPECT_EQ(f.stored(), stale);

        // Set before the connection changes, because that change is what sets off the renewal.
        reachable = true;
        f.connectivity->change({ConnectivityResult::wifi});
        f.settle();
        EXPECT_EQ(idTokenOf(f.state()), renewedSet(f).idToken) << "renewed once the connection is back";
        EXPECT_EQ(f.stored(), renewedSet(f));
    }
}

TEST(SessionRestore, AConnectionBackToARefusalSignsOut)
{
    SessionFixture f;
    f.connectivity->change({ConnectivityResult::none});
    f.service->onRefresh = [](const QString &) -> AuthTokens {
        // A NetworkException counts as unreachable as well, so the session starts signed in
        // although its renewal failed.
        throw NetworkException(u"Host unreachable"_s);
    };
    f.startSignedIn(30);
    ASSERT_TRUE(isAuthenticated(f.state()));
    // The refusing handler has to be in place before the connection returns, as the renewal
    // follows from that.
    f.service->onRefresh = [](const QString &) -> AuthTokens {
        throw AuthException(u"Refresh Token has been revoked"_s, AuthFailureReason::refreshFailed);
    };
    f.connectivity->change({ConnectivityResult::ethernet});
    f.settle();
    // A session that was running ends with the reason expired. A refusal during the start, as in
    // the test above, gives no reason.
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{false, AuthFailureReason::expired}));
    EXPECT_EQ(f.stored(), std::nullopt);
}

// Moves the clock across the one-minute mark: 120 - 59 = 61 s left returns the token at hand
// without a call, and 61 - 2 = 59 s left renews first.
TEST(TokenAccess, RenewsOnlyWithinTheLastMinute)
{
    SessionFixture f;
    f.service->onRefresh = [&](const QString &) { return renewedSet(f); };
    f.startSignedIn(120);
    const QString first = idTokenOf(f.state());

    f.clock.advance(59'000); // 61 s left
    EXPECT_EQ(f.finish(f.session().getIdToken()), first);
    EXPECT_EQ(f.service->refreshCalls, 0);

    f.clock.advance(2'000); // 59 s left
    const QString renewed = f.finish(f.session().getIdToken());
    EXPECT_EQ(f.service->refreshCalls, 1);
    EXPECT_EQ(renewed, renewedSet(f).idToken);
    EXPECT_EQ(idTokenOf(f.state()), renewed) << "the state is set before the token is returned";
}

// One caller needs a renewal because the token is nearly out, the other demands one. Both have to
// wait for a single call to the service and receive the same new token.
TEST(TokenAccess, CallersDuringARenewalShareIt)
{
    SessionFixture f;
    // Makes the service wait at refreshGate, which keeps the renewal open long enough for the
    // second caller to join it.
    f.service->holdRefresh = true;
    f.service->onRefresh = [&](const QString &) { return renewedSet(f); };
    f.startSignedIn(30 + 120); // no renewal at start
    // 150 - 120 = 30 s are left, so the plain getIdToken() below needs a renewal too.
    f.clock.advance(120'000);

    const auto a = Future<QString>::fromTask(f.session().getIdToken());
    const auto b = Future<QString>::fromTask(f.session().forceRefresh());
    f.settle();
    // Still waiting at the gate; had the old token been handed out, this would be settled already.
    EXPECT_FALSE(a.isSettled());
    f.service->refreshGate.release();
    f.settle();
    EXPECT_EQ(f.service->refreshCalls, 1);
    EXPECT_EQ(a.value(), renewedSet(f).idToken);
    EXPECT_EQ(b.value(), renewedSet(f).idToken);
}

TEST(TokenAccess, ARenewalWithoutRefreshTokenKeepsTheOldOne)
{
    SessionFixture f;
    f.service->onRefresh = [&](const QString &) {
        AuthTokens answer = renewedSet(f);
        // An answer without a refresh token must not wipe the one in use, or the next renewal
        // would have nothing to present. The checks below look at state and storage, since both
        // take the new id token and keep refresh-first.
        answer.refreshToken.clear();
        return answer;
    };
    f.startSignedIn(600);
    f.finish(f.session().forceRefresh());
    EXPECT_EQ(asAuthenticated(f.state())->refreshToken, u"refresh-first"_s);
    ASSERT_TRUE(f.stored());
    EXPECT_EQ(f.stored()->refreshToken, u"refresh-first"_s);
    EXPECT_EQ(f.stored()->idToken, renewedSet(f).idToken);
}

// The same kind of refusal that clears the set at start leaves it alone here: with 600 s left the
// current token still serves, so the caller gets the exception while state and storage stay.
TEST(TokenAccess, AFailedRenewalGoesToTheCallerAndKeepsTheSession)
{
    SessionFixture f;
    f.service->onRefresh = [](const QString &) -> AuthTokens {
        throw AuthException(u"Token refresh failed"_s, AuthFailureReason::refreshFailed);
    };
    f.startSignedIn(600);
    const AuthState before = f.state();
    EXPECT_THROW(f.finish(f.session().forceRefresh()), AuthException);
    EXPECT_EQ(f.state(), before);
    EXPECT_TRUE(f.stored());
}

TEST(TokenAccess, RefusedWithoutASession)
{
    SessionFixture f;
    f.start();
    // Caught by hand and not with EXPECT_THROW, so that the message and the reason can be checked.
    try {
        f.finish(f.session().getIdToken());
        FAIL() << "no token without a session";
    } catch (const AuthException &e) {
        EXPECT_EQ(e.message(), u"Not authenticated"_s);
        EXPECT_EQ(e.reason(), AuthFailureReason::unauthenticated);
    }
    EXPECT_THROW(f.finish(f.session().forceRefresh()), AuthException);
}

TEST(TokenAccess, TheClientsControllerFollowsTheSessionWithoutBeingRemade)
{
    SessionFixture f;
    f.start();
    // As an HTTP client holds it: watched for as long as the client lives.
    auto client = f.container->listen(authTokenControllerProvider, [](const std::shared_ptr<AuthTokenController> &) {});
    // Fetched while signed out and kept through login and logout; the later checks ask this same
    // object, as a long-lived client would.
    const std::shared_ptr<AuthTokenController> controller = f.container->read(authTokenControllerProvider);
    EXPECT_THROW(f.finish(controller->getIdToken()), AuthException);

    f.service->onLogin = [&](const QString &, const QString &) -> PasswordLoginResult {
        return PasswordLoginSuccess{f.expiringIn(3600, u"login"_s)};
    };
    f.finish(f.session().loginWithPassword(u"ana@example.com"_s, u"pw"_s));
    // Compares pointers: the login must not have replaced the controller, or clients would go on
    // using an outdated one.
    EXPECT_EQ(f.container->read(authTokenControllerProvider), controller);
    EXPECT_EQ(f.finish(controller->getIdToken()), idTokenOf(f.state()));

    f.finish(controller->forceLogout());
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{false, AuthFailureReason::expired}));
    // With no session left there is nothing to expire, so the second call leaves the state without
    // a reason.
    f.finish(controller->forceLogout());
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{false})) << "nothing expired a second time";
}

// The first block is the user's own logout, the second a forced one. Both clear the stored set and
// the demo flag; only the first calls the identity provider, marks the state as explicit and drops
// the beta denial.
TEST(SignOut, ExplicitOnlyForTheUsersOwn)
{
    const BetaAccessDenial denial{u"No beta"_s, u"https://app.example.com"_s};
    {
        SessionFixture f;
        // The provider's refusal must not keep the user signed in, so everything local is still
        // cleared.
        f.service->failSignOut = true;
        f.startSignedIn(600);
        // The demo flag and the denial are set first, so that the checks can tell cleared from
        // never set.
        f.container->read(demoSessionProvider.notifier()).set(true);
        f.container->read(betaAccessDenialProvider.notifier()).deny(denial);
        f.finish(f.session().logout());
        EXPECT_EQ(f.state(), AuthState(Unauthenticated{true})) << "even when the identity provider refuses";
        EXPECT_EQ(f.service->signOutCalls, 1);
        EXPECT_EQ(f.stored(), std::nullopt);
        EXPECT_FALSE(f.demoFlag());
        EXPECT_EQ(f.container->read(betaAccessDenialProvider), std::nullopt);
    }
    {
        SessionFixture f;
        f.startSignedIn(600);
        f.container->read(demoSessionProvider.notifier()).set(true);
        f.container->read(betaAccessDenialProvider.notifier()).deny(denial);
        f.finish(f.session().forceLogout());
        EXPECT_EQ(f.state(), AuthState(Unauthenticated{false, AuthFailureReason::expired}));
        EXPECT_EQ(f.service->signOutCalls, 0);
        EXPECT_EQ(f.stored(), std::nullopt);
        EXPECT_FALSE(f.demoFlag());
        EXPECT_EQ(f.container->read(betaAccessDenialProvider), denial) << "the denial stays";
    }
}

TEST(SignOut, AFailedClearLeavesTheSession)
{
    SessionFixture f;
    f.startSignedIn(600);
    const AuthState before = f.state();
    // Switched on after the sign-in, so that the clearing during logout is what meets the failure.
    f.secure->mode = MemorySecureStore::Mode::Fail;
    EXPECT_THROW(f.finish(f.session().logout()), SecureStoreError);
    // The state stays as it was when the clear fails. Otherwise the user would look signed out
    // while the set left in storage could sign them in at the next start.
    EXPECT_EQ(f.state(), before);
}

// The logout runs to its end while a renewal is held at the gate. When the answer arrives, it must
// neither sign the user in again nor be stored, and the waiting caller gets an error in place of a
// token.
TEST(SignOut, ARenewalThatOutlivesASignOutIsDropped)
{
    SessionFixture f;
    f.service->holdRefresh = true;
    f.service->onRefresh = [&](const QString &) { return renewedSet(f); };
    f.startSignedIn(600);
    const auto renewal = Future<QString>::fromTask(f.session().forceRefresh());
    f.settle();
    // Makes sure that the renewal has reached the service before the logout; otherwise the test
    // would not cover the overlap.
    ASSERT_EQ(f.service->refreshCalls, 1);
    f.finish(f.session().logout());
    f.service->refreshGate.release();
    f.settle();
    EXPECT_TRUE(renewal.hasError());
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{true}));
    EXPECT_EQ(f.stored(), std::nullopt) << "the renewed set does not come back into storage";
}
