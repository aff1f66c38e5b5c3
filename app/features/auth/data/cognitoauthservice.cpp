/*
 * Turns user pool operations into the results and AuthException reasons that the session code
 * works with. The password steps create or reuse a CognitoUser on the shared pool and run it
 * inside two wrappers: the inner one limits the time and cancels, the outer one translates
 * failures. Password reset reports its outcome as a value instead, and refresh translates refusals
 * only. Browser sign-in is passed on with the discovery address. Tokens from the pool go through
 * one conversion, which refuses an incomplete session.
 */
#include "features/auth/data/cognitoauthservice.h"

#include "core/config/buildsettings.h"
#include "core/kernel/async.h"
#include "core/kernel/kernelerrors.h"
#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "features/auth/data/browseridpauthenticator.h"
#include "features/auth/data/cognitoclient.h"
#include "features/auth/data/cognitouser.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Whether a failure means the identity provider could not be reached.
bool isUnreachable(const HttpFailure &failure)
{
    // Other failure kinds, such as an error answer, mean something did reply, so they must not be
    // reported as unreachable.
    return isTimeout(failure.kind()) || failure.kind() == HttpFailureKind::connectionError;
}

[[noreturn]] void throwUnreachable(const QString &cause)
{
    throw AuthException(u"Could not reach the sign-in service ("_s + cause + u')', AuthFailureReason::unreachable);
}

QString causeOf(const HttpFailure &failure)
{
    return failure.message().isEmpty() ? QString::fromUtf8(failure.what()) : failure.message();
}

// A refresh answer may come without a new refresh token, and the fallback then keeps the old one:
// an empty token with fallback "r1" gives "r1". Sign-in passes no fallback, so there a missing
// refresh token is an error with the given reason.
AuthTokens fromSession(const CognitoUserSession &session, AuthFailureReason reason, const QString &fallbackRefreshToken = {})
{
    AuthTokens tokens;
    tokens.idToken = session.idToken;
    tokens.refreshToken = session.refreshToken.isEmpty() ? fallbackRefreshToken : session.refreshToken;
    if (tokens.idToken.isEmpty() || tokens.refreshToken.isEmpty())
        throw AuthException(u"Malformed session"_s, reason);
    tokens.accessToken = session.accessToken;
    // The expiration is in whole seconds since the epoch, not milliseconds, and is kept in UTC.
    tokens.expiresAt = QDateTime::fromSecsSinceEpoch(session.accessTokenExpiration(), Qt::UTC);
    return tokens;
}

// Runs `task` for at most the operation's time; on time-out the request
// under way is abandoned and TimeoutError goes on.
template<typename T>
QCoro::Task<T> withinOperationTime(QCoro::Task<T> task, CancelToken cancel, TimerFactory &timers)
{
    // This limit covers the operation as a whole, on top of each request's own time-out. Two
    // requests of 20 s each would pass their own limits, yet the operation stops at 30 s.
    const Future<T> limited = withTimeout(std::move(task), CognitoAuthService::operationTimeoutMs, timers);
    try {
        // A void task has no value to return; if constexpr keeps the value branch from being
        // compiled for it.
        if constexpr (std::is_void_v<T>) {
            co_await limited;
            co_return;
        } else {
            co_return co_await limited;
        }
    } catch (const TimeoutError &) {
        // The task must have been started with this same token. Without the cancel, its request
        // could go on after the caller has been told of the time-out.
        cancel.cancel(u"The sign-in service did not answer in time"_s);
        throw;
    }
}

// Whether a refusal demanding a password reset keeps its own reason.
enum class ResetRefusal { own, asOthers };

