// The sign-in flows of the session notifier against a fake identity provider
// and a fake sign-in backend.
#include "auth/sessionfixture.h"
#include "domain/session/signinkeeping.h"
#include "features/auth/ui/loginstatus.h"
#include "features/auth/ui/logintexts.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QStandardPaths>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The first member stays null because these tests only read the email back. The email is the one
// the fake service received, so a challenge also shows what the session passed on.
CognitoNewPasswordChallenge challengeFor(const QString &email)
{
    return CognitoNewPasswordChallenge{nullptr, email};
}

// Carries the unauthorized reason and a message that the tests expect to find again, word for
// word, in the failure of the session.
AuthException refused(const QString &message)
{
    return AuthException(message, AuthFailureReason::unauthorized);
}

// A fixture that has started signed out, with a sign-in that succeeds.
struct SignedOut : SessionFixture {
    // The handler goes in before start(), so a sign-in works from the first moment. It captures
    // this fixture, and a test that needs another outcome assigns its own onLogin after
    // construction.
    SignedOut()
    {
        service->onLogin = [this](const QString &, const QString &) -> PasswordLoginResult {
            return PasswordLoginSuccess{expiringIn(3600, u"login"_s)};
        };
        start();
    }
};

} // namespace

TEST(PasswordSignIn, SignsInWithANormalisedEmailAndStoresTheSet)
{
    SignedOut f;
    // Set before the sign-in, because the demo flag checked below follows from the backend's
    // answer once the user is signed in.
    f.bff->meDemo = true;
    f.finish(f.session().loginWithPassword(u"  Ana@Example.COM "_s, u" Pass word "_s));
    EXPECT_EQ(f.service->loginEmails, QStringList{u"ana@example.com"_s});
    ASSERT_TRUE(isAuthenticated(f.state()));
    EXPECT_EQ(f.stored(), f.expiringIn(3600, u"login"_s));
    EXPECT_EQ(f.session().lastSignInMethod(), SignInMethod::password);
    EXPECT_TRUE(f.demoFlag()) << "the backend's demo answer after sign-in";

    // Renewals keep the method.
    f.service->onRefresh = [&](const QString &) { return f.expiringIn(3600, u"renewed"_s); };
    f.finish(f.session().forceRefresh());
    EXPECT_EQ(f.session().lastSignInMethod(), SignInMethod::password);
}

// A refused password is an ordinary outcome: the service's own message becomes the error, nothing
// goes to the reporter and no tokens are stored.
TEST(PasswordSignIn, AFailureBecomesTheErrorStateUnreported)
{
    SignedOut f;
    f.service->onLogin = [](const QString &, const QString &) -> PasswordLoginResult {
        throw refused(u"Incorrect username or password."_s);
    };
    f.finish(f.session().loginWithPassword(u"ana@example.com"_s, u"wrong"_s));
    EXPECT_EQ(f.failure(), u"Incorrect username or password."_s);
    // The signed-out value held before the attempt is not carried along beside the error.
    EXPECT_FALSE(f.value().hasValue());
    EXPECT_TRUE(f.reporter.contexts().isEmpty());
    EXPECT_EQ(f.stored(), std::nullopt);
}

