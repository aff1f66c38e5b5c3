/*
 * Signs a user in with a passkey by passing a challenge from the backend to the platform bridge
 * and the resulting credential back. The answer, whether to the credential or to a later
 * authenticator code, goes through one shared step that stores a session, opens the code step or
 * throws. The two login flows run on the notifier's own fields: they publish loading first, then
 * the state or failure that comes out. What links them is the TOTP session kept in the notifier,
 * without which the code step does nothing.
 */
#include "features/auth/state/passkeyflows.h"

#include "core/config/configproviders.h"
#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/passkeys/passkeybridge.h"
#include "core/push/deviceidentity.h"
#include "features/auth/data/bffclient.h"
#include "features/auth/state/authflows.h"
#include "features/auth/state/authnotifier.h"
#include "features/auth/state/sessionsteps.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
constexpr qint64 deviceIdLimitMs = 2000;
const QString tooManySignIns = u"Too many passkey sign-ins"_s;
const QString passkeyLoginOff = u"Passkey sign-in is off for this account"_s;
const QString passkeyLoginFailed = u"Passkey sign-in failed"_s;
const QString codeNotAccepted = u"Code not accepted"_s;

AuthException passkeyFailure(const QString &message)
{
    return AuthException(message, AuthFailureReason::unauthenticated);
}

// The two refusals that the login screen words itself; every other failure
// becomes "Passkey sign-in failed".
bool isPasskeyRefusal(const std::exception_ptr &error)
{
    // An exception_ptr shows its type only when rethrown; a null one must not get here, and the
    // caller rules that out by handling cancellation first.
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        // Compares by text, so the throwing code has to use these same constants for the message
        // to reach the login screen unchanged.
        return e.message() == tooManySignIns || e.message() == passkeyLoginOff;
    } catch (...) {
        return false;
    }
}

// Owns the store in the coroutine's frame, since stableDeviceId gets only a reference and may
// still be running when the time limit ends the wait.
QCoro::Task<QString> deviceIdOf(std::shared_ptr<PreferenceStore> preferences)
{
    co_return co_await stableDeviceId(*preferences);
}
} // namespace

QCoro::Task<> PasskeyFlows::loginWithPasskey(AuthNotifier &auth)
{
    const AliveGuard call = auth.guardLatest();
    // A leftover password challenge or code step from an earlier attempt must not be answerable
    // once this one starts.
    auth.m_pendingChallenge.reset();
    auth.m_totpSession.reset();
    auth.setDemo(false);
    auth.setData(loadingState());
    std::exception_ptr error;
    bool cancelled = false;
    try {
        const std::shared_ptr<PasskeyBridge> bridge = auth.ref().read(passkeyBridgeProvider);
        AuthState next = co_await passkeyCeremony(auth, call, bridge);
        if (!call.stale())
            auth.setData(std::move(next));
        co_return;
    } catch (const PasskeyCancelledException &) {
        cancelled = true;
    } catch (...) {
        error = std::current_exception();
    }
    if (call.stale())
        co_return;
    // A cancelled ceremony is no error: the state returns to signed out, not explicit, and nothing
    // is reported.
    if (cancelled) {
        auth.setData(signedOut(false));
    } else if (isPasskeyRefusal(error)) {
        auth.setFailure(error);
    } else {
        reportError(error, u"passkey login"_s, captureStackTrace());
        auth.setFailure(std::make_exception_ptr(passkeyFailure(passkeyLoginFailed)));
    }
}

