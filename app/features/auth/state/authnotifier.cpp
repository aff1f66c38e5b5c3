#include "features/auth/state/authnotifier.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/passkeys/passkeybridge.h"
#include "features/auth/bff/bffclient.h"
#include "features/auth/state/authlog.h"
#include "features/auth/state/demosession.h"
#include "features/auth/state/passkeyloginpreference.h"
#include "features/auth/state/sessionsteps.h"
#include "features/auth/state/tokenstore.h"
#include "features/beta_access/state/betaaccessdenial.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
AuthException notAuthenticated()
{
    return AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
}
} // namespace

QString toString(SignInMethod method)
{
    switch (method) {
    case SignInMethod::restored:
        return u"SignInMethod.restored"_s;
    case SignInMethod::password:
        return u"SignInMethod.password"_s;
    case SignInMethod::idp:
        return u"SignInMethod.idp"_s;
    case SignInMethod::passkey:
        return u"SignInMethod.passkey"_s;
    }
    return QString();
}

// Restore ---------------------------------------------------------------------

QCoro::Task<AuthState> AuthNotifier::build()
{
    return loadSaved();
}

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

QCoro::Task<AuthState> AuthNotifier::coldStartPasskeyLogin()
{
    const Ref r = ref();
    std::exception_ptr error;
    try {
        const std::shared_ptr<PasskeyBridge> bridge = r.read(passkeyBridgeProvider);
        // Awaited outside the conditions: GCC 12 resumes a dead frame after
        // a suspension inside `if (!co_await …)`.
        const bool available = co_await bridge->isPlatformAuthenticatorAvailable();
        if (!available)
            co_return signedOut(false);
        const std::shared_ptr<PasskeyLoginPreference> preference = r.read(passkeyLoginPreferenceProvider);
        const bool preferred = co_await preference->read();
        if (!preferred)
            co_return signedOut(false);
        co_return co_await passkeyCeremony(bridge);
    } catch (const PasskeyCancelledException &) {
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        reportError(error, u"passkey cold start"_s, captureStackTrace());
    co_return signedOut(false);
}

void AuthNotifier::refreshWhenOnline(const Ref &ref)
{
    m_refreshWhenOnline = true;
    const AliveGuard alive = guard();
    ref.listen(onlineStatusProvider, [this, alive](const AsyncValue<bool> &next) {
        if (!alive || !m_refreshWhenOnline || next.hasError() || !next.hasValue() || !next.value())
            return;
        fireAndForget(refreshAfterReconnect(), u"zone"_s);
    });
}

QCoro::Task<> AuthNotifier::refreshAfterReconnect()
{
    m_refreshWhenOnline = false;
    const Authenticated *current = asAuthenticated(state().valueOrNull());
    if (!current || !isNearExpiry(current->expiresAt, now()))
        co_return;
    const QString used = current->refreshToken;
    const AliveGuard alive = guard();
    std::exception_ptr error;
    try {
        const Authenticated session = co_await refreshFrom(used);
        if (alive)
            adoptRefreshed(used, session);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive)
        co_return;
    if (isUnreachableFailure(error)) {
        m_refreshWhenOnline = true;
        co_return;
    }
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

QCoro::Task<QString> AuthNotifier::idToken(bool force)
{
    const Authenticated *current = asAuthenticated(state().valueOrNull());
    if (!current)
        throw notAuthenticated();
    if (!force && !isNearExpiry(current->expiresAt, now()))
        co_return QString(current->idToken);
    const QString used = current->refreshToken;
    const AliveGuard alive = guard();
    const Authenticated session = co_await refreshFrom(used);
    if (alive)
        adoptRefreshed(used, session);
    co_return QString(session.idToken);
}

Future<Authenticated> AuthNotifier::refreshFrom(QString refreshToken)
{
    return m_refreshInFlight.run(0, [this, refreshToken] { return doRefreshFrom(refreshToken); });
}

QCoro::Task<Authenticated> AuthNotifier::doRefreshFrom(QString refreshToken)
{
    const AliveGuard alive = guard();
    const int signOuts = m_signOuts;
    const std::shared_ptr<AuthService> service = authService();
    const std::shared_ptr<TokenStore> store = ref().read(tokenStoreProvider);
    AuthTokens tokens = co_await service->refresh(refreshToken);
    if (tokens.refreshToken.isEmpty())
        tokens.refreshToken = refreshToken;
    const Authenticated session = authenticatedFrom(tokens);
    // Signed out meanwhile: the renewed set must not come back into storage.
    if (alive && m_signOuts != signOuts)
        throw notAuthenticated();
    co_await store->save(tokens);
    co_return session;
}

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
    const AliveGuard alive = guard();
    ++m_signOuts;
    m_refreshWhenOnline = false;
    const std::shared_ptr<TokenStore> store = ref().read(tokenStoreProvider);
    co_await store->clear();
    if (!alive)
        co_return;
    setDemo(false);
    setData(signedOut(false));
}

QCoro::Task<> AuthNotifier::logout()
{
    const AliveGuard alive = guard();
    m_totpSession.reset();
    try {
        const std::shared_ptr<AuthService> service = authService();
        co_await service->signOut();
    } catch (...) {
        // The identity provider's sign-out is best effort.
    }
    if (!alive)
        co_return;
    ++m_signOuts;
    m_refreshWhenOnline = false;
    const std::shared_ptr<TokenStore> store = ref().read(tokenStoreProvider);
    co_await store->clear();
    if (!alive)
        co_return;
    setDemo(false);
    ref().read(betaAccessDenialProvider.notifier()).clear();
    setData(signedOut(true));
}

// Shared ----------------------------------------------------------------------

void AuthNotifier::setData(AuthState state)
{
    setState(AsyncValue<AuthState>::data(std::move(state)));
}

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
    return ref().read(authServiceProvider);
}

std::shared_ptr<BffClient> AuthNotifier::bffClient() const
{
    return ref().read(bffClientProvider);
}

QDateTime AuthNotifier::now() const
{
    return defaultClock().nowUtc();
}

const AsyncNotifierProvider<AuthNotifier> authProvider(u"authProvider"_s);

} // namespace korvo