// Walks one challenge through its life: none pending, raised by a sign-in with a temporary
// password, kept over a refused password, and dropped once a password is accepted.
TEST(NewPassword, ChallengeKeptUntilAPasswordIsAccepted)
{
    SignedOut f;
    f.finish(f.session().completeNewPassword(u"ignored"_s));
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{false})) << "nothing happens without a challenge";

    f.service->onLogin = [](const QString &email, const QString &) -> PasswordLoginResult {
        return PasswordLoginNewPasswordRequired{challengeFor(email)};
    };
    f.finish(f.session().loginWithPassword(u"New@Example.com"_s, u"temporary"_s));
    EXPECT_EQ(f.state(), AuthState(NewPasswordRequired{}));
    ASSERT_TRUE(f.session().pendingChallenge());
    EXPECT_EQ(f.session().pendingChallenge()->email, u"new@example.com"_s);

    // The refusal puts the session in the error state, but the challenge must outlive it.
    // Otherwise the next completeNewPassword would do nothing, as in the first call above.
    f.service->onNewPassword = [](const QString &) -> AuthTokens {
        throw refused(u"Password does not conform to policy"_s);
    };
    f.finish(f.session().completeNewPassword(u"weak"_s));
    EXPECT_EQ(f.failure(), u"Password does not conform to policy"_s);
    EXPECT_TRUE(f.session().pendingChallenge()) << "another password may be tried";

    f.service->onNewPassword = [&](const QString &) { return f.expiringIn(3600, u"new"_s); };
    f.finish(f.session().completeNewPassword(u"Strong-enough-1"_s));
    EXPECT_TRUE(isAuthenticated(f.state()));
    EXPECT_FALSE(f.session().pendingChallenge());
    EXPECT_EQ(f.stored(), f.expiringIn(3600, u"new"_s));
    EXPECT_EQ(f.session().lastSignInMethod(), SignInMethod::password);
}