// The sign-in steps' failures: refusals become AuthException (reason
// `reason`, or passwordResetRequired where the pool demands a reset and
// `reset` keeps it apart); a time-out or lost connection becomes reason
// unreachable; anything else goes on unchanged.
template<typename T>
QCoro::Task<T> mappedSignIn(QCoro::Task<T> task, AuthFailureReason reason, ResetRefusal reset)
{
    // This has to wrap withinOperationTime() from outside, because the TimeoutError thrown there
    // is turned into the unreachable reason here.
    try {
        co_return co_await std::move(task);
    } catch (const CognitoClientException &e) {
        // With ResetRefusal::asOthers the same code falls back to `reason`, so
        // completeNewPassword() reports it as unauthorized.
        const bool resetRequired =
            reset == ResetRefusal::own && e.code() == u"PasswordResetRequiredException"_s;
        throw AuthException(e.message(), resetRequired ? AuthFailureReason::passwordResetRequired : reason);
    } catch (const TimeoutError &e) {
        throwUnreachable(QString::fromUtf8(e.what()));
    } catch (const HttpFailure &e) {
        if (isUnreachable(e))
            throwUnreachable(causeOf(e));
        throw;
    }
}

} // namespace

CognitoSettings CognitoSettings::fromBuild()
{
    return {QString::fromUtf8(build::userPoolId), QString::fromUtf8(build::userPoolClientId),
            QString::fromUtf8(build::userPoolEndpoint), QString::fromUtf8(build::userPoolIssuer)};
}

// The pool is built from m_settings, not from the moved-from parameter. This relies on m_settings
// being declared before m_pool, since members are initialised in declaration order.
CognitoAuthService::CognitoAuthService(std::shared_ptr<const AppConfig> config, CognitoSettings settings,
                                       std::shared_ptr<DesktopIdpAuthenticator> browser, Clock &clock,
                                       TimerFactory &timers)
    : m_config(std::move(config))
    , m_settings(std::move(settings))
    , m_pool(std::make_shared<CognitoUserPool>(m_settings.poolId, m_settings.clientId, m_settings.endpoint, clock, timers))
    , m_browser(std::move(browser))
    , m_timers(timers)
{
}

CognitoAuthService::~CognitoAuthService() = default;

QString CognitoAuthService::discoveryUrl() const
{
    // All trailing slashes go, so an issuer ending in "/" or "//" still gives an address with a
    // single slash before ".well-known".
    QString issuer = m_settings.issuer;
    while (issuer.endsWith(u'/'))
        issuer.chop(1);
    return issuer + u"/.well-known/openid-configuration"_s;
}

QCoro::Task<PasswordLoginResult> CognitoAuthService::loginWithPassword(QString email, QString password)
{
    // The email is copied, not moved, because the new-password challenge below needs it again.
    const auto user = std::make_shared<CognitoUser>(m_pool, email);
    const CancelToken cancel;
    const CognitoAuthOutcome outcome = co_await mappedSignIn(
        withinOperationTime(user->authenticateUser(std::move(password), cancel), cancel, m_timers),
        AuthFailureReason::unauthorized, ResetRefusal::own);
    // This is tested before the session, as a demanded new password is a valid outcome and not a
    // failure. The challenge carries the same user object, on which completeNewPassword()
    // continues.
    if (outcome.newPasswordRequired)
        co_return PasswordLoginNewPasswordRequired{CognitoNewPasswordChallenge{user, std::move(email)}};
    if (!outcome.session)
        throw AuthException(u"Sign-in failed"_s, AuthFailureReason::unauthorized);
    co_return PasswordLoginSuccess{fromSession(*outcome.session, AuthFailureReason::unauthorized)};
}

QCoro::Task<AuthTokens> CognitoAuthService::completeNewPassword(CognitoNewPasswordChallenge challenge, QString newPassword)
{
    // A challenge without a user is refused before any request is made.
    if (!challenge.user)
        throw AuthException(u"Sign-in failed"_s, AuthFailureReason::unauthorized);
    const std::shared_ptr<CognitoUser> user = challenge.user;
    const CancelToken cancel;
    const CognitoAuthOutcome outcome = co_await mappedSignIn(
        withinOperationTime(user->completeNewPasswordChallenge(std::move(newPassword), cancel), cancel, m_timers),
        AuthFailureReason::unauthorized, ResetRefusal::asOthers);
    if (!outcome.session)
        throw AuthException(u"Sign-in failed"_s, AuthFailureReason::unauthorized);
    co_return fromSession(*outcome.session, AuthFailureReason::unauthorized);
}

