// The password, demo, new-password, browser, reset and invitation flows of
// the session notifier.
#include "features/auth/state/authnotifier.h"

#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "features/auth/bff/bffclient.h"
#include "features/auth/state/sessionsteps.h"
#include "features/auth/state/tokenstore.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
constexpr qint64 demoCheckLimitMs = 3000;

std::exception_ptr demoSignInFailed()
{
    return std::make_exception_ptr(AuthException(u"Demo sign-in failed"_s, AuthFailureReason::unauthenticated));
}
} // namespace

QCoro::Task<Authenticated> AuthNotifier::storeSession(AuthTokens tokens, bool recordDemoIdentity)
{
    const AliveGuard alive = guard();
    const std::shared_ptr<TokenStore> store = ref().read(tokenStoreProvider);
    // Built first: a malformed ID token fails the flow before it is stored.
    const Authenticated session = authenticatedFrom(tokens);
    co_await store->save(tokens);
    if (alive && recordDemoIdentity)
        co_await recordNativeDemoIdentity(session.idToken);
    co_return session;
}

QCoro::Task<> AuthNotifier::recordNativeDemoIdentity(QString idToken)
{
    const AliveGuard alive = guard();
    std::optional<bool> demo;
    try {
        const std::shared_ptr<BffClient> bff = bffClient();
        demo = co_await withTimeout(bff->fetchMeDemo(idToken), demoCheckLimitMs, defaultTimerFactory());
    } catch (...) {
        // A slow or failing check leaves the flag alone.
    }
    if (alive && demo)
        setDemo(*demo);
}

QCoro::Task<> AuthNotifier::loginWithPassword(QString email, QString password)
{
    const AliveGuard alive = guard();
    const QString address = normaliseEmail(email);
    m_pendingChallenge.reset();
    m_totpSession.reset();
    setDemo(false);
    setData(loadingState());
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthService> service = authService();
        const PasswordLoginResult result = co_await service->loginWithPassword(address, password);
        if (!alive)
            co_return;
        if (const auto *success = std::get_if<PasswordLoginSuccess>(&result)) {
            const Authenticated session = co_await storeSession(success->tokens, true);
            if (!alive)
                co_return;
            m_lastSignInMethod = SignInMethod::password;
            setData(session);
        } else {
            m_pendingChallenge = std::get<PasswordLoginNewPasswordRequired>(result).challenge;
            setData(newPasswordState());
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive)
        setFailure(error);
}

QCoro::Task<> AuthNotifier::loginDemo()
{
    const AliveGuard alive = guard();
    setData(loadingState());
    std::optional<DemoCredential> credential;
    try {
        const std::shared_ptr<BffClient> bff = bffClient();
        credential = co_await bff->fetchDemoCredential();
    } catch (...) {
        // No credential.
    }
    if (!alive)
        co_return;
    if (!credential) {
        setFailure(demoSignInFailed());
        co_return;
    }
    co_await loginWithPassword(credential->email, credential->password);
    if (alive && asAuthenticated(state().valueOrNull()))
        setDemo(true);
}

QCoro::Task<> AuthNotifier::completeNewPassword(QString newPassword)
{
    if (!m_pendingChallenge)
        co_return;
    const AliveGuard alive = guard();
    const CognitoNewPasswordChallenge challenge = *m_pendingChallenge;
    setData(loadingState());
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthService> service = authService();
        const AuthTokens tokens = co_await service->completeNewPassword(challenge, newPassword);
        if (!alive)
            co_return;
        const Authenticated session = co_await storeSession(tokens, true);
        if (!alive)
            co_return;
        m_pendingChallenge.reset();
        m_lastSignInMethod = SignInMethod::password;
        setData(session);
    } catch (...) {
        // The challenge stays, so another password can be tried.
        error = std::current_exception();
    }
    if (error && alive)
        setFailure(error);
}