// A reset confirms the code first and then signs in with the new password. Each row fixes how
// those two steps turn out and whether a session existed before, then checks the result, the final
// state and the reports.
TEST(PasswordReset, ResultsAndWhatTheSessionBecomes)
{
    struct Case {
        const char *name;
        // What the fake service answers to the confirmation, as opposed to expected, which is what
        // resetPassword returns to its caller. They differ when the confirmation succeeds but the
        // sign-in after it fails: ok becomes passwordSet.
        PasswordResetResult confirmed;
        bool signInWorks;
        bool startSignedIn;
        PasswordResetResult expected;
        bool endsSignedIn;
        // Contexts the reporter must have received, in order. A wrong code or a password against
        // policy reports nothing; a failed sign-in after an accepted reset reports "password
        // reset".
        QStringList reports;
    };
    // The wrong-code and policy rows leave the sign-in working on purpose: if the flow went on to
    // sign in after a refused confirmation, the final state would show the new session and the row
    // would fail.
    const std::vector<Case> cases{
        {"accepted and signed in", PasswordResetResult::ok, true, false, PasswordResetResult::ok, true, {}},
        {"wrong code, signed out", PasswordResetResult::codeInvalid, true, false, PasswordResetResult::codeInvalid,
         false, {}},
        {"policy, session put back", PasswordResetResult::passwordPolicy, true, true,
         PasswordResetResult::passwordPolicy, true, {}},
        {"accepted, sign-in fails", PasswordResetResult::ok, false, false, PasswordResetResult::passwordSet, false,
         {u"password reset"_s}},
        {"accepted, sign-in fails, session put back", PasswordResetResult::ok, false, true,
         PasswordResetResult::passwordSet, true, {u"password reset"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f;
        if (c.startSignedIn)
            f.startSignedIn(3600, u"before"_s);
        else
            f.start();
        // Taken after the start, so that a session put back can be compared as a whole and not
        // just as signed in.
        const AuthState before = f.state();
        // Turned on beforehand so that the last check of the loop means something: the flag has to
        // be off after every row, including those where the reset is refused.
        f.container->read(demoSessionProvider.notifier()).set(true);
        f.service->onReset = [&] { return c.confirmed; };
        f.service->onLogin = [&](const QString &, const QString &) -> PasswordLoginResult {
            if (!c.signInWorks)
                throw refused(u"Incorrect username or password."_s);
            return PasswordLoginSuccess{f.expiringIn(3600, u"reset"_s)};
        };
        const PasswordResetResult result =
            f.finish(f.session().resetPassword(u" Ana@Example.com"_s, u"123456"_s, u"New-password-1"_s));
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(f.service->resetEmails, QStringList{u"ana@example.com"_s});
        EXPECT_EQ(isAuthenticated(f.state()), c.endsSignedIn);
        // After ok the state holds the new "reset" tokens, so there is no earlier state to compare
        // with. Any other result must end exactly where the row began: the "before" session, or
        // plainly signed out.
        if (c.expected != PasswordResetResult::ok) {
            EXPECT_EQ(f.state(), c.startSignedIn ? before : AuthState(Unauthenticated{false}));
        }
        EXPECT_EQ(f.reporter.contexts(), c.reports);
        EXPECT_FALSE(f.demoFlag());
    }
}

// When the backend has set the password, completeInvite goes on to an ordinary password sign-in
// and its success turns passwordSet into ok for the caller.
TEST(Invitation, APasswordSetByTheBackendStillSignsIn)
{
    SignedOut f;
    f.bff->invite = InviteResult::passwordSet;
    EXPECT_EQ(f.finish(f.session().completeInvite(u"Bo@Example.com"_s, u"tok"_s, u"pw"_s)), InviteResult::ok);
    // Only the first call is compared, since the sign-in that follows may add calls of its own. It
    // also shows the invited address being lower-cased.
    EXPECT_EQ(f.bff->calls.first(), u"invite bo@example.com"_s);
    EXPECT_TRUE(isAuthenticated(f.state()));

    SignedOut g;
    g.bff->invite = InviteResult::inviteInvalid;
    EXPECT_EQ(g.finish(g.session().completeInvite(u"bo@example.com"_s, u"old"_s, u"pw"_s)),
              InviteResult::inviteInvalid);
    EXPECT_EQ(g.state(), AuthState(Unauthenticated{false}));
    // An invalid invitation ends the flow before the identity provider is asked, even though the
    // fixture's sign-in would have succeeded.
    EXPECT_TRUE(g.service->loginEmails.isEmpty());
}

// The demo account's email and password come from the backend. Without them the flow fails before
// reaching the service; with them it runs as a password sign-in, email normalised as usual, and
// turns the demo flag on.
TEST(DemoSignIn, NeedsTheBackendsCredentialAndEndsWithTheFlagOn)
{
    SignedOut f;
    f.finish(f.session().loginDemo());
    EXPECT_EQ(f.failure(), u"Demo sign-in failed"_s);
    EXPECT_FALSE(f.demoFlag());
    EXPECT_TRUE(f.service->loginEmails.isEmpty());

    f.bff->demoCredential = DemoCredential{u"Demo@Example.com"_s, u"demo-pass"_s};
    f.finish(f.session().loginDemo());
    EXPECT_TRUE(isAuthenticated(f.state()));
    EXPECT_EQ(f.service->loginEmails, QStringList{u"demo@example.com"_s});
    EXPECT_TRUE(f.demoFlag());
}

// The line on the sign-in screen is chosen by the failure's reason, so an unreachable backend is
// told apart from a demo that is not on offer.
TEST(DemoSignIn, AnUnreachableBackendKeepsItsReasonOnTheSignInScreen)
{
    SignedOut f;
    f.bff->demoCredentialFailure = AuthException(u"Could not reach the backend (refused)"_s, AuthFailureReason::unreachable);
    f.finish(f.session().loginDemo());
    EXPECT_EQ(auth::signInFailureLine(f.value(), true, false), auth::texts::unreachable);
    EXPECT_FALSE(f.demoFlag());

    // Back online without a credential: the demo's own line.
    f.bff->demoCredentialFailure.reset();
    // With the failure gone there is still no demoCredential, so this second attempt gets an
    // answer but nothing to sign in with.
    f.finish(f.session().loginDemo());
    EXPECT_EQ(auth::signInFailureLine(f.value(), true, false), auth::texts::demoFailed);
}

// Starts from a failed sign-in so that an error is showing. A reset request the backend does not
// accept leaves that error in place; an accepted one replaces it with the plain signed-out state.
TEST(ResetLink, AnAcceptedRequestClearsAShownError)
{
    SignedOut f;
    f.service->onLogin = [](const QString &, const QString &) -> PasswordLoginResult {
        throw AuthException(u"Password reset required for the user"_s, AuthFailureReason::passwordResetRequired);
    };
    f.finish(f.session().loginWithPassword(u"ana@example.com"_s, u"old"_s));
    ASSERT_TRUE(f.value().hasError());

    f.bff->forgotAccepted = false;
    EXPECT_FALSE(f.finish(f.session().sendPasswordResetLink(u" ANA@example.com"_s)));
    EXPECT_TRUE(f.value().hasError());
    f.bff->forgotAccepted = true;
    EXPECT_TRUE(f.finish(f.session().sendPasswordResetLink(u"ana@example.com"_s)));
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{false}));
    EXPECT_EQ(f.bff->calls.first(), u"forgot ana@example.com"_s);
}

