/*
 * Takes each sign-in flow from its first request to the state the notifier ends in. The sign-in
 * flows take a guard, publish the loading state, await the identity service or the BFF, and check
 * the guard again before they touch the notifier after an await. New token sets go through
 * storeSession, which builds the session and saves it before the flow publishes it. A caught error
 * is carried out of its handler and becomes the error state only if the guard still counts. The
 * reset and invitation flows also capture the earlier state, so that a failure can put a signed-in
 * session back.
 */
#include "features/auth/state/authflows.h"

#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "features/auth/data/bffclient.h"
#include "features/auth/state/authnotifier.h"
#include "features/auth/state/sessionsteps.h"
#include "features/auth/state/tokenstore.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
// The longest the demo check may hold up a sign-in: storeSession awaits it before the flow
// publishes the session.
constexpr qint64 demoCheckLimitMs = 3000;

// Wrapped as an exception_ptr because setFailure takes one, so loginDemo need not throw and catch.
std::exception_ptr demoSignInFailed()
{
    return std::make_exception_ptr(AuthException(u"Demo sign-in failed"_s, AuthFailureReason::unauthenticated));
}
} // namespace

// Callers check `call` before entering, as the save does not look at it, and again afterwards,
// because a later flow may have started during the awaits here.
QCoro::Task<Authenticated> AuthFlows::storeSession(AuthNotifier &auth, AliveGuard call, AuthTokens tokens,
                                                  bool recordDemoIdentity)
{
    const std::shared_ptr<TokenStore> store = auth.ref().read(tokenStoreProvider);
    // Built first: a malformed ID token fails the flow before it is stored.
    const Authenticated session = authenticatedFrom(tokens);
    co_await saveSignIn(auth.ref(), store, tokens);
    // An overtaken flow must not set the demo flag for the session that replaced it.
    if (!call.stale() && recordDemoIdentity)
        co_await recordNativeDemoIdentity(auth, call, session.idToken);
    co_return session;
}

// Asks the server whether this ID token belongs to a demo user. Errors and the timeout are
// swallowed here, so the check cannot fail a sign-in whose tokens are already saved.
QCoro::Task<> AuthFlows::recordNativeDemoIdentity(AuthNotifier &auth, AliveGuard call, QString idToken)
{
    std::optional<bool> demo;
    try {
        const std::shared_ptr<BffClient> bff = auth.bffClient();
        const TimeServices time = auth.ref().read(clockProvider);
        demo = co_await withTimeout(bff->fetchMeDemo(idToken), demoCheckLimitMs, *time.timers);
    } catch (...) {
        // A slow or failing check leaves the flag alone.
    }
    // `demo` tests for an answer and `*demo` is the answer, so a plain "no" clears the flag while
    // a missing answer leaves it.
    if (!call.stale() && demo)
        auth.setDemo(*demo);
}

QCoro::Task<> AuthFlows::loginWithPassword(AuthNotifier &auth, QString email, QString password)
{
    // The guard is made here and not in signInWithPassword, so that loginDemo can pass the guard
    // it already holds and count as one flow.
    return signInWithPassword(auth, auth.guardLatest(), std::move(email), std::move(password));
}

// Shared by the typed and the demo sign-in. Failures end in the state and not in an exception, so
// a caller has to read the state to learn the outcome.
QCoro::Task<> AuthFlows::signInWithPassword(AuthNotifier &auth, AliveGuard call, QString email, QString password)
{
    const QString address = normaliseEmail(email);
    // Leftovers of an earlier attempt go before the first await, so completeNewPassword cannot
    // answer a challenge that belongs to another sign-in.
    auth.m_pendingChallenge.reset();
    auth.m_totpSession.reset();
    auth.setDemo(false);
    auth.setData(loadingState());
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthService> service = auth.authService();
        const PasswordLoginResult result = co_await service->loginWithPassword(address, password);
        if (call.stale())
            co_return;
        // Anything but a success is read as the new-password challenge. For any other alternative
        // std::get would throw, and the catch below would turn that into the error state.
        if (const auto *success = std::get_if<PasswordLoginSuccess>(&result)) {
            const Authenticated session = co_await storeSession(auth, call, success->tokens, true);
            if (call.stale())
                co_return;
            auth.m_lastSignInMethod = SignInMethod::password;
            auth.setData(session);
        } else {
            // Stored before the state is published, so the challenge is in place when the user is
            // asked for a new password.
            auth.m_pendingChallenge = std::get<PasswordLoginNewPasswordRequired>(result).challenge;
            auth.setData(newPasswordState());
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error && !call.stale())
        auth.setFailure(error);
}