QCoro::Task<PasswordResetResult> CognitoAuthService::confirmPasswordReset(QString email, QString code, QString newPassword)
{
    // Failures while confirming do not reach the caller as exceptions; they are sorted into
    // PasswordResetResult values.
    const auto user = std::make_shared<CognitoUser>(m_pool, std::move(email));
    const CancelToken cancel;
    PasswordResetResult result = PasswordResetResult::ok;
    try {
        // Spaces around a pasted code are dropped, so " 123456 " is sent as "123456". The password
        // is left as typed, since spaces may belong to it.
        co_await withinOperationTime(user->confirmPassword(code.trimmed(), std::move(newPassword), cancel), cancel,
                                     m_timers);
    } catch (const CognitoClientException &e) {
        // An unknown user gives the same result as a wrong or expired code, so the answer does not
        // reveal whether an account exists.
        if (e.code() == u"InvalidPasswordException"_s)
            result = PasswordResetResult::passwordPolicy;
        else if (e.code() == u"CodeMismatchException"_s || e.code() == u"ExpiredCodeException"_s
                 || e.code() == u"UserNotFoundException"_s)
            result = PasswordResetResult::codeInvalid;
        else
            result = PasswordResetResult::failed;
    } catch (...) {
        // Time-outs, lost connections and malformed answers end here.
        result = PasswordResetResult::failed;
    }
    co_return result;
}

QCoro::Task<AuthTokens> CognitoAuthService::loginWithIdp(QString identityProviderName, QString loginHint)
{
    // The local copy keeps the authenticator alive while the sign-in is suspended.
    const std::shared_ptr<DesktopIdpAuthenticator> browser = m_browser;
    if (!browser)
        throw UnimplementedError(u"CognitoAuthService has no DesktopIdpAuthenticator for browser sign-in"_s);
    // An empty hint becomes no hint at all, so the authenticator can tell the two apart by the
    // optional alone.
    std::optional<QString> hint;
    if (!loginHint.isEmpty())
        hint = std::move(loginHint);
    co_return co_await browser->signIn(discoveryUrl(), std::move(identityProviderName), std::move(hint));
}

// Only a refusal or a missing session counts as refreshFailed. A connection failure goes on
// unchanged, so the caller can tell a rejected token from a lost network and need not drop the
// session.
QCoro::Task<AuthTokens> CognitoAuthService::refresh(QString refreshToken)
{
    const auto user = std::make_shared<CognitoUser>(m_pool, QString());
    std::optional<CognitoUserSession> session;
    try {
        // The token is passed without a move because fromSession() needs it below as the fallback.
        session = co_await user->refreshSession(refreshToken);
    } catch (const CognitoClientException &e) {
        throw AuthException(e.message(), AuthFailureReason::refreshFailed);
    }
    if (!session)
        throw AuthException(u"Token refresh failed"_s, AuthFailureReason::refreshFailed);
    co_return fromSession(*session, AuthFailureReason::refreshFailed, refreshToken);
}

// No request is sent, and this class has no token member to clear; the tokens it returned stay
// with the caller.
QCoro::Task<> CognitoAuthService::signOut()
{
    co_return;
}

std::shared_ptr<AuthService> makeCognitoAuthService(std::shared_ptr<const AppConfig> config,
                                                    std::shared_ptr<DesktopIdpAuthenticator> browser, Clock &clock,
                                                    TimerFactory &timers)
{
    return std::make_shared<CognitoAuthService>(std::move(config), CognitoSettings::fromBuild(), std::move(browser),
                                                clock, timers);
}

} // namespace korvo