// Unlike a refused password, a failed browser sign-in is reported, under the context "login", and
// that holds for a cancelled one too.
TEST(BrowserSignIn, ReportedFailureOrASessionMarkedIdp)
{
    SignedOut f;
    // Set on before both attempts, so a flow that cleared the flag would be noticed at the end.
    f.container->read(demoSessionProvider.notifier()).set(true);
    f.service->onIdp = []() -> AuthTokens {
        throw AuthException(u"Sign-in cancelled"_s, AuthFailureReason::cancelled);
    };
    f.finish(f.session().loginWithIdp(u"Acme"_s, QString()));
    EXPECT_EQ(f.failure(), u"Sign-in cancelled"_s);
    EXPECT_EQ(f.reporter.contexts(), QStringList{u"login"_s});

    f.service->onIdp = [&] { return f.expiringIn(3600, u"idp"_s); };
    f.finish(f.session().loginWithIdp(u"Acme"_s, u"ana@acme.com"_s));
    EXPECT_TRUE(isAuthenticated(f.state()));
    EXPECT_EQ(f.session().lastSignInMethod(), SignInMethod::idp);
    EXPECT_EQ(f.stored(), f.expiringIn(3600, u"idp"_s));
    EXPECT_TRUE(f.demoFlag()) << "the browser sign-in leaves the demo flag alone";
    // The password sign-in takes the flag from the backend's answer; here the backend is not asked
    // at all, which is why the flag keeps its value.
    EXPECT_FALSE(f.bff->calls.contains(u"me"_s));
}

// The options are fetched before the authenticator is prompted, so they are the one backend call
// made. The prompt then fails, no login is sent, and the failure is reported.
TEST(PasskeySignIn, TheUnavailableBridgeFailsAtThePrompt)
{
    SignedOut f;
    f.finish(f.session().loginWithPasskey());
    EXPECT_EQ(f.bff->calls, QStringList{u"passkey options"_s});
    EXPECT_EQ(f.reporter.contexts(), QStringList{u"passkey login"_s});
    EXPECT_EQ(f.failure(), u"Passkey sign-in failed"_s);
}

// An account that also needs a code gets a session string from the first step. It must be kept
// until a code is accepted, because each try at a code belongs to that same session.
TEST(PasskeySignIn, ACodeStepThatSurvivesAWrongCode)
{
    SessionFixture f(std::make_shared<MemorySecureStore>(), readyPasskeyBridge());
    f.start();
    f.bff->passkeyAnswers = {PasskeyLoginTotpRequired{u"totp-session"_s}};
    f.finish(f.session().loginWithPasskey());
    EXPECT_EQ(f.state(), AuthState(PasskeyTotpRequired{}));
    EXPECT_EQ(f.session().totpSession(), u"totp-session"_s);

    // Answers are used up in order, one for each code sent: the first code is refused, the second
    // brings the tokens.
    f.bff->totpAnswers = {PasskeyLoginFailed{u"code_invalid"_s, false},
                          PasskeyLoginTokens{f.expiringIn(3600, u"passkey"_s)}};
    f.finish(f.session().completePasskeyTotp(u"000000"_s));
    EXPECT_EQ(f.failure(), u"Code not accepted"_s);
    EXPECT_EQ(f.session().totpSession(), u"totp-session"_s);

    // The code is trimmed before it is sent, so " 123456 " is recorded as "123456".
    f.finish(f.session().completePasskeyTotp(u" 123456 "_s));
    EXPECT_EQ(f.bff->totpCodes, (QStringList{u"000000"_s, u"123456"_s}));
    EXPECT_TRUE(isAuthenticated(f.state()));
    EXPECT_EQ(f.session().lastSignInMethod(), SignInMethod::passkey);
    EXPECT_FALSE(f.session().totpSession());
    EXPECT_EQ(f.stored(), f.expiringIn(3600, u"passkey"_s));
}