// Runs in two stages under one guard: fetch a credential, then sign in with it as with a typed
// password. A sign-in started during either stage overtakes the whole flow.
QCoro::Task<> AuthFlows::loginDemo(AuthNotifier &auth)
{
    const AliveGuard call = auth.guardLatest();
    auth.setData(loadingState());
    std::optional<DemoCredential> credential;
    std::exception_ptr unreachable;
    try {
        const std::shared_ptr<BffClient> bff = auth.bffClient();
        credential = co_await bff->fetchDemoCredential();
    } catch (const AuthException &e) {
        // Out of reach keeps its reason; any other failure is no credential.
        if (e.reason() == AuthFailureReason::unreachable)
            unreachable = std::current_exception();
    } catch (...) {
        // No credential.
    }
    if (call.stale())
        co_return;
    if (!credential) {
        // For example, a fetch that returns nothing or fails with any reason but `unreachable`
        // shows "Demo sign-in failed", while a lost connection keeps its own error.
        auth.setFailure(unreachable ? unreachable : demoSignInFailed());
        co_return;
    }
    co_await signInWithPassword(auth, call, credential->email, credential->password);
    // Set after the sign-in because signInWithPassword clears the flag at its start. Reading the
    // state keeps the flag off when the sign-in ended in an error or a challenge.
    if (!call.stale() && asAuthenticated(auth.state().valueOrNull()))
        auth.setDemo(true);
}

QCoro::Task<> AuthFlows::completeNewPassword(AuthNotifier &auth, QString newPassword)
{
    if (!auth.m_pendingChallenge)
        co_return;
    const AliveGuard call = auth.guardLatest();
    // Copied, because another flow may reset m_pendingChallenge while this one is suspended.
    const CognitoNewPasswordChallenge challenge = *auth.m_pendingChallenge;
    auth.setData(loadingState());
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthService> service = auth.authService();
        const AuthTokens tokens = co_await service->completeNewPassword(challenge, newPassword);
        if (call.stale())
            co_return;
        const Authenticated session = co_await storeSession(auth, call, tokens, true);
        if (call.stale())
            co_return;
        // Dropped only after storeSession has succeeded, so a failed save keeps it as well as a
        // rejected password does.
        auth.m_pendingChallenge.reset();
        auth.m_lastSignInMethod = SignInMethod::password;
        auth.setData(session);
    } catch (...) {
        // The challenge stays, so another password can be tried.
        error = std::current_exception();
    }
    if (error && !call.stale())
        auth.setFailure(error);
}

// Unlike the password flows, this one skips the demo check and sends its failures to reportError.
QCoro::Task<> AuthFlows::loginWithIdp(AuthNotifier &auth, QString identityProviderName, QString loginHint)
{
    const AliveGuard call = auth.guardLatest();
    auth.m_pendingChallenge.reset();
    auth.m_totpSession.reset();
    auth.setData(loadingState());
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthService> service = auth.authService();
        const AuthTokens tokens = co_await service->loginWithIdp(identityProviderName, loginHint);
        if (call.stale())
            co_return;
        const Authenticated session = co_await storeSession(auth, call, tokens, false);
        if (call.stale())
            co_return;
        auth.m_lastSignInMethod = SignInMethod::idp;
        auth.setData(session);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    // Reached only through the catch, as success has already returned, so `error` is set. An
    // overtaken flow still reports its error but leaves the state alone.
    reportError(error, u"login"_s, captureStackTrace());
    if (!call.stale())
        auth.setFailure(error);
}

QCoro::Task<bool> AuthFlows::sendPasswordResetLink(AuthNotifier &auth, QString email)
{
    // Uses guard() and not guardLatest(): asking for a link is no sign-in and must not overtake
    // one that is running.
    const AliveGuard keep = auth.guard();
    const std::shared_ptr<BffClient> bff = auth.bffClient();
    const bool accepted = co_await bff->forgotPassword(normaliseEmail(email));
    // Clears the error of an earlier failed sign-in once the link is accepted. A flow that is
    // loading or a signed-in session is left as it is.
    if (!keep.stale() && accepted && auth.state().hasError() && !auth.state().isLoading())
        auth.setData(signedOut(false));
    co_return accepted;
}

