/*
 * Keeps the session: restores it at start, hands out ID tokens, renews them near expiry and ends
 * it on sign-out. Renewals go through refreshFrom, and doRefreshFrom saves the new set. After the
 * start, adoptRefreshed publishes a renewed session only while the one it came from is still
 * current. Two fields tie the paths together: m_signOuts stops a renewal from saving tokens after
 * a sign-out, and m_refreshWhenOnline marks a renewal that waits for the network. The sign-in
 * methods forward to AuthFlows and PasskeyFlows, which write their results back through the
 * setters at the end.
 */
#include "features/auth/state/authnotifier.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/passkeys/passkeybridge.h"
#include "core/passkeys/passkeyloginpreference.h"
#include "domain/session/betaaccessdenial.h"
#include "domain/session/demosession.h"
#include "features/auth/data/bffclient.h"
#include "features/auth/state/authflows.h"
#include "features/auth/state/authlog.h"
#include "features/auth/state/passkeyflows.h"
#include "features/auth/state/sessionsteps.h"
#include "features/auth/state/tokenstore.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
// Thrown when a token is asked for without a session, and when a sign-out overtakes a renewal.
AuthException notAuthenticated()
{
    return AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
}
} // namespace

// Restore ---------------------------------------------------------------------

QCoro::Task<AuthState> AuthNotifier::build()
{
    return loadSaved();
}

// A stored set that is not near expiry is used without a request, and one near expiry is renewed
// first. If that fails, an unreachable server keeps the stored set in use and a refusal deletes
// it. Any other failure starts signed out but leaves the set stored for the next start. An
// unreadable store counts as an empty one.
QCoro::Task<AuthState> AuthNotifier::loadSaved()
{
    const Ref r = ref();
    const std::shared_ptr<TokenStore> store = r.read(tokenStoreProvider);
    std::optional<AuthTokens> saved;
    try {
        saved = co_await store->read();
    } catch (...) {
        qCWarning(lcAuth).noquote() << "The stored sign-in could not be read:"
                                    << describeError(std::current_exception());
    }
    if (!saved)
        co_return co_await coldStartPasskeyLogin();
    if (!isNearExpiry(saved->expiresAt, now()))
        co_return authenticatedFrom(*saved);

    // Carried out of the handler because C++ allows no co_await inside a catch block, and clearing
    // the store has to be awaited.
    std::exception_ptr error;
    try {
        co_return co_await refreshFrom(saved->refreshToken);
    } catch (...) {
        error = std::current_exception();
    }
    if (isUnreachableFailure(error)) {
        // No connection: start from the stored set and renew once it is back.
        if (r.mounted())
            refreshWhenOnline(r);
        // This session may already be near expiry. idToken checks that on each request and tries a
        // renewal before it hands out a token.
        co_return authenticatedFrom(*saved);
    }
    if (isRefusal(error)) {
        try {
            co_await store->clear();
        } catch (...) {
            qCWarning(lcAuth).noquote() << "The refused sign-in could not be removed:"
                                        << describeError(std::current_exception());
        }
    }
    co_return signedOut(false);
}