QCoro::Task<> AuthNotifier::loginWithIdp(QString identityProviderName, QString loginHint)
{
    const AliveGuard alive = guard();
    m_pendingChallenge.reset();
    m_totpSession.reset();
    setData(loadingState());
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthService> service = authService();
        const AuthTokens tokens = co_await service->loginWithIdp(identityProviderName, loginHint);
        if (!alive)
            co_return;
        const Authenticated session = co_await storeSession(tokens, false);
        if (!alive)
            co_return;
        m_lastSignInMethod = SignInMethod::idp;
        setData(session);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    reportError(error, u"login"_s, captureStackTrace());
    if (alive)
        setFailure(error);
}

QCoro::Task<bool> AuthNotifier::sendPasswordResetLink(QString email)
{
    const AliveGuard alive = guard();
    const std::shared_ptr<BffClient> bff = bffClient();
    const bool accepted = co_await bff->forgotPassword(normaliseEmail(email));
    if (alive && accepted && state().hasError() && !state().isLoading())
        setData(signedOut(false));
    co_return accepted;
}

QCoro::Task<PasswordResetResult> AuthNotifier::resetPassword(QString email, QString code, QString newPassword)
{
    const AliveGuard alive = guard();
    const QString address = normaliseEmail(email);
    setDemo(false);
    const AsyncValue<AuthState> captured = state();
    setData(loadingState());
    PasswordResetResult result = PasswordResetResult::failed;
    try {
        const std::shared_ptr<AuthService> service = authService();
        result = co_await service->confirmPasswordReset(address, code, newPassword);
    } catch (...) {
        result = PasswordResetResult::failed;
    }
    if (!alive)
        co_return result;
    if (result != PasswordResetResult::ok) {
        restore(captured);
        co_return result;
    }
    const bool signedIn = co_await signInAfterPasswordSet(address, newPassword, u"password reset"_s, captured);
    co_return signedIn ? PasswordResetResult::ok : PasswordResetResult::passwordSet;
}

QCoro::Task<InviteResult> AuthNotifier::completeInvite(QString email, QString token, QString newPassword)
{
    const AliveGuard alive = guard();
    const QString address = normaliseEmail(email);
    setDemo(false);
    const AsyncValue<AuthState> captured = state();
    setData(loadingState());
    InviteResult result = InviteResult::failed;
    try {
        const std::shared_ptr<BffClient> bff = bffClient();
        result = co_await bff->completeInvite(address, token, newPassword);
    } catch (...) {
        result = InviteResult::failed;
    }
    if (!alive)
        co_return result;
    if (result != InviteResult::ok && result != InviteResult::passwordSet) {
        restore(captured);
        co_return result;
    }
    const bool signedIn = co_await signInAfterPasswordSet(address, newPassword, u"invite"_s, captured);
    co_return signedIn ? InviteResult::ok : InviteResult::passwordSet;
}

QCoro::Task<bool> AuthNotifier::signInAfterPasswordSet(QString email, QString newPassword, QString context,
                                                       AsyncValue<AuthState> captured)
{
    const AliveGuard alive = guard();
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthService> service = authService();
        const PasswordLoginResult login = co_await service->loginWithPassword(email, newPassword);
        if (!alive)
            co_return false;
        if (const auto *success = std::get_if<PasswordLoginSuccess>(&login)) {
            const Authenticated session = co_await storeSession(success->tokens, true);
            if (!alive)
                co_return false;
            m_lastSignInMethod = SignInMethod::password;
            setData(session);
            co_return true;
        }
        // A new-password challenge here is dropped: the user signs in by hand.
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        reportError(error, context, captureStackTrace());
    if (alive)
        restore(captured);
    co_return false;
}

void AuthNotifier::restore(const AsyncValue<AuthState> &captured)
{
    const AuthState *value = captured.valueOrNull();
    if (value && isAuthenticated(*value))
        setData(*value);
    else
        setData(signedOut(false));
}

} // namespace korvo