TEST(PasskeySignIn, CancellingTheCodeStepSignsOut)
{
    SessionFixture f(std::make_shared<MemorySecureStore>(), readyPasskeyBridge());
    f.start();
    f.bff->passkeyAnswers = {PasskeyLoginTotpRequired{u"totp-session"_s}};
    f.finish(f.session().loginWithPasskey());
    // Cancelling takes effect at once, with no task to wait for. It also drops the pending code
    // step, so the code entered afterwards is never sent to the backend.
    f.session().cancelPasskeyTotp();
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{false}));
    f.finish(f.session().completePasskeyTotp(u"123456"_s));
    EXPECT_EQ(f.state(), AuthState(Unauthenticated{false}));
    EXPECT_TRUE(f.bff->totpCodes.isEmpty());
}

// Covers refusals at both steps, fetching the options and logging in. Being rate-limited or
// switched off gets its own message and no report; only the unexplained refusal is reported.
TEST(PasskeySignIn, RefusalsKeepTheirOwnMessage)
{
    struct Case {
        const char *name;
        PasskeyOptionsResult options;
        // Empty in the rows where the options already fail, since the login step is not reached
        // there and needs no scripted answer.
        std::optional<PasskeyLoginResult> answer;
        QString message;
        bool reported;
    };
    const std::vector<Case> cases{
        {"options rate-limited", PasskeyOptionsFailed{true}, std::nullopt, u"Too many passkey sign-ins"_s, false},
        {"options refused", PasskeyOptionsFailed{false}, std::nullopt, u"Passkey sign-in failed"_s, true},
        {"login off", PasskeyOptionsOk{u"c"_s, {}}, PasskeyLoginFailed{u"passkey_login_disabled"_s, false},
         u"Passkey sign-in is off for this account"_s, false},
        {"login rate-limited", PasskeyOptionsOk{u"c"_s, {}}, PasskeyLoginFailed{u"too_many_attempts"_s, true},
         u"Too many passkey sign-ins"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(std::make_shared<MemorySecureStore>(), readyPasskeyBridge());
        f.start();
        f.bff->options = c.options;
        if (c.answer)
            f.bff->passkeyAnswers = {*c.answer};
        f.finish(f.session().loginWithPasskey());
        EXPECT_EQ(f.failure(), c.message);
        EXPECT_EQ(f.reporter.contexts().contains(u"passkey login"_s), c.reported);
    }
}

// The authenticator is ready in both rounds, so the stored preference alone decides: with false
// the scripted tokens stay unused and the app starts signed out.
TEST(PasskeySignIn, AtStartOnlyWithAnAuthenticatorAndTheWish)
{
    for (const bool preferred : {false, true}) {
        SCOPED_TRACE(preferred);
        SessionFixture f(std::make_shared<MemorySecureStore>(), readyPasskeyBridge());
        f.bff->passkeyAnswers = {PasskeyLoginTokens{f.expiringIn(3600, u"cold"_s)}};
        // The preference has to be written before start(), which is when it is consulted.
        f.finish(f.passkeyPreference->write(preferred));
        f.start();
        EXPECT_EQ(isAuthenticated(f.state()), preferred);
        EXPECT_EQ(f.bff->calls.contains(u"passkey login"_s), preferred);
        if (preferred) {
            EXPECT_EQ(f.session().lastSignInMethod(), SignInMethod::passkey);
        }
    }
}

// Two sign-ins overlap and the one started last must win everywhere: in the state, in the store
// and in the demo flag.
TEST(SignInOrder, ANewerSignInOvertakesARunningOne)
{
    SignedOut f;
    f.bff->demoCredential = DemoCredential{u"demo@example.com"_s, u"demo"_s};
    // The email serves as the label of the tokens, so the checks below can tell whose sign-in
    // produced the session.
    f.service->onLogin = [&](const QString &email, const QString &) -> PasswordLoginResult {
        return PasswordLoginSuccess{f.expiringIn(3600, email)};
    };
    // The demo sign-in still waits for its credential when the user signs in.
    QCoro::Task<> demo = f.session().loginDemo();
    f.finish(f.session().loginWithPassword(u"ana@example.com"_s, u"pw"_s));
    // The overtaken task is still run to its end, so that anything it did late would show. With
    // its credential in hand it must stop before calling the service, and must not turn on the
    // demo flag.
    f.finish(std::move(demo));

    EXPECT_EQ(f.service->loginEmails, QStringList{u"ana@example.com"_s}) << "the overtaken flow stops";
    const Authenticated *session = asAuthenticated(f.value().valueOrNull());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->idToken, f.expiringIn(3600, u"ana@example.com"_s).idToken);
    EXPECT_EQ(f.stored(), f.expiringIn(3600, u"ana@example.com"_s));
    EXPECT_FALSE(f.demoFlag());
}