// Confirms the code, then signs in with the new password. `ok` at the end means signed in;
// `passwordSet` means the password was changed but the user still has to sign in.
QCoro::Task<PasswordResetResult> AuthFlows::resetPassword(AuthNotifier &auth, QString email, QString code,
                                                          QString newPassword)
{
    const AliveGuard call = auth.guardLatest();
    const QString address = normaliseEmail(email);
    auth.setDemo(false);
    // Must be taken before the loading state is set, or restore would have nothing but that to go
    // back to.
    const AsyncValue<AuthState> captured = auth.state();
    auth.setData(loadingState());
    PasswordResetResult result = PasswordResetResult::failed;
    try {
        const std::shared_ptr<AuthService> service = auth.authService();
        result = co_await service->confirmPasswordReset(address, code, newPassword);
    } catch (...) {
        // A thrown error becomes a plain result, so the caller gets an answer and the state goes
        // back instead of turning into an error.
        result = PasswordResetResult::failed;
    }
    if (call.stale())
        co_return result;
    if (result != PasswordResetResult::ok) {
        restore(auth, captured);
        co_return result;
    }
    const bool signedIn =
        co_await signInAfterPasswordSet(auth, call, address, newPassword, u"password reset"_s, captured);
    co_return signedIn ? PasswordResetResult::ok : PasswordResetResult::passwordSet;
}

// Follows the same path as resetPassword, but the BFF accepts the invitation in place of the
// identity service confirming a code.
QCoro::Task<InviteResult> AuthFlows::completeInvite(AuthNotifier &auth, QString email, QString token,
                                                    QString newPassword)
{
    const AliveGuard call = auth.guardLatest();
    const QString address = normaliseEmail(email);
    auth.setDemo(false);
    const AsyncValue<AuthState> captured = auth.state();
    auth.setData(loadingState());
    InviteResult result = InviteResult::failed;
    try {
        const std::shared_ptr<BffClient> bff = auth.bffClient();
        result = co_await bff->completeInvite(address, token, newPassword);
    } catch (...) {
        result = InviteResult::failed;
    }
    if (call.stale())
        co_return result;
    // Both `ok` and `passwordSet` go on to the sign-in. If the BFF answers `passwordSet` and the
    // sign-in then works, the caller gets `ok`.
    if (result != InviteResult::ok && result != InviteResult::passwordSet) {
        restore(auth, captured);
        co_return result;
    }
    const bool signedIn = co_await signInAfterPasswordSet(auth, call, address, newPassword, u"invite"_s, captured);
    co_return signedIn ? InviteResult::ok : InviteResult::passwordSet;
}

// A failure here is reported but not shown as the error state: the password is already set, and
// the false result lets the caller say so.
QCoro::Task<bool> AuthFlows::signInAfterPasswordSet(AuthNotifier &auth, AliveGuard call, QString email,
                                                    QString newPassword, QString context,
                                                    AsyncValue<AuthState> captured)
{
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthService> service = auth.authService();
        const PasswordLoginResult login = co_await service->loginWithPassword(email, newPassword);
        if (call.stale())
            co_return false;
        if (const auto *success = std::get_if<PasswordLoginSuccess>(&login)) {
            const Authenticated session = co_await storeSession(auth, call, success->tokens, true);
            if (call.stale())
                co_return false;
            auth.m_lastSignInMethod = SignInMethod::password;
            auth.setData(session);
            co_return true;
        }
        // A new-password challenge here is dropped: the user signs in by hand.
    } catch (...) {
        error = std::current_exception();
    }
    // Empty when the service answered with a challenge, so nothing is reported then, yet the state
    // is still put back below.
    if (error)
        reportError(error, context, captureStackTrace());
    if (!call.stale())
        restore(auth, captured);
    co_return false;
}

void AuthFlows::restore(AuthNotifier &auth, const AsyncValue<AuthState> &captured)
{
    // Only a signed-in session is worth putting back. A captured loading, challenge or error state
    // becomes signed out, since the flow behind it may have been overtaken and would not finish
    // it.
    const AuthState *value = captured.valueOrNull();
    if (value && isAuthenticated(*value))
        auth.setData(*value);
    else
        auth.setData(signedOut(false));
}

} // namespace korvo