// Needs both a platform authenticator and the stored preference; without either the app starts
// signed out. No failure leaves this method: a cancelled prompt passes silently, other errors are
// reported, and both end signed out.
QCoro::Task<AuthState> AuthNotifier::coldStartPasskeyLogin()
{
    const Ref r = ref();
    std::exception_ptr error;
    try {
        const std::shared_ptr<PasskeyBridge> bridge = r.read(passkeyBridgeProvider);
        // Awaited into locals: GCC 12 crashes on resuming a co_await inside
        // an if or switch condition (CONTRIBUTING.md).
        const bool available = co_await bridge->isPlatformAuthenticatorAvailable();
        if (!available)
            co_return signedOut(false);
        const std::shared_ptr<PasskeyLoginPreference> preference = r.read(passkeyLoginPreferenceProvider);
        const bool preferred = co_await preference->read();
        if (!preferred)
            co_return signedOut(false);
        // Awaited inside the try, so an error of the ceremony reaches the catches below and not
        // build().
        co_return co_await PasskeyFlows::passkeyCeremony(*this, guard(), bridge);
    } catch (const PasskeyCancelledException &) {
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        reportError(error, u"passkey cold start"_s, captureStackTrace());
    co_return signedOut(false);
}

// The listener and the flag are separate: the listener stays, and the flag decides whether an
// online event counts. A later failure therefore only has to set the flag again.
void AuthNotifier::refreshWhenOnline(const Ref &ref)
{
    m_refreshWhenOnline = true;
    const AliveGuard keep = guard();
    ref.listen(onlineStatusProvider, [this, keep](const AsyncValue<bool> &next) {
        // Only a definite "online" counts; an error, a missing value and "offline" are ignored.
        if (keep.stale() || !m_refreshWhenOnline || next.hasError() || !next.hasValue() || !next.value())
            return;
        fireAndForget(refreshAfterReconnect(), u"zone"_s);
    });
}

QCoro::Task<> AuthNotifier::refreshAfterReconnect()
{
    // Cleared before the first await, so a second online event during the renewal does not start
    // another one.
    m_refreshWhenOnline = false;
    const Authenticated *current = asAuthenticated(state().valueOrNull());
    // The session may have ended or been renewed by a token request since the flag was set.
    if (!current || !isNearExpiry(current->expiresAt, now()))
        co_return;
    // Copied, because `current` points into the state, which can be replaced while this is
    // suspended.
    const QString used = current->refreshToken;
    const AliveGuard keep = guard();
    std::exception_ptr error;
    try {
        const Authenticated session = co_await refreshFrom(used);
        if (!keep.stale())
            adoptRefreshed(used, session);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (keep.stale())
        co_return;
    // The connection went away again, so the next online event gets another try.
    if (isUnreachableFailure(error)) {
        m_refreshWhenOnline = true;
        co_return;
    }
    // Read afresh after the await. Only a refusal of the token the session still uses signs the
    // user out; other errors leave the session in place.
    const Authenticated *still = asAuthenticated(state().valueOrNull());
    if (isRefusal(error) && still && still->refreshToken == used)
        co_await forceLogout();
}

// Tokens ----------------------------------------------------------------------

QCoro::Task<QString> AuthNotifier::getIdToken()
{
    return idToken(false);
}

QCoro::Task<QString> AuthNotifier::forceRefresh()
{
    return idToken(true);
}

// Without `force`, a token that is not near expiry is returned with no request. A failed renewal
// is thrown to the caller and does not change the state.
QCoro::Task<QString> AuthNotifier::idToken(bool force)
{
    const Authenticated *current = asAuthenticated(state().valueOrNull());
    if (!current)
        throw notAuthenticated();
    if (!force && !isNearExpiry(current->expiresAt, now()))
        co_return QString(current->idToken);
    const QString used = current->refreshToken;
    const AliveGuard keep = guard();
    const Authenticated session = co_await refreshFrom(used);
    if (!keep.stale())
        adoptRefreshed(used, session);
    co_return QString(session.idToken);
}

// Runs each renewal under the same key 0, whatever the token, so the start, the reconnect and
// token requests meet at one entry point.
Future<Authenticated> AuthNotifier::refreshFrom(QString refreshToken)
{
    return m_refreshInFlight.run(0, [this, refreshToken] { return doRefreshFrom(refreshToken); });
}

QCoro::Task<Authenticated> AuthNotifier::doRefreshFrom(QString refreshToken)
{
    const AliveGuard keep = guard();
    // Remembered to compare after the request: with 2 at the start, a sign-out in between makes it
    // 3, and the renewed set is thrown away.
    const int signOuts = m_signOuts;
    const std::shared_ptr<AuthService> service = authService();
    const std::shared_ptr<TokenStore> store = ref().read(tokenStoreProvider);
    AuthTokens tokens = co_await service->refresh(refreshToken);
    // An answer without a refresh token keeps the one just used; otherwise the next renewal would
    // have nothing to send.
    if (tokens.refreshToken.isEmpty())
        tokens.refreshToken = refreshToken;
    // Built before the save, so a malformed ID token throws while the stored set is still
    // untouched.
    const Authenticated session = authenticatedFrom(tokens);
    // Signed out meanwhile: the renewed set must not come back into storage.
    if (!keep.stale() && m_signOuts != signOuts)
        throw notAuthenticated();
    // Saving belongs here and not in adoptRefreshed, so the renewal at start, which does not go
    // through that method, is stored too.
    co_await saveSignIn(ref(), store, tokens);
    co_return session;
}

// The refresh token tells which session a renewal belongs to. If two callers both used token A and
// the first adopts a session with token B, the second finds B and leaves the state alone.
void AuthNotifier::adoptRefreshed(const QString &usedRefreshToken, const Authenticated &session)
{
    const Authenticated *current = asAuthenticated(state().valueOrNull());
    if (!current || current->refreshToken != usedRefreshToken)
        return; // another session took over meanwhile
    m_refreshWhenOnline = false;
    setData(session);
}

// Sign-out --------------------------------------------------------------------

QCoro::Task<> AuthNotifier::forceLogout()
{
    const AliveGuard keep = guard();
    // Only a session that was signed in expired; a sign-out after another
    // one says nothing new.
    const bool wasSignedIn = asAuthenticated(state().valueOrNull()) != nullptr;
    // Raised before the clear is awaited, so a renewal that finishes meanwhile sees the change and
    // does not write its tokens back.
    ++m_signOuts;
    m_refreshWhenOnline = false;
    const std::shared_ptr<TokenStore> store = ref().read(tokenStoreProvider);
    co_await store->clear();
    if (keep.stale())
        co_return;
    setDemo(false);
    // The `expired` reason is given only when there was a session to lose.
    setData(wasSignedIn ? AuthState(Unauthenticated{false, AuthFailureReason::expired}) : signedOut(false));
}

// The sign-out the user asks for. It also ends the provider's session and clears the beta denial,
// and it finishes with signedOut(true), where forceLogout gives an expiry or signedOut(false).
QCoro::Task<> AuthNotifier::logout()
{
    const AliveGuard keep = guard();
    m_totpSession.reset();
    try {
        const std::shared_ptr<AuthService> service = authService();
        co_await service->signOut();
    } catch (...) {
        // The identity provider's sign-out is best effort.
    }
    if (keep.stale())
        co_return;
    // Raised before the clear for the same reason as in forceLogout.
    ++m_signOuts;
    m_refreshWhenOnline = false;
    const std::shared_ptr<TokenStore> store = ref().read(tokenStoreProvider);
    co_await store->clear();
    if (keep.stale())
        co_return;
    setDemo(false);
    ref().read(betaAccessDenialProvider.notifier()).clear();
    setData(signedOut(true));
}

// Sign-in flows ---------------------------------------------------------------

QCoro::Task<> AuthNotifier::loginWithPassword(QString email, QString password)
{
    // The strings move into the flow's by-value parameters, which live in its coroutine frame, so
    // the task can be returned without being awaited here. The forwarding methods below rely on
    // the same.
    return AuthFlows::loginWithPassword(*this, std::move(email), std::move(password));
}

QCoro::Task<> AuthNotifier::loginDemo()
{
    return AuthFlows::loginDemo(*this);
}

QCoro::Task<> AuthNotifier::completeNewPassword(QString newPassword)
{
    return AuthFlows::completeNewPassword(*this, std::move(newPassword));
}

QCoro::Task<> AuthNotifier::loginWithIdp(QString identityProviderName, QString loginHint)
{
    return AuthFlows::loginWithIdp(*this, std::move(identityProviderName), std::move(loginHint));
}

QCoro::Task<bool> AuthNotifier::sendPasswordResetLink(QString email)
{
    return AuthFlows::sendPasswordResetLink(*this, std::move(email));
}

QCoro::Task<PasswordResetResult> AuthNotifier::resetPassword(QString email, QString code, QString newPassword)
{
    return AuthFlows::resetPassword(*this, std::move(email), std::move(code), std::move(newPassword));
}

QCoro::Task<InviteResult> AuthNotifier::completeInvite(QString email, QString token, QString newPassword)
{
    return AuthFlows::completeInvite(*this, std::move(email), std::move(token), std::move(newPassword));
}

QCoro::Task<> AuthNotifier::loginWithPasskey()
{
    return PasskeyFlows::loginWithPasskey(*this);
}

QCoro::Task<> AuthNotifier::completePasskeyTotp(QString code)
{
    return PasskeyFlows::completePasskeyTotp(*this, std::move(code));
}

// Works on local state only: the half-finished sign-in is dropped and no request is sent.
void AuthNotifier::cancelPasskeyTotp()
{
    m_totpSession.reset();
    setData(signedOut(false));
}

// Shared ----------------------------------------------------------------------

void AuthNotifier::setData(AuthState state)
{
    setState(AsyncValue<AuthState>::data(std::move(state)));
}

// Puts the error into the state instead of throwing it, so whoever watches the provider sees the
// failure.
void AuthNotifier::setFailure(std::exception_ptr error)
{
    setState(AsyncValue<AuthState>::error(std::move(error), captureStackTrace(1)));
}

void AuthNotifier::setDemo(bool demo)
{
    ref().read(demoSessionProvider.notifier()).set(demo);
}

std::shared_ptr<AuthService> AuthNotifier::authService() const
{
    // Looked up at each call and not kept in a field, so a flow uses what the provider holds at
    // that moment.
    return ref().read(authServiceProvider);
}

std::shared_ptr<BffClient> AuthNotifier::bffClient() const
{
    return ref().read(bffClientProvider);
}

// The time behind each expiry check here. Taking it from the provider lets a replaced clock drive
// them all.
QDateTime AuthNotifier::now() const
{
    return ref().read(clockProvider).clock->nowUtc();
}

const AsyncNotifierProvider<AuthNotifier> authProvider(u"authProvider"_s);

} // namespace korvo