// A start that is still reading the secure store must not overwrite a session that the user has
// opened in the meantime.
TEST(SignInOrder, ASignInDuringTheRestoreKeepsItsSession)
{
    SessionFixture f;
    f.service->onLogin = [&](const QString &, const QString &) -> PasswordLoginResult {
        return PasswordLoginSuccess{f.expiringIn(3600, u"login"_s)};
    };
    // Hold is set before start() so that the restore's access to the store stays pending until
    // resumeHeld().
    f.secure->mode = MemorySecureStore::Mode::Hold;
    f.start();
    ASSERT_TRUE(f.value().isLoading()) << "the restore waits for the secure store";
    // Back to normal for the sign-in's own use of the store. What was held before stays held, so
    // the restore is still unfinished when the sign-in completes.
    f.secure->mode = MemorySecureStore::Mode::Normal;
    f.finish(f.session().loginWithPassword(u"ana@example.com"_s, u"pw"_s));
    ASSERT_TRUE(isAuthenticated(f.state()));

    // The restore then finds nothing stored and would end signed out.
    f.secure->values.clear();
    // Releasing the restore only now puts its outcome after the sign-in. The sign-in's stored
    // tokens were cleared just before, so only the order of the two can keep the session.
    f.secure->resumeHeld();
    f.settle();
    EXPECT_FALSE(f.value().isLoading());
    EXPECT_TRUE(isAuthenticated(f.state()));
}

namespace {

// Files under `root` whose bytes hold `text`.
QStringList filesHolding(const QString &root, const QString &text)
{
    QStringList found;
    // Hidden files and subdirectories are included, as application data often sits in either. A
    // root that does not exist yields no files.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // The search is for the UTF-8 bytes of the text, so binary files are covered as well. The
        // text must not be empty, since an empty one is found in every readable file.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            found << file.fileName();
    }
    return found;
}

// Where the app could put files of its own in this test run.
QStringList writableRoots(const SessionFixture &f)
{
    // The fixture's own directory comes first, then the standard locations for data, configuration
    // and cache. The generic configuration location is shared between applications, so a file put
    // outside the app's own folder is found too.
    QStringList roots{f.dir.path()};
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
                                QStandardPaths::CacheLocation, QStandardPaths::GenericConfigLocation})
        roots << QStandardPaths::writableLocation(location);
    return roots;
}

} // namespace