QCoro::Task<AuthState> PasskeyFlows::passkeyCeremony(AuthNotifier &auth, AliveGuard call,
                                                     std::shared_ptr<PasskeyBridge> bridge)
{
    const std::shared_ptr<BffClient> bff = auth.bffClient();
    const PasskeyOptionsResult options = co_await bff->passkeyOptions();
    if (const auto *failed = std::get_if<PasskeyOptionsFailed>(&options))
        throw passkeyFailure(failed->rateLimited ? tooManySignIns : passkeyLoginFailed);
    const auto &offered = std::get<PasskeyOptionsOk>(options);
    const QJsonObject credential = co_await bridge->authenticate(offered.options);
    const std::optional<QString> deviceId = co_await deviceIdOrNull(auth);
    PasskeyLoginResult result =
        co_await bff->passkeyLogin(offered.challengeId, QString::fromLatin1(nativePasskeyClient), credential, deviceId);
    co_return co_await applyPasskeyResult(auth, std::move(call), std::move(result));
}

QCoro::Task<AuthState> PasskeyFlows::applyPasskeyResult(AuthNotifier &auth, AliveGuard call, PasskeyLoginResult result)
{
    if (const auto *signedIn = std::get_if<PasskeyLoginTokens>(&result)) {
        const Authenticated session = co_await AuthFlows::storeSession(auth, call, signedIn->tokens, true);
        // Storing may outlast this attempt, so these fields change only while the guard still
        // holds; both login flows drop a stale session themselves.
        if (!call.stale()) {
            auth.m_totpSession.reset();
            // Set before the caller publishes, because signInMethodProvider reads it again when
            // the session changes.
            auth.m_lastSignInMethod = SignInMethod::passkey;
        }
        co_return session;
    }
    if (const auto *totp = std::get_if<PasskeyLoginTotpRequired>(&result)) {
        auth.m_totpSession = totp->session;
        co_return totpState();
    }
    const auto *failed = std::get_if<PasskeyLoginFailed>(&result);
    if (failed && failed->rateLimited)
        throw passkeyFailure(tooManySignIns);
    if (failed && failed->code == u"passkey_login_disabled"_s)
        throw passkeyFailure(passkeyLoginOff);
    // Also the browser build's answer, which this build never asks for.
    throw passkeyFailure(passkeyLoginFailed);
}

QCoro::Task<std::optional<QString>> PasskeyFlows::deviceIdOrNull(AuthNotifier &auth)
{
    // The ID is optional to the sign-in: a failed read, or one that takes over 2000 ms, yields
    // nothing and the login request goes out without it.
    try {
        const std::shared_ptr<PreferenceStore> preferences = auth.ref().read(preferencesProvider);
        const TimeServices time = auth.ref().read(clockProvider);
        const QString id = co_await withTimeout(deviceIdOf(preferences), deviceIdLimitMs, *time.timers);
        co_return id;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> PasskeyFlows::completePasskeyTotp(AuthNotifier &auth, QString code)
{
    if (!auth.m_totpSession)
        co_return;
    const AliveGuard call = auth.guardLatest();
    // Copied before the await, as a new passkey login resets the field while the request is under
    // way.
    const QString session = *auth.m_totpSession;
    auth.setData(loadingState());
    std::exception_ptr error;
    try {
        const std::shared_ptr<BffClient> bff = auth.bffClient();
        PasskeyLoginResult result =
            co_await bff->passkeyTotp(QString::fromLatin1(nativePasskeyClient), code.trimmed(), session);
        if (call.stale())
            co_return;
        // Handled ahead of applyPasskeyResult, so in this step a passkey_login_disabled answer
        // also reads as "Code not accepted".
        if (const auto *failed = std::get_if<PasskeyLoginFailed>(&result)) {
            // The code step stays open for another code.
            auth.setFailure(
                std::make_exception_ptr(passkeyFailure(failed->rateLimited ? tooManySignIns : codeNotAccepted)));
            co_return;
        }
        AuthState next = co_await applyPasskeyResult(auth, call, std::move(result));
        if (!call.stale())
            auth.setData(std::move(next));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    reportError(error, u"passkey totp"_s, captureStackTrace());
    if (!call.stale())
        auth.setFailure(std::make_exception_ptr(passkeyFailure(codeNotAccepted)));
}

} // namespace korvo