// gnome-keyring started on demand with no login keyring (an auto-login wall
// PC): the Secret Service answers, but every write fails with OtherError.
TEST(KeyringWithoutLoginCollection, SignInKeptInMemoryToldOnceAndNeverBlamed)
{
    // The test keeps its own pointer to the store, so it can count the writes the session
    // attempted and look at what really arrived there.
    auto secure = std::make_shared<MemorySecureStore>();
    secure->mode = MemorySecureStore::Mode::NoLoginCollection;
    SessionFixture f(secure);
    f.service->onLogin = [&f](const QString &, const QString &) -> PasswordLoginResult {
        return PasswordLoginSuccess{f.expiringIn(3600, u"login"_s)};
    };
    f.start();
    ASSERT_FALSE(f.value().hasError());
    SignInKeepingNotifier &keeping = f.container->read(signInKeepingProvider.notifier());
    EXPECT_FALSE(f.container->read(signInKeepingProvider)) << "nothing to tell before a sign-in";

    f.finish(f.session().loginWithPassword(u"ana@example.com"_s, u"right"_s));
    EXPECT_EQ(auth::signInFailureLine(f.value(), false, false), std::nullopt) << "the details are never blamed";
    ASSERT_FALSE(f.value().hasError()) << f.failure().toStdString();
    ASSERT_TRUE(isAuthenticated(f.state()));
    EXPECT_EQ(f.stored(), f.expiringIn(3600, u"login"_s)) << "kept in memory for this run";
    // The keyring was tried and refused. As it holds no values, the set read back by stored() can
    // only come from memory.
    EXPECT_GT(secure->failedWrites, 0);
    EXPECT_TRUE(secure->values.isEmpty());
    EXPECT_TRUE(f.container->read(signInKeepingProvider));
    EXPECT_TRUE(keeping.takeNotice());
    EXPECT_FALSE(keeping.takeNotice()) << "told once";

    // Renewals go to memory without asking the keyring again, and tell nothing new.
    const int failedWrites = secure->failedWrites;
    f.service->onRefresh = [&](const QString &) { return f.expiringIn(3600, u"renewed"_s); };
    f.finish(f.session().forceRefresh());
    // A second renewal, so that the unchanged write count below covers more than the first one
    // after the sign-in.
    f.finish(f.session().forceRefresh());
    ASSERT_TRUE(isAuthenticated(f.state()));
    EXPECT_EQ(f.stored(), f.expiringIn(3600, u"renewed"_s));
    EXPECT_EQ(secure->failedWrites, failedWrites);
    EXPECT_FALSE(keeping.takeNotice());

    // Nothing of the session reached a file in the clear.
    const Authenticated *session = asAuthenticated(f.state());
    ASSERT_TRUE(session);
    for (const QString &root : writableRoots(f)) {
        EXPECT_EQ(filesHolding(root, session->idToken), QStringList()) << root.toStdString();
        EXPECT_EQ(filesHolding(root, session->refreshToken), QStringList()) << root.toStdString();
    }

    // Signing out has to empty the copy in memory as well, since that is the only place this
    // session was kept.
    f.finish(f.session().logout());
    EXPECT_EQ(f.stored(), std::nullopt);
}

// The same keyring when even its reads fail: the start is signed out without
// an error or a retry, and a sign-in then lands in memory.
TEST(KeyringWithoutLoginCollection, FailingReadsStartSignedOutAndTheSignInStillWorks)
{
    auto secure = std::make_shared<MemorySecureStore>();
    secure->mode = MemorySecureStore::Mode::NoLoginCollection;
    // Set before the fixture starts, so the restore itself meets the failing read.
    secure->failReads = true;
    SessionFixture f(secure);
    f.service->onLogin = [&f](const QString &, const QString &) -> PasswordLoginResult {
        return PasswordLoginSuccess{f.expiringIn(3600, u"login"_s)};
    };
    f.start();
    ASSERT_TRUE(f.value().hasValue());
    EXPECT_FALSE(f.value().hasError());
    EXPECT_TRUE(std::holds_alternative<Unauthenticated>(f.state()));
    const int reads = secure->reads;
    // Moves the test clock on so that a retry scheduled during the start would run and raise the
    // read count.
    f.clock.advance(60'000);
    EXPECT_EQ(secure->reads, reads) << "no retry";
    EXPECT_EQ(f.reporter.contexts(), QStringList());

    f.finish(f.session().loginWithPassword(u"ana@example.com"_s, u"right"_s));
    EXPECT_EQ(auth::signInFailureLine(f.value(), false, false), std::nullopt);
    ASSERT_FALSE(f.value().hasError()) << f.failure().toStdString();
    ASSERT_TRUE(isAuthenticated(f.state()));
    EXPECT_TRUE(f.container->read(signInKeepingProvider));
    EXPECT_EQ(f.stored(), f.expiringIn(3600, u"login"_s));
    // The count still stands where it was after the start, so neither the sign-in nor the stored()
    // check above went back to the keyring.
    EXPECT_EQ(secure->reads, reads) << "the keyring is not asked again";
}
